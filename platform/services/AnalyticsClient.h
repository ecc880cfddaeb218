#pragma once

#include <string>

namespace services {

/// The analytics service: sessions and named events. Nothing is awaited.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    /// Whether the device has the service.
    virtual bool isSupported() const = 0;
    /// Starts a session with the platform's key.
    virtual void startSession(const std::string& key) = 0;
    /// Ends the session.
    virtual void endSession() = 0;
    /// Logs one named event.
    virtual void logEvent(const std::string& name) = 0;
};

} // namespace services
