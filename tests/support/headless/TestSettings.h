#pragma once

#include "GameSettings.h"

#include <string>

namespace headless {

/// The Google identifiers the tests use: "achievement_set_1" and so on.
inline GoogleGamesIds testGoogleGamesIds()
{
    GoogleGamesIds ids;
    for (const char* set : {"1", "2", "3", "4", "5"}) {
        ids.setAchievements[set] = std::string("achievement_set_") + set;
        ids.setLeaderboards[set] = std::string("leaderboard_set_") + set;
    }
    ids.allSetsAchievement = "achievement_all_sets";
    return ids;
}

/// Settings with the test identifiers of Google Play game services.
inline GameSettings settingsWithGoogleGamesIds()
{
    GameSettings settings;
    const GoogleGamesIds ids = testGoogleGamesIds();
    for (std::size_t i = 0; i < settings.googleSetAchievementIds.size(); ++i) {
        settings.googleSetAchievementIds[i] = ids.setAchievements.at(std::to_string(i + 1));
        settings.googleSetLeaderboardIds[i] = ids.setLeaderboards.at(std::to_string(i + 1));
    }
    settings.googleAllSetsAchievementId = ids.allSetsAchievement;
    return settings;
}

} // namespace headless
