#pragma once

#include "platform/services/AnalyticsClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No analytics on a desktop: nothing leaves the machine.
class DesktopAnalyticsClient : public AnalyticsClient {
public:
    bool isSupported() const override { return false; }
    void startSession(const std::string&) override { traceUnsupported("analytics", "startSession"); }
    void endSession() override { traceUnsupported("analytics", "endSession"); }
    void logEvent(const std::string& name) override { traceUnsupported("analytics", "logEvent " + name); }
};

} // namespace services
