#pragma once

#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/ListenerList.h"

namespace services {

/// The android device-properties service: product name and model, LCD density.
class DevicePropertiesClient {
public:
    virtual ~DevicePropertiesClient() = default;

    /// Whether the device has the service.
    virtual bool isSupported() const = 0;
    /// Switches the client's own debug output.
    virtual void setDebug(bool debug) = 0;
    /// Reads the properties; ends with `parsed`.
    virtual void parse() = 0;

    runtime::ListenerList<const runtime::DeviceProperties&> parsed;
};

} // namespace services
