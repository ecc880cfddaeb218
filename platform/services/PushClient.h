#pragma once

#include "platform/runtime/ListenerList.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace services {

/// A device token from the push service, with what the service said about it.
struct PushToken {
    /// The token; empty when the service gave none.
    std::string token;
    std::string errorCode;
    std::string errorMessage;
    /// Further parameters (an object, or null).
    nlohmann::json parameters;
};

/// Registration was refused or failed.
struct PushRefusal {
    std::string errorCode;
    std::string errorMessage;
};

/// The remote push notification service.
class PushClient {
public:
    virtual ~PushClient() = default;

    /// Whether the device has the service.
    virtual bool isSupported() const = 0;
    /// Registers for notifications; android passes its sender id, iOS an empty one. Ends with
    /// `tokenReceived` or `refused`.
    virtual void registerForPush(const std::string& senderId) = 0;

    /// The service gave a device token.
    runtime::ListenerList<const PushToken&> tokenReceived;
    /// Registration was refused or failed.
    runtime::ListenerList<const PushRefusal&> refused;
    /// The application was opened from a notification; its payload, when readable.
    runtime::ListenerList<const std::optional<nlohmann::json>&> openedFromNotification;
};

} // namespace services
