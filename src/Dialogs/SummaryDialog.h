#pragma once

#include "GameServices.h"

#include "Dialogs/Dialog.h"

#include "platform/display/Image.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

class S_UIButton;
class S_UIScrollContainer;

/// The panel that rises from the bottom of the stage after a won level: a carousel of share
/// panels (social-network post, short message, Game Center, Google Play games, e-mail), a
/// Continue button and a Menu arrow. Building it reports the set's progress to the platform's
/// game service. The level screen shows it on layer 3 with a slide from below, not darkened,
/// and decides in its callback where Continue (false) and the Menu arrow or back key (true)
/// lead. Share actions never close it.
class SummaryDialog : public Dialog {
public:
    /// Called with false by Continue and with true by the Menu arrow and the back key, while
    /// the summary is still shown.
    using Callback = std::function<void(bool returnToMenu)>;

    /// The picture of each share panel, from "UI_Layer".
    static inline const std::string FACEBOOK_PICTURE = "btnFacebookShare";
    static inline const std::string TWITTER_PICTURE = "btnTwitterShare";
    static inline const std::string GAMECENTER_PICTURE = "btnGamecenterShare";
    static inline const std::string GAME_SERVICES_PICTURE = "btnGameServicesShare";
    static inline const std::string EMAIL_PICTURE = "btnEmailShare";
    /// The carousel's height and page width.
    static constexpr float CAROUSEL_HEIGHT = 110;
    static constexpr float PAGE_WIDTH = 430;
    /// Continue's glow on the player's very first summary.
    static constexpr std::uint32_t GLOW_COLOR = 0xFFE870;
    /// The player-record flag set by the first summary.
    static inline const std::string CONTINUE_HIGHLIGHTED_KEY = "continue_btn_highlighted";
    /// Messages shown on layer 4.
    static inline const std::string GAME_CENTER_LOGIN_FAILED = GameServices::GAME_CENTER_LOGIN_FAILED;
    static inline const std::string GOOGLE_LOGIN_FAILED =
        "Login to Google Play Games Service Failed. Please try again later.";
    static inline const std::string GOOGLE_ALREADY_CONNECTED = "Already connected to Google+ Game Services.";
    static inline const std::string EMAIL_SUBJECT = "A Talvoro Challenge!";

    /// The summary of a win: `roundTime` in whole seconds, the set and level index (from 0),
    /// whether the best time improved, and the callback (may be empty). `gameData` and
    /// `newHighScoreIndex` are neither shown nor reported. Reads the player record as the win
    /// has just saved it, builds the layout and sends the reports at once.
    SummaryDialog(const nlohmann::json* gameData, double roundTime, std::string setID, int levelIndex,
                  int newHighScoreIndex, bool timeImproved, Callback onCompleteCallback = nullptr);
    ~SummaryDialog() override;

    /// The bottom panel's height + 4: the room the summary takes above the stage's bottom edge.
    float actualHeight() const;

    /// The Menu action, while no dialog transition runs.
    void backButtonHandler() override;
    /// Releases the panels, the carousel, both buttons and the bottom panel.
    void destroy() override;

    // The figures, as read at construction.
    double roundTime() const { return mRoundTime; }
    const std::string& setID() const { return mSetID; }
    int levelIndex() const { return mLevelIndex; }
    bool timeImproved() const { return mTimeImproved; }
    double setCompletionPercent() const { return mSetCompletionPercent; }
    unsigned totalSetsCompleted() const { return mTotalSetsCompleted; }
    unsigned totalSetsCount() const { return mTotalSetsCount; }
    int setTotalTime() const { return mSetTotalTime; }

    // The parts (null: not made).
    const display::ImagePtr& popUp() const { return mPopUp; }
    const std::shared_ptr<S_UIScrollContainer>& shareScroller() const { return mShareScroller; }
    const display::ImagePtr& facebookSharePanel() const { return mFacebookSharePanel; }
    const display::ImagePtr& twitterSharePanel() const { return mTwitterSharePanel; }
    const display::ImagePtr& gameCenterPanel() const { return mGameCenterPanel; }
    const display::ImagePtr& gameServicesPanel() const { return mGameServicesPanel; }
    const display::ImagePtr& emailSharePanel() const { return mEmailSharePanel; }
    const std::shared_ptr<S_UIButton>& okButton() const { return mOkBtn; }
    const std::shared_ptr<S_UIButton>& menuButton() const { return mMenuBtn; }

    /// The texts of the shares (S, N and T filled in).
    std::string feedMessage() const;
    std::string shortMessage() const;
    std::string emailBody() const;
    /// The web share page opened where the device has no short-message composer.
    std::string webShareURL() const;

private:
    void readFigures();
    void buildLayout();
    display::ImagePtr addSharePanel(const std::string& picture, float x, void (SummaryDialog::*action)());
    void reportAtConstruction();
    void close(bool returnToMenu);

    void facebookShare();
    void twitterShare();
    void gameCenterShare();
    void gameServicesShare();
    void emailShare();

    double mRoundTime;
    std::string mSetID;
    int mLevelIndex;
    bool mTimeImproved;
    Callback mCallback;
    double mSetCompletionPercent = 0;
    unsigned mTotalSetsCompleted = 0;
    unsigned mTotalSetsCount = 0;
    int mSetTotalTime = 0;
    display::ImagePtr mPopUp;
    std::shared_ptr<S_UIScrollContainer> mShareScroller;
    display::ImagePtr mFacebookSharePanel;
    display::ImagePtr mTwitterSharePanel;
    display::ImagePtr mGameCenterPanel;
    display::ImagePtr mGameServicesPanel;
    display::ImagePtr mEmailSharePanel;
    std::shared_ptr<S_UIButton> mOkBtn;
    std::shared_ptr<S_UIButton> mMenuBtn;
};
