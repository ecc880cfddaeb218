#pragma once

#include "GameSettings.h"
#include "PlayerRecord.h"

#include "platform/runtime/ListenerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {
class GameCenterClient;
class PlayGamesClient;
} // namespace services

/// The game's reports to the platform's game service (Game Center on iOS, Google Play game
/// services on Android), its sign-ins and its standard views: the one place behind the static
/// wrappers of `TalvoroGame` that start-up, the settings panel and the level summary call.
///
/// It works over the platform clients that `TalvoroGame::serviceClients` hands out, the player
/// record, the heads-up display's loading cover (every raise made here is matched by exactly one
/// lowering) and the dialog manager. Without clients nothing is supported and nothing is sent.
/// Google Play game services count as supported only when all eleven identifiers are set.
///
/// One Google sign-in callback is pending at a time, whoever asked for it: a later sign-in
/// replaces it, and only the latest is answered. Every successful sign-in, wherever it was
/// asked for, runs in this order: the catch-up, the pending callback with true, the settings
/// panel's sign-in button, and the wish to be signed in at the next start saved.
class GameServices {
public:
    /// The one instance of the run.
    static GameServices& instance();
    /// Forgets the identifiers, the pending callback and the clients listened to (between tests,
    /// at the end of a run). Listeners left on clients that outlive this do nothing.
    static void reset();

    /// Sets the Google identifiers; none switches Google Play game services off.
    void setGoogleGamesIds(std::optional<GoogleGamesIds> ids);
    /// The Google identifiers, or null when they are not set.
    const GoogleGamesIds* googleGamesIds() const { return mGoogleGamesIds ? &*mGoogleGamesIds : nullptr; }

    // --- Game Center -----------------------------------------------------------------------

    /// Whether the device has Game Center.
    bool gameCenterSupported() const;
    /// Whether the local player is signed in to Game Center.
    bool gameCenterAuthenticated() const;
    /// Whether a Game Center sign-in is running.
    bool gameCenterAuthenticating() const;
    /// Signs the local player in; `answer` (may be empty) gets whether it worked, once. Without
    /// Game Center it answers false at once.
    void gameCenterSignIn(std::function<void(bool)> answer);
    /// Play's sign-in: silent whatever its outcome.
    void gameCenterAuthenticate();
    /// Reports a score (the value as whole seconds) under the cover until the service answers.
    void gameCenterReportScore(double value, const std::string& leaderboard, bool challenge = false,
                               const std::string& message = "");
    /// Reports an achievement's progress (0 to 1) rounded to two decimals; 0 is never sent. With
    /// `banner` it is sent only when it is more than the player already has; with `challenge` the
    /// cover stays up until the service answers.
    void gameCenterReportAchievement(const std::string& name, double percentage, bool banner = false,
                                     bool challenge = false, const std::string& message = "");
    /// Opens the achievements view under the cover, signing in first when needed; a failed
    /// sign-in shows `GAME_CENTER_LOGIN_FAILED`.
    void gameCenterShowStandardAchievements();

    /// The message when Game Center cannot sign the player in for a view or a challenge.
    static inline const std::string GAME_CENTER_LOGIN_FAILED =
        "There was a problem logging into GameCenter. Please ensure GameCenter login is not blocked on your "
        "device and try again.";

    // --- Google Play game services --------------------------------------------------------

    /// Whether the device has the service and the game has its identifiers.
    bool googleGamesSupported() const;
    /// Play: creates the client and listens to its sign-ins (once), then signs in silently when
    /// the player was signed in before, else refreshes the settings panel's sign-in button.
    void setupGoogleGames();
    /// Whether a player is signed in.
    bool isGoogleGamesSignedIn() const;
    /// Signs in; `callbackFunc` (may be empty) becomes the one pending callback, replacing any
    /// earlier one. Without the service it answers false at once.
    void googleGamesLogin(std::function<void(bool)> callbackFunc);
    /// Signs out, answers `callbackFunc` with true at once, refreshes the sign-in button and
    /// saves that the next start does not sign in.
    void googleGamesLogout(std::function<void(bool)> callbackFunc);
    /// Unlocks an achievement; nothing for an empty id or while no player is signed in.
    void googleGamesAchievementUnlock(const std::string& achievementID);
    /// Submits a whole-number score; nothing for an empty id or while no player is signed in.
    void googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue);
    /// Opens the service's achievements view.
    void googleGamesShowAchievements();
    /// Opens the service's leaderboards view.
    void googleGamesShowLeaderboards();
    /// The catch-up after a sign-in: reports each complete set's achievement and total time and
    /// the all-sets achievement, unless both flags of the record say it has run; then sets them.
    void fixGoogleGamesAchievements();
    /// Whether a sign-in callback is waiting for its answer.
    bool hasPendingGoogleGamesLogin() const { return static_cast<bool>(mGoogleGamesLoginCallback); }

    /// Player-record fields: the wish to be signed in from one start to the next, and the two
    /// flags of the catch-up.
    static constexpr const char* ATTEMPT_GOOGLE_GAMES_LOGIN = PlayerRecord::ATTEMPT_GOOGLE_GAMES_LOGIN;
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED = PlayerRecord::GOOGLE_GAMES_DATA_FIXED;
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED_AGAIN = PlayerRecord::GOOGLE_GAMES_DATA_FIXED_AGAIN;
    /// Stores the wish to be signed in at the next start and saves the record.
    static void googleGamesSetAutoSignin(bool signIn);
    /// Whether the record wishes to be signed in.
    static bool googleGamesTryToAutoLogin();

    /// `value` rounded to two decimals, halves upward (0.979166 gives 0.98).
    static double roundToHundredths(double value);

private:
    GameServices() = default;
    services::GameCenterClient* gameCenter() const;
    services::PlayGamesClient* playGames() const;
    void sendAchievement(services::GameCenterClient& client, const std::string& name, double percentage, bool banner,
                         bool challenge, const std::string& message);
    void showGameCenterView(services::GameCenterClient& client);
    /// Creates the client and attaches the sign-in handlers, once per client.
    services::PlayGamesClient* listenToGoogleGames();
    void onGoogleGamesSignedIn();
    void onGoogleGamesSignInError(const std::string& reason);

    std::optional<GoogleGamesIds> mGoogleGamesIds;
    std::function<void(bool)> mGoogleGamesLoginCallback;
    services::PlayGamesClient* mListenedClient = nullptr;
    // Replaced by `reset`: listeners of an earlier run find theirs expired and do nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

/// Listeners on a client's outcome notices that are attached together and all detached when
/// the first of them fires, before its handler runs. The lists must outlive the listeners
/// (they belong to the client that fires them).
class OneShotListeners {
public:
    OneShotListeners() : mState(std::make_shared<State>()) {}

    /// Attaches `handler` to `list` as one of the group.
    template <typename... Args, typename Handler>
    void on(runtime::ListenerList<Args...>& list, Handler handler)
    {
        const runtime::ListenerId id = list.add([state = mState, handler](Args... args) {
            state->detach();
            handler(args...);
        });
        mState->removers.push_back([&list, id] { list.remove(id); });
    }

private:
    struct State {
        std::vector<std::function<void()>> removers;
        void detach()
        {
            const std::vector<std::function<void()>> pending = std::move(removers);
            removers.clear();
            for (const auto& remove : pending)
                remove();
        }
    };
    std::shared_ptr<State> mState;
};
