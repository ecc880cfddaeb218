#pragma once

#include "platform/runtime/ListenerList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace services {

/// One achievement of the local player and how far it is (0 to 1).
struct GameCenterAchievement {
    std::string id;
    double value = 0;
};

/// The iOS game service: sign-in, scores, achievements and its standard view.
class GameCenterClient {
public:
    virtual ~GameCenterClient() = default;

    /// Whether the device has the service.
    virtual bool isSupported() const = 0;
    /// Prepares the client (once, at start-up).
    virtual void initialize() = 0;
    /// Whether the local player is signed in.
    virtual bool isAuthenticated() const = 0;
    /// Whether a sign-in is running.
    virtual bool isAuthenticating() const = 0;
    /// Signs the local player in; ends with `authenticated` or `notAuthenticated`.
    virtual void authenticateLocalPlayer() = 0;
    /// Reports a score; ends with `scoreReported` or `scoreReportFailed`.
    virtual void reportScore(const std::string& leaderboard, std::int64_t value, bool challenge,
                             const std::string& message) = 0;
    /// Reports an achievement's progress (0 to 1); ends with `achievementReported` or
    /// `achievementReportFailed`.
    virtual void reportAchievement(const std::string& id, double value, bool banner, bool challenge,
                                   const std::string& message) = 0;
    /// Loads the local player's achievements; ends with `achievementsLoaded` or
    /// `achievementsLoadFailed`.
    virtual void loadAchievements() = 0;
    /// Shows the standard achievements view; `viewRemoved` when it is closed.
    virtual void showStandardAchievements() = 0;

    runtime::ListenerList<> authenticated;
    runtime::ListenerList<> notAuthenticated;
    runtime::ListenerList<> scoreReported;
    runtime::ListenerList<> scoreReportFailed;
    runtime::ListenerList<> achievementReported;
    runtime::ListenerList<> achievementReportFailed;
    runtime::ListenerList<const std::vector<GameCenterAchievement>&> achievementsLoaded;
    runtime::ListenerList<> achievementsLoadFailed;
    runtime::ListenerList<> viewRemoved;
};

} // namespace services
