/*
 * Hands each request straight on and keeps no state of its own. The two support queries and the
 * two Google view calls go to the `GameServices` instance; the rest, the sign-in state included,
 * go through static functions of `TalvoroGame`.
 */
#include "UI/PanelServices.h"

#include "GameServices.h"
#include "TalvoroGame.h"

#include <utility>

std::string ClientPanelServices::platform() const { return TalvoroGame::getPlatform(); }

bool ClientPanelServices::gameCenterSupported() const { return GameServices::instance().gameCenterSupported(); }

void ClientPanelServices::gameCenterShowStandardAchievements() { TalvoroGame::gameCenterShowStandardAchievements(); }

bool ClientPanelServices::googleGamesSupported() const { return GameServices::instance().googleGamesSupported(); }

bool ClientPanelServices::isGoogleGamesSignedIn() const { return TalvoroGame::isGoogleGamesSignedIn(); }

void ClientPanelServices::googleGamesLogin(std::function<void(bool)> answer)
{
    // Moved on, not copied, so what the callback captured travels with it; an empty function is
    // passed along unchecked.
    TalvoroGame::googleGamesLogin(std::move(answer));
}

void ClientPanelServices::googleGamesLogout(std::function<void(bool)> answer)
{
    TalvoroGame::googleGamesLogout(std::move(answer));
}

void ClientPanelServices::googleGamesShowAchievements() { GameServices::instance().googleGamesShowAchievements(); }

void ClientPanelServices::googleGamesShowLeaderboards() { GameServices::instance().googleGamesShowLeaderboards(); }

bool ClientPanelServices::openURL(const std::string& url) { return TalvoroGame::openURL(url); }
