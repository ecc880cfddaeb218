/*
 * Connects the game to Game Center and Google Play game services through one shared instance. Game
 * Center requests attach one-shot listeners before they are sent, and those that cover the screen
 * lower the loading cover when the answer comes. Google Play instead keeps two lasting listeners
 * per client, which a reset silences through a liveness token. A flag in the player's record
 * decides whether set-up signs in by itself, and a successful sign-in also submits earlier
 * progress until the record is marked as done. The TalvoroGame functions at the end forward to
 * this instance.
 */
#include "GameServices.h"

#include "API/Config.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/ErrorDialog.h"
#include "PlayerRecord.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "UI/LoadingCover.h"
#include "UI/widgets/Rounding.h"

#include "platform/runtime/Trace.h"
#include "platform/services/Services.h"

#include <map>
#include <utility>

GameServices& GameServices::instance()
{
    static GameServices services;
    return services;
}

// Clears the state in place, since the instance itself lives until the program ends. Replacing
// mAlive expires the weak handles held by earlier listeners, so those that check it stop acting;
// forgetting the client lets the next login attach new ones.
void GameServices::reset()
{
    GameServices& self = instance();
    self.mGoogleGamesIds.reset();
    self.mGoogleGamesLoginCallback = nullptr;
    self.mListenedClient = nullptr;
    self.mAlive = std::make_shared<bool>(true);
}

void GameServices::setGoogleGamesIds(std::optional<GoogleGamesIds> ids) { mGoogleGamesIds = std::move(ids); }

double GameServices::roundToHundredths(double value) { return Rounding::toPrecision(value, 2); }

// --- Game Center -----------------------------------------------------------------------------

services::GameCenterClient* GameServices::gameCenter() const
{
    // Looked up on every call rather than stored, so the answer follows the current clients. Null
    // covers three cases: no clients at all, no Game Center client, or one that is not supported
    // here.
    services::Services* clients = TalvoroGame::serviceClients();
    services::GameCenterClient* client = clients ? clients->gameCenter.get() : nullptr;
    return client && client->isSupported() ? client : nullptr;
}

bool GameServices::gameCenterSupported() const { return gameCenter() != nullptr; }

bool GameServices::gameCenterAuthenticated() const
{
    services::GameCenterClient* client = gameCenter();
    return client && client->isAuthenticated();
}

bool GameServices::gameCenterAuthenticating() const
{
    services::GameCenterClient* client = gameCenter();
    return client && client->isAuthenticating();
}

// Calls the answer with the outcome of the sign-in. Without a usable client the answer is false
// and comes before this method returns. An empty function is allowed and leaves only the trace
// line.
void GameServices::gameCenterSignIn(std::function<void(bool)> answer)
{
    services::GameCenterClient* client = gameCenter();
    if (!client) {
        if (answer)
            answer(false);
        return;
    }
    // Either outcome detaches both handlers before the answer runs.
    OneShotListeners outcome;
    outcome.on(client->authenticated, [answer] {
        runtime::Trace::line("Game Center: signed in");
        if (answer)
            answer(true);
    });
    outcome.on(client->notAuthenticated, [answer] {
        runtime::Trace::line("Game Center: not signed in");
        if (answer)
            answer(false);
    });
    // Comes after both handlers are attached, so an outcome signalled during the call itself is
    // not missed.
    client->authenticateLocalPlayer();
}

void GameServices::gameCenterAuthenticate() { gameCenterSignIn(nullptr); }

void GameServices::gameCenterReportScore(double value, const std::string& leaderboard, bool challenge,
                                         const std::string& message)
{
    services::GameCenterClient* client = gameCenter();
    if (!client)
        return;
    // Each raise needs one matching lower: whichever of the two outcomes arrives takes the cover
    // down.
    raiseLoadingCover();
    OneShotListeners answered;
    answered.on(client->scoreReported, [] { lowerLoadingCover(); });
    answered.on(client->scoreReportFailed, [leaderboard] {
        runtime::Trace::line("Game Center: score report failed for " + leaderboard);
        lowerLoadingCover();
    });
    // The cast drops the fraction, so 12.9 is reported as 12.
    client->reportScore(leaderboard, static_cast<std::int64_t>(value), challenge, message);
}

