#pragma once

#include <functional>
#include <memory>
#include <string>

namespace runtime {
class Application;
}
namespace services {
class Services;
}

/// What the settings panel asks of the platform: which game service the device has, the calls
/// behind its services row, and opening a web page in the browser. The game's own wrappers of
/// the game services can take this place; `ClientPanelServices` calls the platform clients.
class PanelServices {
public:
    virtual ~PanelServices() = default;

    /// "Android", "Apple" or "unknown".
    virtual std::string platform() const = 0;
    /// Whether the device has Game Center.
    virtual bool gameCenterSupported() const = 0;
    /// Opens Game Center's achievements view, signing in first when needed.
    virtual void gameCenterShowStandardAchievements() = 0;
    /// Whether the device has Google Play game services.
    virtual bool googleGamesSupported() const = 0;
    /// Whether a player is signed in to Google Play game services.
    virtual bool isGoogleGamesSignedIn() const = 0;
    /// Signs in; `answer` (may be empty) gets whether it worked, once, unless a later sign-in
    /// replaces it.
    virtual void googleGamesLogin(std::function<void(bool)> answer) = 0;
    /// Signs out; `answer` (may be empty) gets true at once.
    virtual void googleGamesLogout(std::function<void(bool)> answer) = 0;
    /// Opens the service's achievements view.
    virtual void googleGamesShowAchievements() = 0;
    /// Opens the service's leaderboards view.
    virtual void googleGamesShowLeaderboards() = 0;
    /// Opens an http or https page in the browser; answers whether it was handed on.
    virtual bool openURL(const std::string& url) = 0;
};

/// `PanelServices` over the platform's service clients and the runtime (either may be null:
/// nothing supported, no browser).
class ClientPanelServices : public PanelServices {
public:
    /// The message when Game Center cannot sign the player in for its view.
    static inline const std::string GAME_CENTER_LOGIN_FAILED =
        "There was a problem logging into GameCenter. Please ensure GameCenter login is not blocked on your "
        "device and try again.";

    ClientPanelServices(services::Services* clients, runtime::Application* app);
    ~ClientPanelServices() override;

    std::string platform() const override;
    bool gameCenterSupported() const override;
    void gameCenterShowStandardAchievements() override;
    bool googleGamesSupported() const override;
    bool isGoogleGamesSignedIn() const override;
    void googleGamesLogin(std::function<void(bool)> answer) override;
    void googleGamesLogout(std::function<void(bool)> answer) override;
    void googleGamesShowAchievements() override;
    void googleGamesShowLeaderboards() override;
    bool openURL(const std::string& url) override;

private:
    void showGameCenterView();
    void listenToGoogleSignIn();

    services::Services* mClients;
    runtime::Application* mApp;
    std::function<void(bool)> mPendingLogin;
    bool mGoogleListening = false;
    // Alive while this object is: client reports that come later find it gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
