#pragma once

#include "ServiceLog.h"

#include "platform/services/PushClient.h"
#include "platform/services/ServiceQueue.h"

namespace fakes {

/// Records registrations; each queues a token (or, with `refuse`, a refusal) until released.
class FakePushClient : public services::PushClient {
public:
    FakePushClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    bool supported = true;
    /// The token the next registration gives.
    std::string token = "fake-token";
    /// Refuse registrations instead.
    bool refuse = false;

    bool isSupported() const override { return supported; }
    void registerForPush(const std::string& senderId) override
    {
        mLog.add("push.registerForPush(" + senderId + ")",
                 "push.registerForPush(" + ServiceLog::named(senderId, "senderId") + ")");
        if (refuse)
            mOutcomes.post([this] { refused(services::PushRefusal{"1", "refused"}); });
        else
            mOutcomes.post([this, t = token] { tokenReceived(services::PushToken{t, "", "", nullptr}); });
    }
    /// Queues a token report.
    void queueToken(std::string t)
    {
        mOutcomes.post([this, t = std::move(t)] { tokenReceived(services::PushToken{t, "", "", nullptr}); });
    }
    /// Queues an opening from a notification with this payload.
    void queueNotification(std::optional<nlohmann::json> payload)
    {
        mOutcomes.post([this, payload] { openedFromNotification(payload); });
    }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