// Sends one achievement without comparing it with earlier progress; the caller has already rounded
// the percentage. The cover is used only for a challenge, and the same condition guards both
// raising and lowering it.
void GameServices::sendAchievement(services::GameCenterClient& client, const std::string& name, double percentage,
                                   bool banner, bool challenge, const std::string& message)
{
    if (challenge)
        raiseLoadingCover();
    OneShotListeners answered;
    // Captures by value, because the answer may come after this method has returned.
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

void GameServices::gameCenterReportAchievement(const std::string& name, double percentage, bool banner, bool challenge,
                                               const std::string& message)
{
    services::GameCenterClient* client = gameCenter();
    // A percentage of 0 is no progress, so nothing is sent.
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
    loaded.on(client->achievementsLoaded, [this, client, name, rounded, banner, challenge,
                                           message](const std::vector<services::GameCenterAchievement>& achievements) {
        bool reached = false;
        // Reached means the same ID with at least the new value: with 50 stored, a report of 50 is
        // dropped and one of 75 is sent. An achievement missing from the list counts as not
        // reached.
        for (const services::GameCenterAchievement& achievement : achievements)
            reached = reached || (achievement.id == name && achievement.value >= rounded);
        if (!reached)
            sendAchievement(*client, name, rounded, banner, challenge, message);
        // Ends the raise made for the loading step. A send just above has made its own raise,
        // which its own answer ends.
        if (challenge)
            lowerLoadingCover();
    });
    loaded.on(client->achievementsLoadFailed, [challenge] {
        runtime::Trace::line("Game Center: achievements could not be loaded");
        if (challenge)
            lowerLoadingCover();
    });
    client->loadAchievements();
}

// Expects the caller to have raised the loading cover; it comes down when the view is closed.
void GameServices::showGameCenterView(services::GameCenterClient& client)
{
    // The listener has to remove itself, but its ID is known only once add has returned. The
    // shared cell lets the lambda read the ID that is filled in afterwards.
    auto id = std::make_shared<runtime::ListenerId>(0);
    *id = client.viewRemoved.add([&client, id] {
        client.viewRemoved.remove(*id);
        lowerLoadingCover();
    });
    client.showStandardAchievements();
}

void GameServices::gameCenterShowStandardAchievements()
{
    services::GameCenterClient* client = gameCenter();
    // A request during a running sign-in is ignored before the cover goes up, so no second sign-in
    // or cover is started.
    if (!client || client->isAuthenticating())
        return;
    raiseLoadingCover();
    if (client->isAuthenticated()) {
        showGameCenterView(*client);
        return;
    }
    // Signed in first; the cover stays up from here until the view is closed or sign-in fails.
    std::weak_ptr<bool> alive = mAlive;
    gameCenterSignIn([this, client, alive](bool authenticated) {
        if (authenticated && !alive.expired()) {
            showGameCenterView(*client);
            return;
        }
        // Only a failed sign-in shows the error; the cover is lowered below whether or not a
        // dialog manager exists.
        if (!authenticated)
            if (DialogManager* dialogs = TalvoroGame::dialogManager()) {
                auto error = std::make_shared<ErrorDialog>(GAME_CENTER_LOGIN_FAILED);
                error->setDarken(true);
                dialogs->displayDialog(error, DialogManager::ERROR_LAYER);
            }
        lowerLoadingCover();
    });
}

// --- Google Play game services ---------------------------------------------------------------

services::PlayGamesClient* GameServices::playGames() const
{
    // Without the identifiers the service counts as absent, even if a client exists.
    if (!mGoogleGamesIds)
        return nullptr;
    services::Services* clients = TalvoroGame::serviceClients();
    services::PlayGamesClient* client = clients ? clients->playGames.get() : nullptr;
    return client && client->isSupported() ? client : nullptr;
}

bool GameServices::googleGamesSupported() const { return playGames() != nullptr; }

bool GameServices::isGoogleGamesSignedIn() const
{
    services::PlayGamesClient* client = playGames();
    return client && client->isSignedIn();
}

// Returns the usable client and, the first time it is seen, creates it and attaches the sign-in
// listeners. Later calls with the same client return early, so one sign-in is not handled twice.
services::PlayGamesClient* GameServices::listenToGoogleGames()
{
    services::PlayGamesClient* client = playGames();
    if (!client || client == mListenedClient)
        return client;
    mListenedClient = client;
    client->create();
    // These listeners are not removed here. Once a reset has replaced the token, they still run
    // but do nothing.
    std::weak_ptr<bool> alive = mAlive;
    client->signInSucceeded.add([this, alive] {
        if (!alive.expired())
            onGoogleGamesSignedIn();
    });
    client->signInFailed.add([this, alive](const std::string& reason) {
        if (!alive.expired())
            onGoogleGamesSignInError(reason);
    });
    return client;
}

void GameServices::setupGoogleGames()
{
    if (!playGames()) {
        // Only missing identifiers are traced; an absent or unsupported client is passed over
        // silently.
        if (!mGoogleGamesIds)
            runtime::Trace::line("Google Play game services skipped: the google_* identifier settings are not all set");
        return;
    }
    listenToGoogleGames();
    // Signs in unasked only if the record's flag is true; otherwise the login button is just
    // brought up to date.
    if (googleGamesTryToAutoLogin())
        googleGamesLogin(nullptr);
    else if (GameUI* hud = TalvoroGame::ui())
        hud->setGoogleGamesLoginButtonState();
}

void GameServices::googleGamesLogin(std::function<void(bool)> callbackFunc)
{
    services::PlayGamesClient* client = listenToGoogleGames();
    if (!client) {
        if (callbackFunc)
            callbackFunc(false);
        return;
    }
    // Stored before signIn, because the lasting listeners pick the callback up from this member
    // when the outcome arrives.
    mGoogleGamesLoginCallback = std::move(callbackFunc);
    client->signIn();
}

void GameServices::onGoogleGamesSignedIn()
{
    // Runs while the client is signed in, which the unlock and submit calls below require.
    fixGoogleGamesAchievements();
    // The exchange empties the member before the call, so a callback that logs in again does not
    // lose the new one it stores.
    if (std::function<void(bool)> callback = std::exchange(mGoogleGamesLoginCallback, nullptr))
        callback(true);
    if (GameUI* hud = TalvoroGame::ui())
        hud->setGoogleGamesLoginButtonState();
    googleGamesSetAutoSignin(true);
}

// Leaves the automatic sign-in flag as it was: if it was true, the next set-up tries again.
void GameServices::onGoogleGamesSignInError(const std::string& reason)
{
    runtime::Trace::line("Google Play game services: sign-in failed: " + reason);
    if (std::function<void(bool)> callback = std::exchange(mGoogleGamesLoginCallback, nullptr))
        callback(false);
}

void GameServices::googleGamesLogout(std::function<void(bool)> callbackFunc)
{
    if (services::PlayGamesClient* client = playGames())
        client->signOut();
    // Logging out reports true even when there was no client to sign out.
    if (callbackFunc)
        callbackFunc(true);
    if (GameUI* hud = TalvoroGame::ui())
        hud->setGoogleGamesLoginButtonState();
    // Keeps the next set-up from signing the player in again.
    googleGamesSetAutoSignin(false);
}

void GameServices::googleGamesAchievementUnlock(const std::string& achievementID)
{
    services::PlayGamesClient* client = playGames();
    // An empty ID is an expected input: the progress submission passes one for a set that has no
    // entry in the table.
    if (achievementID.empty() || !client || !client->isSignedIn())
        return;
    client->unlockAchievement(achievementID);
}

void GameServices::googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue)
{
    services::PlayGamesClient* client = playGames();
    if (leaderboardID.empty() || !client || !client->isSignedIn())
        return;
    client->submitScore(leaderboardID, scoreValue);
}

