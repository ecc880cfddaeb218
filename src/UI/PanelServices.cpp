#include "UI/PanelServices.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/ErrorDialog.h"
#include "TalvoroGame.h"
#include "UI/LoadingCover.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Trace.h"
#include "platform/services/Services.h"

#include <utility>

ClientPanelServices::ClientPanelServices(services::Services* clients, runtime::Application* app)
    : mClients(clients), mApp(app)
{
}

// Listeners left on the clients check `mAlive` and do nothing once this object is gone.
ClientPanelServices::~ClientPanelServices() = default;

std::string ClientPanelServices::platform() const { return TalvoroGame::getPlatform(); }

bool ClientPanelServices::gameCenterSupported() const
{
    return mClients && mClients->gameCenter && mClients->gameCenter->isSupported();
}

void ClientPanelServices::gameCenterShowStandardAchievements()
{
    if (!gameCenterSupported())
        return;
    services::GameCenterClient& client = *mClients->gameCenter;
    if (client.isAuthenticating())
        return;
    if (client.isAuthenticated()) {
        raiseLoadingCover();
        showGameCenterView();
        return;
    }
    // Sign in first; the cover stays up from here until the view is closed or sign-in fails.
    auto ids = std::make_shared<std::pair<runtime::ListenerId, runtime::ListenerId>>();
    std::weak_ptr<bool> alive = mAlive;
    auto detach = [&client, ids] {
        client.authenticated.remove(ids->first);
        client.notAuthenticated.remove(ids->second);
    };
    ids->first = client.authenticated.add([this, alive, detach] {
        detach();
        if (!alive.expired())
            showGameCenterView();
    });
    ids->second = client.notAuthenticated.add([detach] {
        detach();
        if (DialogManager* dialogs = TalvoroGame::dialogManager()) {
            auto error = std::make_shared<ErrorDialog>(GAME_CENTER_LOGIN_FAILED);
            error->setDarken(true);
            dialogs->displayDialog(error, DialogManager::ERROR_LAYER);
        }
        lowerLoadingCover();
    });
    raiseLoadingCover();
    client.authenticateLocalPlayer();
}

void ClientPanelServices::showGameCenterView()
{
    services::GameCenterClient& client = *mClients->gameCenter;
    auto id = std::make_shared<runtime::ListenerId>(0);
    *id = client.viewRemoved.add([&client, id] {
        client.viewRemoved.remove(*id);
        lowerLoadingCover();
    });
    client.showStandardAchievements();
}

bool ClientPanelServices::googleGamesSupported() const
{
    return mClients && mClients->playGames && mClients->playGames->isSupported();
}

bool ClientPanelServices::isGoogleGamesSignedIn() const
{
    return googleGamesSupported() && mClients->playGames->isSignedIn();
}

void ClientPanelServices::listenToGoogleSignIn()
{
    if (mGoogleListening)
        return;
    mGoogleListening = true;
    services::PlayGamesClient& client = *mClients->playGames;
    client.create();
    std::weak_ptr<bool> alive = mAlive;
    client.signInSucceeded.add([this, alive] {
        if (alive.expired())
            return;
        if (std::function<void(bool)> answer = std::exchange(mPendingLogin, nullptr))
            answer(true);
    });
    client.signInFailed.add([this, alive](const std::string& reason) {
        runtime::Trace::line("Google Play game services sign-in failed: " + reason);
        if (alive.expired())
            return;
        if (std::function<void(bool)> answer = std::exchange(mPendingLogin, nullptr))
            answer(false);
    });
}

void ClientPanelServices::googleGamesLogin(std::function<void(bool)> answer)
{
    if (!googleGamesSupported()) {
        if (answer)
            answer(false);
        return;
    }
    listenToGoogleSignIn();
    mPendingLogin = std::move(answer);
    mClients->playGames->signIn();
}

void ClientPanelServices::googleGamesLogout(std::function<void(bool)> answer)
{
    if (googleGamesSupported())
        mClients->playGames->signOut();
    // No silent sign-in at the next start.
    TalvoroGame::googleGamesSetAutoSignin(false);
    if (answer)
        answer(true);
}

void ClientPanelServices::googleGamesShowAchievements()
{
    if (googleGamesSupported())
        mClients->playGames->showAchievements();
}

void ClientPanelServices::googleGamesShowLeaderboards()
{
    if (googleGamesSupported())
        mClients->playGames->showLeaderboards();
}

bool ClientPanelServices::openURL(const std::string& url) { return mApp && mApp->openURL(url); }
