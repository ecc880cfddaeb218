#pragma once

#include "FakeAnalyticsClient.h"
#include "FakeDevicePropertiesClient.h"
#include "FakeGameCenterClient.h"
#include "FakePlayGamesClient.h"
#include "FakePushClient.h"
#include "FakeRatePromptClient.h"
#include "FakeSocialSharingClient.h"
#include "ServiceLog.h"

#include "platform/services/Services.h"

namespace fakes {

/// Every service as a recording fake, all logging into one `log`. Their outcomes wait in
/// `outcomes` until the test calls `release()`; nothing arrives on its own.
class FakeServices {
public:
    FakeServices()
    {
        auto own = [this](auto* fake, auto& slot) {
            slot.reset(fake);
            return fake;
        };
        push = own(new FakePushClient(log, outcomes), services.push);
        gameCenter = own(new FakeGameCenterClient(log, outcomes), services.gameCenter);
        playGames = own(new FakePlayGamesClient(log, outcomes), services.playGames);
        analytics = own(new FakeAnalyticsClient(log), services.analytics);
        ratePrompt = own(new FakeRatePromptClient(log, outcomes), services.ratePrompt);
        sharing = own(new FakeSocialSharingClient(log, outcomes), services.sharing);
        deviceProperties = own(new FakeDevicePropertiesClient(log, outcomes), services.deviceProperties);
    }

    /// Delivers every queued outcome (and those they queue in turn); returns how many.
    std::size_t release()
    {
        std::size_t delivered = 0;
        while (outcomes.size() > 0) {
            delivered += outcomes.size();
            outcomes.pump();
        }
        return delivered;
    }

    /// Script runs: while true the outcomes are not delivered at the frames.
    bool holding = false;
    ServiceLog log;
    services::ServiceQueue outcomes;
    /// The clients as the game sees them.
    services::Services services;
    FakePushClient* push;
    FakeGameCenterClient* gameCenter;
    FakePlayGamesClient* playGames;
    FakeAnalyticsClient* analytics;
    FakeRatePromptClient* ratePrompt;
    FakeSocialSharingClient* sharing;
    FakeDevicePropertiesClient* deviceProperties;
};

} // namespace fakes
