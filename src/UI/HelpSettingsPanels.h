#pragma once

#include "PlayerRecord.h"

#include "UI/GameUI.h"
#include "UI/PanelServices.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class S_UIButton;
class S_UIScrollContainer;

/// The two panels that drop from the menu header: the help panel, a pager of two picture pages
/// with a row of page dots, and the settings panel with the three option switches, the
/// platform's game-service buttons, clearing the player's progress, the credits and the contact
/// page. Both are built once, hidden, by `GameUI::initialize`; at most one is shown at a time,
/// and while one is, the display's darkening cover is raised once. The help pages exist only
/// while the help panel is shown.
class HelpSettingsPanels : public GameUI::Panels {
public:
    /// The options the switches write, each a Boolean that defaults to true.
    static constexpr const char* SOUND_OPTION = PlayerRecord::SOUND_OPTION;
    static constexpr const char* MUSIC_OPTION = PlayerRecord::MUSIC_OPTION;
    static constexpr const char* SHAKE_OPTION = PlayerRecord::SHAKE_OPTION;

    static inline const std::string CLEAR_DATA_QUESTION =
        "Are you sure you want to clear all local user data?\nYou cannot undo this.";
    static inline const std::string LOGOUT_FAILED =
        "Logout of Google Play Games Service Failed. Please try again later.";
    static inline const std::string LOGIN_FAILED = "Login to Google Play Games Service Failed. Please try again later.";
    static inline const std::string NOT_SIGNED_IN_ACHIEVEMENTS =
        "Not signed in to Google Play Game Services. Please log in before trying to view achievements.";
    static inline const std::string NOT_SIGNED_IN_LEADERBOARDS =
        "Not signed in to Google Play Game Services. Please log in before trying to view leaderboards.";

    /// Panels whose services row and contact link go through `services` (null: no game
    /// service, no browser); `contactPageUrl` is the maker's contact page.
    HelpSettingsPanels(std::shared_ptr<PanelServices> services, std::string contactPageUrl);
    ~HelpSettingsPanels() override;

    // --- GameUI::Panels -------------------------------------------------------------------
    void build(GameUI& ui) override;
    bool helpShown() const override;
    bool settingsShown() const override;
    void closeHelp() override;
    void closeSettings() override;
    void helpClickHandler() override;
    void settingsClickHandler() override;
    void setGoogleGamesLoginButtonState() override;

    // --- Handlers of the settings panel ---------------------------------------------------
    void soundFXChangeHandler();
    void musicChangeHandler();
    void shakeChangeHandler();
    void gameCenterClickHandler();
    void googleLoginClickHandler();
    void googleAchievementClickHandler();
    void googleLeaderboardsClickHandler();
    void clearDataClickHandler();
    /// The clear-data question's answer (true: clear the progress and reload the menu).
    void clearDataResponse(bool clearData);
    void creditsClickHandler();
    void contactUsClickHandler();

    // --- Parts, for tests (null before `build`, or where a platform has none) -------------
    const display::SpritePtr& helpPanel() const { return mHelpPanel; }
    /// The dots row, or null before the panel was first opened.
    const display::SpritePtr& helpPaginationDots() const { return mHelpPaginationDots; }
    /// The dot pictures of the row, left to right.
    const std::vector<display::ImagePtr>& paginationDots() const { return mDots; }
    unsigned totalPaginationWidth() const { return mTotalPaginationWidth; }
    const std::vector<float>& paginationXValues() const { return mPaginationXValues; }
    /// The pages now in the pager, by index.
    const std::map<int, display::SpritePtr>& helpPanelObjects() const { return mHelpPanelObjects; }
    const std::shared_ptr<S_UIScrollContainer>& helpScroller() const { return mHelpScroller; }
    const display::SpritePtr& settingsPanel() const { return mSettingsPanel; }
    const display::TextFieldPtr& soundEffectsText() const { return mSoundEffectsText; }
    const display::TextFieldPtr& musicText() const { return mMusicText; }
    const display::TextFieldPtr& shakeText() const { return mShakeText; }
    const std::shared_ptr<S_UIButton>& soundFXButton() const { return mSettingsSoundFXBtn; }
    const std::shared_ptr<S_UIButton>& musicButton() const { return mSettingsMusicBtn; }
    const std::shared_ptr<S_UIButton>& shakeButton() const { return mSettingsShakeBtn; }
    const std::shared_ptr<S_UIButton>& clearDataButton() const { return mClearDataBtn; }
    const std::shared_ptr<S_UIButton>& contactUsButton() const { return mContactUsBtn; }
    const std::shared_ptr<S_UIButton>& creditsButton() const { return mCreditsBtn; }
    const std::shared_ptr<S_UIButton>& gameCenterButton() const { return mGameCenterBtn; }
    const std::shared_ptr<S_UIButton>& googleLoginButton() const { return mGoogleLoginBtn; }
    const std::shared_ptr<S_UIButton>& googleAchievementButton() const { return mGoogleAchievementBtn; }
    const std::shared_ptr<S_UIButton>& googleLeaderboardButton() const { return mGoogleLeaderboardBtn; }

private:
    void buildHelpPanel();
    void fitHelpPanel(float backgroundHeight);
    void buildSettingsPanel();
    std::shared_ptr<S_UIButton> addSwitch(const std::string& option, float x, float y,
                                          void (HelpSettingsPanels::*handler)());
    std::shared_ptr<S_UIButton> addButton(const std::string& picture, float x, float y,
                                          void (HelpSettingsPanels::*handler)());
    void buildHelpScroller();
    void destroyHelpScroller();
    void helpScrollerSlideComplete();
    void openHelp();
    void openSettings();
    bool headerTapsRefused() const;
    void showError(const std::string& message);
    void setLoginPictures(bool signedIn);

    std::shared_ptr<PanelServices> mServices;
    std::string mContactPageUrl;
    GameUI* mUi = nullptr;

    display::SpritePtr mHelpPanel;
    display::SpritePtr mHelpPaginationDots;
    std::vector<display::ImagePtr> mDots;
    unsigned mTotalPaginationWidth = 0;
    std::vector<float> mPaginationXValues;
    std::map<int, display::SpritePtr> mHelpPanelObjects;
    std::shared_ptr<S_UIScrollContainer> mHelpScroller;
    display::SpritePtr mSettingsPanel;
    display::TextFieldPtr mSoundEffectsText;
    display::TextFieldPtr mMusicText;
    display::TextFieldPtr mShakeText;
    std::shared_ptr<S_UIButton> mSettingsSoundFXBtn;
    std::shared_ptr<S_UIButton> mSettingsMusicBtn;
    std::shared_ptr<S_UIButton> mSettingsShakeBtn;
    std::shared_ptr<S_UIButton> mClearDataBtn;
    std::shared_ptr<S_UIButton> mContactUsBtn;
    std::shared_ptr<S_UIButton> mCreditsBtn;
    std::shared_ptr<S_UIButton> mGameCenterBtn;
    std::shared_ptr<S_UIButton> mGoogleLoginBtn;
    std::shared_ptr<S_UIButton> mGoogleAchievementBtn;
    std::shared_ptr<S_UIButton> mGoogleLeaderboardBtn;
    // Alive while the panels are: answers of the game service that come later find them gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
