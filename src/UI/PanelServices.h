#pragma once

#include <functional>
#include <memory>
#include <string>

/// What the settings panel asks of the platform: which game service the device has, the calls, and opening a web page
/// in the browser. The game's own wrappers of the game services can take this place; `ClientPanelServices` calls the
/// platform clients.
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

/// `PanelServices` over the game's own wrappers of the game services (`TalvoroGame`) and the
/// runtime's URL opener.
class ClientPanelServices : public PanelServices {
public:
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
};
