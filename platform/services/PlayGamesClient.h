#pragma once

#include "platform/runtime/ListenerList.h"

#include <cstdint>
#include <string>

namespace services {

/// The android game service: sign-in, achievements, leaderboards and their views. The outcomes
/// of unlocks, submits and views only reach the debug trace.
class PlayGamesClient {
public:
    virtual ~PlayGamesClient() = default;

    /// Whether the device has the service.
    virtual bool isSupported() const = 0;
    /// Makes the client; calls after the first do nothing (the start-up and the settings panel
    /// may both ask for it).
    virtual void create() = 0;
    /// Signs in; ends with `signInSucceeded` or `signInFailed`.
    virtual void signIn() = 0;
    /// Signs out at once.
    virtual void signOut() = 0;
    /// Whether a player is signed in.
    virtual bool isSignedIn() const = 0;
    /// Unlocks an achievement.
    virtual void unlockAchievement(const std::string& id) = 0;
    /// Submits a whole-number score to a leaderboard.
    virtual void submitScore(const std::string& leaderboard, std::int64_t value) = 0;
    /// Shows the achievements view.
    virtual void showAchievements() = 0;
    /// Shows the leaderboards view.
    virtual void showLeaderboards() = 0;

    runtime::ListenerList<> signInSucceeded;
    /// With the reason.
    runtime::ListenerList<const std::string&> signInFailed;
};

} // namespace services