void GameServices::googleGamesShowAchievements()
{
    if (services::PlayGamesClient* client = playGames())
        client->showAchievements();
}

void GameServices::googleGamesShowLeaderboards()
{
    if (services::PlayGamesClient* client = playGames())
        client->showLeaderboards();
}

void GameServices::googleGamesSetAutoSignin(bool signIn)
{
    if (nlohmann::json* record = TalvoroGame::userData()) {
        (*record)[ATTEMPT_GOOGLE_GAMES_LOGIN] = signIn;
        TalvoroGame::saveUserData();
    }
}

bool GameServices::googleGamesTryToAutoLogin()
{
    const nlohmann::json* record = TalvoroGame::userData();
    // The checks run from left to right, so the key is read only from an object that has it. A
    // stored value that is not the boolean true counts as no.
    return record && record->is_object() && record->contains(ATTEMPT_GOOGLE_GAMES_LOGIN) &&
           (*record)[ATTEMPT_GOOGLE_GAMES_LOGIN] == true;
}

// Submits the progress already in the player's record: achievements and totals for finished sets,
// then the achievement for all sets. It does its work once per record, because both flags are set
// at the end.
void GameServices::fixGoogleGamesAchievements()
{
    nlohmann::json* record = TalvoroGame::userData();
    if (!record || !record->is_object())
        return;
    auto flagSet = [record](const char* flag) { return record->contains(flag) && (*record)[flag] == true; };
    // Both flags must be true to skip the work; a record with only one of them goes through it
    // again.
    if (flagSet(GOOGLE_GAMES_DATA_FIXED) && flagSet(GOOGLE_GAMES_DATA_FIXED_AGAIN))
        return;
    raiseLoadingCover();

    // Completed levels and the total of their best times per set; keys of another form count
    // nowhere, and a best time that is not a number counts the level but adds nothing.
    std::map<std::string, std::pair<unsigned, std::int64_t>, std::less<>> perSet;
    // Mixing an element with a temporary in the conditional yields a copy, which the const
    // reference keeps alive to the end of the method.
    const nlohmann::json& completed =
        record->contains(PlayerRecord::LEVEL_COMPLETED) ? (*record)[PlayerRecord::LEVEL_COMPLETED] : nlohmann::json();
    if (completed.is_object())
        for (const auto& [key, best] : completed.items()) {
            // Exactly one underscore is accepted: "a_12" counts for set "a", while "a" and "a_1_2"
            // are skipped.
            const std::size_t split = key.find('_');
            if (split == std::string::npos || key.find('_', split + 1) != std::string::npos)
                continue;
            auto& [count, total] = perSet[key.substr(0, split)];
            ++count;
            total += PlayerRecord::storedWholeNumber(best).value_or(0);
        }

    const GoogleGamesIds* ids = googleGamesIds();
    // Gives an empty ID for a set missing from the table, which the unlock and submit calls
    // ignore.
    auto idOf = [](const std::map<std::string, std::string, std::less<>>& table, const std::string& setID) {
        const auto found = table.find(setID);
        return found == table.end() ? std::string() : found->second;
    };
    unsigned completeSets = 0;
    for (const auto& [setID, set] : Config::allSetData()) {
        const auto found = perSet.find(setID);
        // A set without levels is skipped, which also keeps the division below from having a zero
        // divisor.
        if (found == perSet.end() || set.levels.empty())
            continue;
        const auto [count, total] = found->second;
        if (count >= set.levels.size())
            ++completeSets;
        // The share of completed levels must round to 1: with 9 of 10 levels it is 0.9 and the set
        // is passed over, with 10 of 10 it is submitted.
        if (roundToHundredths(static_cast<double>(count) / static_cast<double>(set.levels.size())) < 1 || !ids)
            continue;
        googleGamesAchievementUnlock(idOf(ids->setAchievements, setID));
        // The leaderboard value is the summed best times multiplied by 1000, so times of 30 and 45
        // give 75000.
        googleGamesLeaderboardSubmit(idOf(ids->setLeaderboards, setID), total * 1000);
    }
    const std::size_t sets = Config::allSetData().size();
    // The set count is tested before it is used as a divisor. With 3 of 4 sets complete the share
    // is 0.75 and nothing is unlocked.
    if (ids && sets && roundToHundredths(static_cast<double>(completeSets) / static_cast<double>(sets)) >= 1)
        googleGamesAchievementUnlock(ids->allSetsAchievement);

    (*record)[GOOGLE_GAMES_DATA_FIXED] = true;
    (*record)[GOOGLE_GAMES_DATA_FIXED_AGAIN] = true;
    // Saved with both flags set, so the next sign-in returns early and submits nothing again.
    TalvoroGame::saveUserData();
    lowerLoadingCover();
}

