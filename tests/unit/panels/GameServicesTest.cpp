// The game-services module behind the root's wrappers, on the recording fakes with the real
// heads-up display and settings panel: one pending Google sign-in callback whoever asked for it,
// the order of what a successful sign-in does, and Play's Game Center sign-in.
#include "PanelsFixture.h"

#include "API/Config.h"
#include "Dialogs/ErrorDialog.h"
#include "GameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using panelstest::PanelsFixture;

class GameServicesTest : public PanelsFixture {
protected:
    std::shared_ptr<ErrorDialog> shownError() const
    {
        const std::vector<DialogPtr> shown = dialogs->shownDialogs(DialogManager::ERROR_LAYER);
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<ErrorDialog>(shown.front());
    }
    bool signInPictureShown() const { return panels->googleLoginButton()->upTexture() == uiPicture("GplusSignInBtn"); }
};

// The settings panel and the level summary both sign in through the one pending callback: a
// later sign-in replaces the earlier one's, and only the latest is answered, with the outcome.
TEST_F(GameServicesTest, OnlyTheLatestSignInCallbackIsAnswered)
{
    struct Case {
        const char* name;
        bool panelFirst;
        bool succeeds;
        std::vector<bool> summaryAnswers;
        bool panelError; // the panel's answer false shows its error box
    };
    const Case cases[] = {
        {"panel, then summary, succeeds", true, true, {true}, false},
        {"summary, then panel, succeeds", false, true, {}, false},
        {"panel, then summary, fails", true, false, {false}, false},
        {"summary, then panel, fails", false, false, {}, true},
    };
    startUi(TalvoroGame::ANDROID);
    tapCentre(*ui->settingsBtn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.playGames->signedIn = false;
        fakes.playGames->signInSucceeds = c.succeeds;
        ui->setGoogleGamesLoginButtonState();
        std::vector<bool> summaryAnswers;
        auto summary = [&] { TalvoroGame::googleGamesLogin([&](bool ok) { summaryAnswers.push_back(ok); }); };
        auto panel = [&] { tapCentre(*panels->googleLoginButton()); };
        if (c.panelFirst) {
            panel();
            summary();
        } else {
            summary();
            panel();
        }
        EXPECT_EQ(std::count(fakes.log.calls().begin(), fakes.log.calls().end(), "playGames.signIn()"), 2);
        EXPECT_TRUE(GameServices::instance().hasPendingGoogleGamesLogin());
        fakes.release();
        EXPECT_EQ(summaryAnswers, c.summaryAnswers);
        EXPECT_EQ(shownError() != nullptr, c.panelError);
        EXPECT_FALSE(GameServices::instance().hasPendingGoogleGamesLogin());
        EXPECT_EQ(signInPictureShown(), !c.succeeds) << "the button follows the sign-in state";
        if (const auto error = shownError())
            tapCentre(*error->okButton());
        advance(1);
        fakes.log.clear();
    }
}

