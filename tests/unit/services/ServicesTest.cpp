#include "FakeServices.h"
#include "HeadlessApp.h"

#include "platform/services/Services.h"

#include <gtest/gtest.h>

using headless::HeadlessApp;
using services::ShareOutcome;

TEST(DesktopServices, NothingIsSupported)
{
    HeadlessApp h;
    const auto s = services::Services::forApplication(h.app());
    EXPECT_FALSE(s->push->isSupported());
    EXPECT_FALSE(s->gameCenter->isSupported());
    EXPECT_FALSE(s->playGames->isSupported());
    EXPECT_FALSE(s->analytics->isSupported());
    EXPECT_FALSE(s->ratePrompt->isSupported());
    EXPECT_FALSE(s->sharing->isSupported());
    EXPECT_FALSE(s->sharing->canSendEmail());
    EXPECT_FALSE(s->sharing->canSendShortMessage());
    EXPECT_FALSE(s->deviceProperties->isSupported());
}

TEST(DesktopServices, EveryCallThatWaitsForAReportGetsOneFailureLater)
{
    HeadlessApp h;
    const auto s = services::Services::forApplication(h.app());
    std::vector<std::string> reports;
    // Each handler adds its own text to one list, so the final comparison shows a missing report,
    // a repeated one and a wrong order alike.
    s->push->refused.add([&](const services::PushRefusal&) { reports.push_back("push refused"); });
    s->gameCenter->notAuthenticated.add([&] { reports.push_back("not authenticated"); });
    s->gameCenter->scoreReportFailed.add([&] { reports.push_back("score failed"); });
    s->gameCenter->achievementReportFailed.add([&] { reports.push_back("achievement failed"); });
    s->gameCenter->achievementsLoadFailed.add([&] { reports.push_back("load failed"); });
    s->gameCenter->viewRemoved.add([&] { reports.push_back("view removed"); });
    s->playGames->signInFailed.add([&](const std::string&) { reports.push_back("sign-in failed"); });
    s->sharing->signInEnded.add([&](const services::SocialSignIn& o) {
        EXPECT_EQ(o.outcome, ShareOutcome::Failed);
        EXPECT_EQ(o.playerMessage, "") << "nothing to show the player";
        reports.push_back("social sign-in failed");
    });
    // The "?" marks an outcome other than Failed and makes the comparison at the end fail.
    s->sharing->feedEnded.add(
        [&](ShareOutcome o) { reports.push_back(o == ShareOutcome::Failed ? "feed failed" : "?"); });
    s->sharing->dialogFailed.add([&] { reports.push_back("message failed"); });
    s->sharing->emailEnded.add(
        [&](ShareOutcome o) { reports.push_back(o == ShareOutcome::Failed ? "email failed" : "?"); });

    // The calls are made in the order in which the reports are expected below.
    s->push->registerForPush("123");
    s->gameCenter->authenticateLocalPlayer();
    s->gameCenter->reportScore("grp.set_1", 100, false, "");
    s->gameCenter->reportAchievement("grp.beat_set_1", 0.5, true, false, "");
    s->gameCenter->loadAchievements();
    s->gameCenter->showStandardAchievements();
    s->playGames->signIn();
    s->sharing->signInToSocialNetwork();
    s->sharing->showFeedDialog({});
    s->sharing->showShortMessageComposer("hi");
    s->sharing->showEmailComposer("subject", "", "body", false);
    EXPECT_TRUE(reports.empty()) << "reports never arrive inside the call";
    // Running more than one frame also gives a report that is wrongly sent twice the time to show
    // up.
    h.driver().runFrames(3);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"push refused", "not authenticated", "score failed", "achievement failed",
                                        "load failed", "view removed", "sign-in failed", "social sign-in failed",
                                        "feed failed", "message failed", "email failed"}));
}

TEST(DeviceProperties, AndroidLikeProfilesAnswerFromTheProfile)
{
    struct Case {
        const char* device;
        bool supported;
        const char* name;
        const char* model;
    };
    // The last two profiles do not support device properties, yet they must answer as well, with
    // empty names, so that code waiting for parsed is not left hanging.
    for (const Case c :
         {Case{"android", true, "occam", "Nexus 4"}, Case{"kindle", true, "KFTTE", "KFTT"},
          Case{"nook", true, "zoom2", "NOOKcolor"}, Case{"ios", false, "", ""}, Case{"desktop", false, "", ""}}) {
        auto h = HeadlessApp::asDevice(c.device);
        const auto s = services::Services::forApplication(h->app());
        EXPECT_EQ(s->deviceProperties->isSupported(), c.supported) << c.device;
        // The count is needed beside the values: for an unsupported profile the expected names are
        // empty, which alone would not prove that an answer came.
        int answers = 0;
        runtime::DeviceProperties got;
        s->deviceProperties->parsed.add([&](const runtime::DeviceProperties& p) {
            ++answers;
            got = p;
        });
        s->deviceProperties->setDebug(false);
        s->deviceProperties->parse();
        EXPECT_EQ(answers, 0) << c.device;
        h->driver().runFrames(2);
        EXPECT_EQ(answers, 1) << c.device;
        EXPECT_EQ(got.productName, c.name) << c.device;
        EXPECT_EQ(got.productModel, c.model) << c.device;
    }
}

TEST(DesktopServices, ReportsStopWhenTheServicesGo)
{
    HeadlessApp h;
    int reports = 0;
    {
        // The inner scope destroys the services while the sign-in's failure is still pending. The
        // same call does report in the test above, so silence here comes from the destruction.
        const auto s = services::Services::forApplication(h.app());
        s->playGames->signInFailed.add([&](const std::string&) { ++reports; });
        s->playGames->signIn();
    }
    h.driver().runFrames(2);
    EXPECT_EQ(reports, 0);
}

TEST(FakeServices, LogCallsInOrderAndReleaseOutcomesOnRequest)
{
    fakes::FakeServices f;
    std::vector<std::string> reports;
    f.push->tokenReceived.add([&](const services::PushToken& t) { reports.push_back("token " + t.token); });
    f.gameCenter->authenticated.add([&] { reports.push_back("authenticated"); });
    f.playGames->signInFailed.add([&](const std::string&) { reports.push_back("google failed"); });
    // Makes the sign-in fail, so that one release delivers successes and a failure together.
    f.playGames->signInSucceeds = false;

    f.services.push->registerForPush("42");
    f.services.gameCenter->authenticateLocalPlayer();
    f.services.playGames->signIn();
    f.services.analytics->logEvent("level_won");
    // Between the call and the release the fake is in its waiting state; only release() turns it
    // into authenticated.
    EXPECT_TRUE(f.gameCenter->isAuthenticating());
    EXPECT_EQ(f.log.calls(),
              (std::vector<std::string>{"push.registerForPush(42)", "gameCenter.authenticateLocalPlayer()",
                                        "playGames.signIn()", "analytics.logEvent(level_won)"}));
    EXPECT_TRUE(reports.empty());
    // Four calls were logged but only three outcomes were held: logEvent is recorded and has
    // nothing to report.
    EXPECT_EQ(f.release(), 3u);
    EXPECT_EQ(reports, (std::vector<std::string>{"token fake-token", "authenticated", "google failed"}));
    EXPECT_TRUE(f.gameCenter->isAuthenticated());
    EXPECT_FALSE(f.playGames->isSignedIn());
    // Releasing empties the queue, so a second release finds nothing and no outcome is delivered
    // twice.
    EXPECT_EQ(f.release(), 0u);
}