// --- The root's wrappers ----------------------------------------------------------------------
// The static game-service calls of `TalvoroGame` are this module's face on the root; they live
// here so that the registry knows the module only by these declarations.

void TalvoroGame::setUpGameServices(const GameSettings& settings)
{
    // Needed before setupGoogleGames, which does nothing while the identifiers are absent.
    GameServices::instance().setGoogleGamesIds(settings.googleGamesIds());
}

void TalvoroGame::resetGameServices() { GameServices::reset(); }

bool TalvoroGame::gameCenterSupported() { return GameServices::instance().gameCenterSupported(); }

void TalvoroGame::gameCenterAuthenticate() { GameServices::instance().gameCenterAuthenticate(); }

void TalvoroGame::gameCenterReportScore(double value, const std::string& leaderboard, bool challenge,
                                        const std::string& message)
{
    GameServices::instance().gameCenterReportScore(value, leaderboard, challenge, message);
}

void TalvoroGame::gameCenterReportAchievement(const std::string& name, double percentage, bool banner, bool challenge,
                                              const std::string& message)
{
    GameServices::instance().gameCenterReportAchievement(name, percentage, banner, challenge, message);
}

void TalvoroGame::gameCenterShowStandardAchievements()
{
    GameServices::instance().gameCenterShowStandardAchievements();
}

bool TalvoroGame::isGoogleGamesSignedIn() { return GameServices::instance().isGoogleGamesSignedIn(); }

void TalvoroGame::googleGamesLogin(std::function<void(bool)> callbackFunc)
{
    GameServices::instance().googleGamesLogin(std::move(callbackFunc));
}

void TalvoroGame::googleGamesLogout(std::function<void(bool)> callbackFunc)
{
    GameServices::instance().googleGamesLogout(std::move(callbackFunc));
}

void TalvoroGame::googleGamesAchievementUnlock(const std::string& achievementID)
{
    GameServices::instance().googleGamesAchievementUnlock(achievementID);
}

void TalvoroGame::googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue)
{
    GameServices::instance().googleGamesLeaderboardSubmit(leaderboardID, scoreValue);
}

void TalvoroGame::setupGoogleGames() { GameServices::instance().setupGoogleGames(); }

void TalvoroGame::googleGamesSetAutoSignin(bool signIn) { GameServices::googleGamesSetAutoSignin(signIn); }

void TalvoroGame::fixGoogleGamesAchievements() { GameServices::instance().fixGoogleGamesAchievements(); }