// What a successful sign-in does, wherever it was asked for: the catch-up, the pending
// callback with true, the sign-in button, then the wish to be signed in saved.
TEST_F(GameServicesTest, ASuccessfulSignInCatchesUpAnswersRefreshesAndIsRemembered)
{
    startUi(TalvoroGame::ANDROID);
    tapCentre(*ui->settingsBtn());
    nlohmann::json& record = *TalvoroGame::userData();
    for (unsigned i = 0; i < Config::setData("1")->levels.size(); ++i)
        record[PlayerRecord::LEVEL_COMPLETED]["1_" + std::to_string(i)] = 20;
    TalvoroGame::saveUserData();
    ui->setGoogleGamesLoginButtonState();

    std::vector<std::string> order;
    fakes.log.echo = [&](const std::string& call) {
        if (call.starts_with("playGames.unlock") || call.starts_with("playGames.submit"))
            order.push_back(call);
    };
    TalvoroGame::googleGamesLogin([&](bool ok) {
        order.push_back(std::string("callback ") + (ok ? "true" : "false"));
        const nlohmann::json saved = storageFile()["userData"];
        order.push_back(saved.value(TalvoroGame::GOOGLE_GAMES_DATA_FIXED, false) ? "caught up" : "not caught up");
        order.push_back(saved.contains(TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN) ? "wish saved" : "no wish yet");
        order.push_back(signInPictureShown() ? "button not yet" : "button refreshed");
    });
    EXPECT_TRUE(signInPictureShown());
    fakes.release();
    fakes.log.echo = nullptr;

    const std::int64_t total = 20 * static_cast<std::int64_t>(Config::setData("1")->levels.size()) * 1000;
    EXPECT_EQ(order, (std::vector<std::string>{"playGames.unlockAchievement(achievement_set_1)",
                                               "playGames.submitScore(leaderboard_set_1," + std::to_string(total) + ")",
                                               "callback true", "caught up", "no wish yet", "button not yet"}));
    EXPECT_FALSE(signInPictureShown());
    EXPECT_EQ(storageFile()["userData"].value(TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN, false), true);
    EXPECT_EQ(ui->loadingCount(), 0) << "the catch-up lowered the cover it raised";

    // Sign-out answers true at once and clears the wish.
    std::vector<bool> answers;
    TalvoroGame::googleGamesLogout([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(signInPictureShown());
    EXPECT_EQ(storageFile()["userData"].value(TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN, true), false);
}

// Without the eleven identifiers the service is off: no controls, no sign-in, an answer of
// false at once.
TEST_F(GameServicesTest, WithoutTheGoogleIdentifiersNothingSignsIn)
{
    GameServices::instance().setGoogleGamesIds(std::nullopt);
    startUi(TalvoroGame::ANDROID);
    EXPECT_EQ(panels->googleLoginButton(), nullptr);
    std::vector<bool> answers;
    TalvoroGame::googleGamesLogin([&](bool ok) { answers.push_back(ok); });
    GameServices::instance().setupGoogleGames();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(fakes.log.calls().empty());
}

// Play's Game Center sign-in is silent whatever happens, and either outcome detaches both
// handlers, so a late second outcome changes nothing.
TEST_F(GameServicesTest, PlaysGameCenterSignInIsSilentAndListensForOneOutcome)
{
    struct Case {
        const char* name;
        bool supported;
        bool succeeds;
        std::vector<std::string> calls;
        bool authenticated;
    };
    const Case cases[] = {
        {"supported", true, true, {"gameCenter.authenticateLocalPlayer()"}, true},
        {"fails", true, false, {"gameCenter.authenticateLocalPlayer()"}, false},
        {"unsupported", false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        fakes.gameCenter->supported = c.supported;
        fakes.gameCenter->signedIn = false;
        fakes.gameCenter->authenticationSucceeds = c.succeeds;
        const std::size_t listenersBefore =
            fakes.gameCenter->authenticated.size() + fakes.gameCenter->notAuthenticated.size();
        TalvoroGame::gameCenterAuthenticate();
        fakes.release();
        EXPECT_EQ(fakes.log.calls(), c.calls);
        EXPECT_EQ(GameServices::instance().gameCenterAuthenticated(), c.authenticated);
        EXPECT_EQ(fakes.gameCenter->authenticated.size() + fakes.gameCenter->notAuthenticated.size(), listenersBefore)
            << "both handlers are detached";
        // A late second outcome reaches nobody: nothing is shown and the cover stays down.
        fakes.gameCenter->authenticated();
        fakes.gameCenter->notAuthenticated();
        EXPECT_TRUE(dialogs->shownDialogs(DialogManager::ERROR_LAYER).empty());
        EXPECT_EQ(ui->loadingCount(), 0);
    }
}

// Every Game Center report under the cover lowers it exactly once, whether the service reports,
// fails or the load before a banner fails; with a banner only new progress is sent, compared
// after rounding. A cover held from before shows a second lowering.
TEST_F(GameServicesTest, GameCenterReportsLowerTheCoverTheyRaisedOnce)
{
    struct Case {
        const char* name;
        std::function<void()> report;
        bool reportsSucceed;
        bool loadSucceeds;
        std::vector<services::GameCenterAchievement> loaded;
        std::vector<std::string> calls;
        std::vector<int> covers; // after the call, then after each delivered outcome
    };
    const std::string load = "gameCenter.loadAchievements()";
    auto achievement = [](double value, bool banner, bool challenge) {
        return [=] {
            TalvoroGame::gameCenterReportAchievement("grp.beat_set_1", value, banner, challenge,
                                                     challenge ? "Beat me" : "");
        };
    };
    const Case cases[] = {
        {"score fails",
         [] { TalvoroGame::gameCenterReportScore(61.7, "grp.set_1", true, "Beat me"); },
         false,
         true,
         {},
         {"gameCenter.reportScore(grp.set_1,61,1,Beat me)"},
         {2, 1}},
        {"challenge fails",
         achievement(0.5, false, true),
         false,
         true,
         {},
         {"gameCenter.reportAchievement(grp.beat_set_1,0.5,0,1,Beat me)"},
         {2, 1}},
        {"plain report fails",
         achievement(0.5, false, false),
         false,
         true,
         {},
         {"gameCenter.reportAchievement(grp.beat_set_1,0.5,0,0,)"},
         {1, 1}},
        {"banner and challenge, load fails", achievement(0.5, true, true), true, false, {}, {load}, {2, 1}},
        {"banner, load fails", achievement(0.5, true, false), true, false, {}, {load}, {1, 1}},
        {"banner and challenge, new progress",
         achievement(0.5, true, true),
         true,
         true,
         {{"grp.beat_set_1", 0.25}, {"grp.beat_set_2", 1}},
         {load, "gameCenter.reportAchievement(grp.beat_set_1,0.5,1,1,Beat me)"},
         {2, 2, 1}},
        {"banner and challenge, new progress fails",
         achievement(0.5, true, true),
         false,
         true,
         {},
         {load, "gameCenter.reportAchievement(grp.beat_set_1,0.5,1,1,Beat me)"},
         {2, 2, 1}},
        {"banner and challenge, equal loaded",
         achievement(0.5, true, true),
         true,
         true,
         {{"grp.beat_set_1", 0.5}},
         {load},
         {2, 1}},
        {"banner, equal after rounding",
         achievement(47.0 / 48.0, true, false),
         true,
         true,
         {{"grp.beat_set_1", 0.98}},
         {load},
         {1, 1}},
        {"banner, equal under another id",
         achievement(0.5, true, false),
         true,
         true,
         {{"grp.beat_set_2", 0.5}},
         {load, "gameCenter.reportAchievement(grp.beat_set_1,0.5,1,0,)"},
         {1, 1, 1}},
    };
    services::GameCenterClient& client = *fakes.gameCenter;
    auto listeners = [&] {
        return client.scoreReported.size() + client.scoreReportFailed.size() + client.achievementReported.size() +
               client.achievementReportFailed.size() + client.achievementsLoaded.size() +
               client.achievementsLoadFailed.size();
    };
    fakes.gameCenter->signedIn = true;
    ui->enableLoadingBackground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        fakes.gameCenter->reportsSucceed = c.reportsSucceed;
        fakes.gameCenter->loadSucceeds = c.loadSucceeds;
        fakes.gameCenter->achievements = c.loaded;
        const std::size_t listenersBefore = listeners();
        c.report();
        std::vector<int> covers{ui->loadingCount()};
        while (fakes.outcomes.size() > 0) {
            fakes.outcomes.pump();
            covers.push_back(ui->loadingCount());
        }
        EXPECT_EQ(fakes.log.calls(), c.calls);
        EXPECT_EQ(covers, c.covers);
        EXPECT_EQ(listeners(), listenersBefore) << "every outcome's handlers are detached";
    }
}

// The achievements view opens nothing, raises no cover and asks for no sign-in where Game Center
// is missing or while a sign-in is already running.
TEST_F(GameServicesTest, TheGameCenterViewWaitsForNothingItCannotHave)
{
    struct Case {
        const char* name;
        bool supported;
        bool signedIn;
        bool signingIn;
    };
    for (const Case& c : {Case{"unsupported", false, false, false}, Case{"unsupported, signed in", false, true, false},
                          Case{"signing in", true, false, true}}) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        fakes.gameCenter->supported = c.supported;
        fakes.gameCenter->signedIn = c.signedIn;
        fakes.gameCenter->signingIn = c.signingIn;
        TalvoroGame::gameCenterShowStandardAchievements();
        EXPECT_EQ(fakes.release(), 0u);
        EXPECT_TRUE(fakes.log.calls().empty());
        EXPECT_EQ(ui->loadingCount(), 0);
        EXPECT_TRUE(dialogs->shownDialogs(DialogManager::ERROR_LAYER).empty());
    }
}

// Google unlocks and scores go out only with an id and a signed-in player.
TEST_F(GameServicesTest, GoogleReportsNeedAnIdAndASignedInPlayer)
{
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void()> report;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"unlock",
         true,
         [] { TalvoroGame::googleGamesAchievementUnlock("achievement_set_2"); },
         {"playGames.unlockAchievement(achievement_set_2)"}},
        {"submit",
         true,
         [] { TalvoroGame::googleGamesLeaderboardSubmit("leaderboard_set_2", 61000); },
         {"playGames.submitScore(leaderboard_set_2,61000)"}},
        {"unlock, empty id", true, [] { TalvoroGame::googleGamesAchievementUnlock(""); }, {}},
        {"submit, empty id", true, [] { TalvoroGame::googleGamesLeaderboardSubmit("", 61000); }, {}},
        {"unlock, signed out", false, [] { TalvoroGame::googleGamesAchievementUnlock("achievement_set_2"); }, {}},
        {"submit, signed out", false, [] { TalvoroGame::googleGamesLeaderboardSubmit("leaderboard_set_2", 1); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        fakes.playGames->signedIn = c.signedIn;
        c.report();
        EXPECT_EQ(fakes.release(), 0u) << "nothing waits for an answer";
        EXPECT_EQ(fakes.log.calls(), c.calls);
    }
}

// Play's set-up signs in only when the player wished it; otherwise it brings the settings panel's
// button up to date with the service (here a player the service already has signed in).
TEST_F(GameServicesTest, SetUpWithoutTheWishOnlyRefreshesTheSignInButton)
{
    struct Case {
        const char* name;
        bool wish;
        std::vector<std::string> calls;
        bool signInPictureAtOnce; // before any sign-in has answered
    };
    startUi(TalvoroGame::ANDROID);
    tapCentre(*ui->settingsBtn());
    for (const Case& c :
         {Case{"no wish", false, {"playGames.create()"}, false}, Case{"wish", true, {"playGames.signIn()"}, true}}) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        fakes.playGames->signedIn = false;
        ui->setGoogleGamesLoginButtonState();
        ASSERT_TRUE(signInPictureShown());
        fakes.playGames->signedIn = true;
        GameServices::googleGamesSetAutoSignin(c.wish);
        GameServices::instance().setupGoogleGames();
        EXPECT_EQ(fakes.log.calls(), c.calls);
        EXPECT_EQ(signInPictureShown(), c.signInPictureAtOnce);
        fakes.release();
        EXPECT_FALSE(signInPictureShown());
    }
}

// Without a player record (none, or one that is not an object) the catch-up reports nothing, raises no cover and writes
// no flags.
TEST_F(GameServicesTest, TheCatchUpWithoutAPlayerRecordDoesNothing)
{
    fakes.playGames->signedIn = true;
    for (const nlohmann::json& record : {nlohmann::json(), nlohmann::json::array({1, 2})}) {
        SCOPED_TRACE(record.dump());
        fakes.log.clear();
        TalvoroGame::setUserData(record);
        GameServices::instance().fixGoogleGamesAchievements();
        EXPECT_TRUE(fakes.log.calls().empty());
        EXPECT_EQ(ui->loadingCount(), 0);
        EXPECT_EQ(*TalvoroGame::userData(), record) << "no flags written";
    }
}

} // namespace
