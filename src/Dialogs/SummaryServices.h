#pragma once

#include "platform/runtime/ListenerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The game-service calls the level summary makes, over the platform's clients
/// (`TalvoroGame::serviceClients`). Reports that wait for the service hold the heads-up display's
/// loading cover, and every raise is matched by exactly one lowering, also when the summary has
/// gone before the answer comes. Without clients nothing is supported and nothing is sent.
namespace SummaryServices {

// --- Game Center ---------------------------------------------------------------------------

/// Whether the device has Game Center.
bool gameCenterSupported();
/// Whether the local player is signed in to Game Center.
bool gameCenterAuthenticated();
/// Whether a Game Center sign-in is running.
bool gameCenterAuthenticating();
/// Signs the local player in; `answer` gets whether it worked, once.
void gameCenterAuthenticate(std::function<void(bool)> answer);
/// Reports a score (whole seconds) under the cover until the service answers.
void gameCenterReportScore(double value, const std::string& leaderboard, bool challenge = false,
                           const std::string& message = "");
/// Reports an achievement's progress (0 to 1), rounded to two decimals; 0 is never sent. With
/// `banner` it is sent only when it is more than the player already has. With `challenge` the
/// cover stays up until the service answers.
void gameCenterReportAchievement(const std::string& name, double percentage, bool banner = false,
                                 bool challenge = false, const std::string& message = "");

// --- Google Play game services --------------------------------------------------------------

/// Whether the device has Google Play game services.
bool googleGamesSupported();
/// Whether a player is signed in to them.
bool isGoogleGamesSignedIn();
/// Signs in; `answer` (may be empty) gets whether it worked, once, unless a later sign-in
/// replaces it. Without the service it answers false at once.
void googleGamesLogin(std::function<void(bool)> answer);
/// Unlocks an achievement; nothing for an empty id or while no player is signed in.
void googleGamesAchievementUnlock(const std::string& achievementID);
/// Submits a whole-number score; nothing for an empty id or while no player is signed in.
void googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue);

/// `value` rounded to two decimals (0.979166 gives 0.98).
double roundToHundredths(double value);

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

} // namespace SummaryServices
