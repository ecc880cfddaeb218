#pragma once

#include "platform/runtime/Application.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DevicePropertiesClient.h"
#include "platform/services/GameCenterClient.h"
#include "platform/services/PlayGamesClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/RatePromptClient.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/SocialSharingClient.h"

#include <memory>

namespace services {

/// The mobile service clients of one run. `forApplication` makes the defaults for the run's
/// device profile and delivers their reports once a frame; a test may put fakes in their place.
class Services {
public:
    /// The queue and no clients; fill them in (tests).
    Services() = default;
    /// The defaults of the application's device profile; reports are delivered at each frame.
    static std::unique_ptr<Services> forApplication(runtime::Application& app);
    /// Stops delivering; reports still waiting are dropped.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Where the clients' reports wait for the next frame.
    ServiceQueue queue;
    std::unique_ptr<PushClient> push;
    std::unique_ptr<GameCenterClient> gameCenter;
    std::unique_ptr<PlayGamesClient> playGames;
    std::unique_ptr<AnalyticsClient> analytics;
    std::unique_ptr<RatePromptClient> ratePrompt;
    std::unique_ptr<SocialSharingClient> sharing;
    std::unique_ptr<DevicePropertiesClient> deviceProperties;

private:
    runtime::Application* mApp = nullptr;
    runtime::ListenerId mPump = 0;
};

} // namespace services
