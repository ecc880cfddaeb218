#pragma once

#include "ServiceLog.h"

#include "platform/services/RatePromptClient.h"
#include "platform/services/ServiceQueue.h"

namespace fakes {

/// Records rate-prompt calls; the test queues the prompt's reports.
class FakeRatePromptClient : public services::RatePromptClient {
public:
    FakeRatePromptClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    bool supported = true;
    /// What `create` was given.
    services::RatePromptSettings settings;

    bool isSupported() const override { return supported; }
    void create(const services::RatePromptSettings& s) override
    {
        settings = s;
        mLog.add("ratePrompt.create(" + s.appStoreId + ")",
                 "ratePrompt.create(" + ServiceLog::named(s.appStoreId, "appStoreId") + ")");
    }
    void applicationLaunched() override { mLog.add("ratePrompt.applicationLaunched()"); }
    void resetConditions() override { mLog.add("ratePrompt.resetConditions()"); }
    void incrementEventCount() override { mLog.add("ratePrompt.incrementEventCount()"); }
    /// Queues one of the prompt's reports (one of its listener lists).
    void queue(runtime::ListenerList<>& report)
    {
        mOutcomes.post([&report] { report(); });
    }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
