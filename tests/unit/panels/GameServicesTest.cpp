// The game-services module behind the root's wrappers, on the recording fakes with the real
// heads-up display and settings panel: one pending Google sign-in callback whoever asked for it,
// the order of what a successful sign-in does, and Play's Game Center sign-in.
#include "PanelsFixture.h"

#include "Dialogs/ErrorDialog.h"
#include "API/Config.h"
#include "GameServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using panelstest::PanelsFixture;

class GameServicesTest : public PanelsFixture {
protected:
    std::shared_ptr<ErrorDialog> shownError() const
    {
        const std::vector<DialogPtr> shown = dialogs->shownDialogs(DialogManager::ERROR_LAYER);
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<ErrorDialog>(shown.front());
    }
    bool signInPictureShown() const
    {
        return panels->googleLoginButton()->upTexture() == uiPicture("GplusSignInBtn");
    }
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
        EXPECT_EQ(fakes.gameCenter->authenticated.size() + fakes.gameCenter->notAuthenticated.size(),
                  listenersBefore)
            << "both handlers are detached";
        // A late second outcome reaches nobody: nothing is shown and the cover stays down.
        fakes.gameCenter->authenticated();
        fakes.gameCenter->notAuthenticated();
        EXPECT_TRUE(dialogs->shownDialogs(DialogManager::ERROR_LAYER).empty());
        EXPECT_EQ(ui->loadingCount(), 0);
    }
}

} // namespace
