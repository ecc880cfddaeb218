/*
 * Builds the default clients around one shared queue and ties that queue to the application's
 * frames. Clients post their reports into it, the listener registered here pumps it, and the
 * destructor takes the listener away again.
 */
#include "platform/services/Services.h"

#include "platform/services/DesktopAnalyticsClient.h"
#include "platform/services/DesktopGameCenterClient.h"
#include "platform/services/DesktopPlayGamesClient.h"
#include "platform/services/DesktopPushClient.h"
#include "platform/services/DesktopRatePromptClient.h"
#include "platform/services/DesktopSocialSharingClient.h"
#include "platform/services/ProfileDevicePropertiesClient.h"

namespace services {

std::unique_ptr<Services> Services::forApplication(runtime::Application& app)
{
    auto s = std::make_unique<Services>();
    s->push = std::make_unique<DesktopPushClient>(s->queue);
    s->gameCenter = std::make_unique<DesktopGameCenterClient>(s->queue);
    s->playGames = std::make_unique<DesktopPlayGamesClient>(s->queue);
    s->analytics = std::make_unique<DesktopAnalyticsClient>();
    s->ratePrompt = std::make_unique<DesktopRatePromptClient>();
    s->sharing = std::make_unique<DesktopSocialSharingClient>(s->queue);
    s->deviceProperties = std::make_unique<ProfileDevicePropertiesClient>(s->queue, app.device().properties);
    // The destructor uses this pointer, so the application must outlive the returned object.
    s->mApp = &app;
    // Before the events of a frame, so a report is one frame later than its call at the least.
    s->mPump = app.onBeforeEvents([raw = s.get()] { raw->queue.pump(); });
    return s;
}

Services::~Services()
{
    // The listener holds a bare pointer to this object and must not outlive it. Without
    // forApplication the pointer stays null and there is no listener to remove.
    if (mApp)
        mApp->removeListener(mPump);
    queue.clear();
}

} // namespace services
