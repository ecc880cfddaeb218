/*
 * Passes score, achievement and sign-in requests to the platform's Game Center and Google Play
 * clients. Requests look their client up afresh through gameCenter() or playGames(), and a null
 * there ends the call with nothing sent. Where an answer is awaited, a one-shot listener group is
 * attached before the request goes out, so an answer given during the request is still caught. A
 * cover raised for a waiting report is lowered by whichever outcome fires, success or failure.
 */
#include "Dialogs/SummaryServices.h"

#include "TalvoroGame.h"
#include "UI/LoadingCover.h"

#include "platform/runtime/Trace.h"
#include "platform/services/Services.h"

#include <cmath>
#include <memory>
#include <utility>

namespace SummaryServices {

namespace {

// Folds three cases into null: no clients at all, no Game Center client, and a device that does
// not support it. The pointer is borrowed from the services object, so callers fetch it per call
// and must not delete it.
services::GameCenterClient* gameCenter()
{
    services::Services* clients = TalvoroGame::serviceClients();
    services::GameCenterClient* client = clients ? clients->gameCenter.get() : nullptr;
    return client && client->isSupported() ? client : nullptr;
}

services::PlayGamesClient* playGames()
{
    services::Services* clients = TalvoroGame::serviceClients();
    services::PlayGamesClient* client = clients ? clients->playGames.get() : nullptr;
    return client && client->isSupported() ? client : nullptr;
}

/// Reports an achievement and waits for its answer; with `challenge` the cover is up meanwhile.
void sendAchievement(services::GameCenterClient& client, const std::string& name, double percentage, bool banner,
                     bool challenge, const std::string& message)
{
    if (challenge)
        raiseLoadingCover();
    // The group object may go out of scope here because the attached listeners share its state,
    // which lives until one of them fires and detaches them all.
    OneShotListeners answered;
    auto done = [challenge] {
        if (challenge)
            lowerLoadingCover();
    };
    answered.on(client.achievementReported, done);
    answered.on(client.achievementReportFailed, [done, name] {
        runtime::Trace::line("Game Center: achievement report failed for " + name);
        done();
    });
    client.reportAchievement(name, percentage, banner, challenge, message);
}

// The pending Google sign-in: only the newest one's answer is given.
std::uint64_t latestGoogleLogin = 0;

} // namespace

// Halves round away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double roundToHundredths(double value)
{
    return std::round(value * 100) / 100;
}

bool gameCenterSupported()
{
    return gameCenter() != nullptr;
}

bool gameCenterAuthenticated()
{
    services::GameCenterClient* client = gameCenter();
    return client && client->isAuthenticated();
}

bool gameCenterAuthenticating()
{
    services::GameCenterClient* client = gameCenter();
    return client && client->isAuthenticating();
}

void gameCenterAuthenticate(std::function<void(bool)> answer)
{
    services::GameCenterClient* client = gameCenter();
    if (!client) {
        if (answer)
            answer(false);
        return;
    }
    OneShotListeners outcome;
    // Success and failure sit in one group, so the first notice removes both and the answer is
    // given at most once.
    outcome.on(client->authenticated, [answer] {
        if (answer)
            answer(true);
    });
    outcome.on(client->notAuthenticated, [answer] {
        if (answer)
            answer(false);
    });
    client->authenticateLocalPlayer();
}

void gameCenterReportScore(double value, const std::string& leaderboard, bool challenge, const std::string& message)
{
    services::GameCenterClient* client = gameCenter();
    if (!client)
        return;
    raiseLoadingCover();
    OneShotListeners answered;
    answered.on(client->scoreReported, [] { lowerLoadingCover(); });
    answered.on(client->scoreReportFailed, [leaderboard] {
        runtime::Trace::line("Game Center: score report failed for " + leaderboard);
        lowerLoadingCover();
    });
    // The cast drops any fraction, so 83.9 is sent as 83.
    client->reportScore(leaderboard, static_cast<std::int64_t>(value), challenge, message);
}

void gameCenterReportAchievement(const std::string& name, double percentage, bool banner, bool challenge,
                                 const std::string& message)
{
    services::GameCenterClient* client = gameCenter();
    if (!client || percentage == 0)
        return;
    const double rounded = roundToHundredths(percentage);
    if (!banner) {
        sendAchievement(*client, name, rounded, banner, challenge, message);
        return;
    }
    // With a banner only new progress is reported: what the player has is loaded first.
    if (challenge)
        raiseLoadingCover();
    OneShotListeners loaded;
    loaded.on(client->achievementsLoaded,
              [client, name, rounded, banner, challenge,
               message](const std::vector<services::GameCenterAchievement>& achievements) {
                  // The rounded value is what gets compared: with 0.5 on record, a new 0.5 counts
                  // as reached and is not sent, while 0.55 is. An achievement missing from the
                  // loaded list counts as not reached.
                  bool reached = false;
                  for (const services::GameCenterAchievement& achievement : achievements)
                      reached = reached || (achievement.id == name && achievement.value >= rounded);
                  if (!reached)
                      sendAchievement(*client, name, rounded, banner, challenge, message);
                  // Lowers the raise made for loading. sendAchievement has by then made its own
                  // raise, so the two overlap and each keeps its own lowering.
                  if (challenge)
                      lowerLoadingCover();
              });
    // When loading fails the achievement is not reported, since there is nothing to compare it
    // with.
    loaded.on(client->achievementsLoadFailed, [challenge] {
        runtime::Trace::line("Game Center: achievements could not be loaded");
        if (challenge)
            lowerLoadingCover();
    });
    client->loadAchievements();
}

bool googleGamesSupported()
{
    return playGames() != nullptr;
}

bool isGoogleGamesSignedIn()
{
    services::PlayGamesClient* client = playGames();
    return client && client->isSignedIn();
}

void googleGamesLogin(std::function<void(bool)> answer)
{
    services::PlayGamesClient* client = playGames();
    if (!client) {
        if (answer)
            answer(false);
        return;
    }
    const std::uint64_t login = ++latestGoogleLogin;
    // Overlapping sign-ins listen on the same client, so one notice reaches both groups. If logins
    // 1 and 2 are pending, the counter is 2: login 1 is dropped in silence and login 2 gets the
    // answer.
    auto give = [answer, login](bool signedIn) {
        if (answer && login == latestGoogleLogin)
            answer(signedIn);
    };
    OneShotListeners outcome;
    outcome.on(client->signInSucceeded, [give] { give(true); });
    outcome.on(client->signInFailed, [give](const std::string& reason) {
        runtime::Trace::line("Google Play game services sign-in failed: " + reason);
        give(false);
    });
    client->signIn();
}

void googleGamesAchievementUnlock(const std::string& achievementID)
{
    services::PlayGamesClient* client = playGames();
    if (achievementID.empty() || !client || !client->isSignedIn())
        return;
    client->unlockAchievement(achievementID);
}

void googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue)
{
    services::PlayGamesClient* client = playGames();
    // A score that arrives while signed out is dropped, not kept for a later sign-in.
    if (leaderboardID.empty() || !client || !client->isSignedIn())
        return;
    client->submitScore(leaderboardID, scoreValue);
}

} // namespace SummaryServices
