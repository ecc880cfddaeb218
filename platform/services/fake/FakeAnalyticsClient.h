/*
 * Writes the analytics calls to the shared log and keeps no session state, so an event outside a
 * session is logged like any other.
 */
#pragma once

#include "ServiceLog.h"

#include "platform/services/AnalyticsClient.h"

namespace fakes {

/// Records analytics sessions and events.
class FakeAnalyticsClient : public services::AnalyticsClient {
public:
    explicit FakeAnalyticsClient(ServiceLog& log) : mLog(log) {}

    bool supported = true;

    bool isSupported() const override { return supported; }
    void startSession(const std::string& key) override
    {
        // Two texts are logged: one with the key as passed, one with it put through
        // ServiceLog::named.
        mLog.add("analytics.startSession(" + key + ")",
                 "analytics.startSession(" + ServiceLog::named(key, "key") + ")");
    }
    void endSession() override { mLog.add("analytics.endSession()"); }
    void logEvent(const std::string& name) override { mLog.add("analytics.logEvent(" + name + ")"); }

private:
    ServiceLog& mLog;
};

} // namespace fakes
