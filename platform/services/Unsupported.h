#pragma once

#include "platform/runtime/Trace.h"
#include "platform/services/ServiceQueue.h"

#include <string>

namespace services {

/// Shared by the desktop clients: traces a call the device cannot serve.
inline void traceUnsupported(const std::string& client, const std::string& call)
{
    runtime::Trace::line("Services: " + client + " is not supported on this device (" + call + ")");
}

/// The text of every failure a desktop client reports.
inline constexpr const char* NOT_SUPPORTED = "not supported";

} // namespace services
