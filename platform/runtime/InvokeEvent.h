#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace runtime {

/// The application was invoked: started, or opened from a notification.
struct InvokeEvent {
    /// The reason a notification opened the application.
    static constexpr const char* REASON_NOTIFICATION = "notification";
    /// The reason of the launch invocation.
    static constexpr const char* REASON_STANDARD = "standard";

    /// Why the application was invoked.
    std::string reason = REASON_STANDARD;
    /// The invocation's arguments; a notification's payload is one object.
    std::vector<nlohmann::json> arguments;
};

} // namespace runtime
