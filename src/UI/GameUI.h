#pragma once

#include "PlayerRecord.h"

#include "Dialogs/DialogManager.h"
#include "Scenes/Scene.h"
#include "UI/HeadsUpDisplay.h"

#include "platform/animation/CancellationScope.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class S_UIButton;
class SceneManager;
struct SetRecord;

/// The heads-up display: the layer above the scenes and below the dialogs (the root's child 2).
///
/// It owns two headers that slide down from the top edge: the menu header (hint counter, Help,
/// Settings, Resume) over the main menu and the game header (back arrow, level timer, hint button
/// and counter) over a level. It also owns the darkening cover behind the help and settings
/// panels and the loading cover raised while a platform sheet is busy, answers the back key for
/// the whole application and carries the two moves that leave a screen from the headers: Resume
/// (into the last level entered) and back to the menu. Other screens may add display objects on
/// top of it (the level screen's victory pop-up); it does nothing with them.
///
/// The level screen, the main menu and the two panels are reached through the small interfaces
/// below, which those classes implement, and the two screens are built through `SceneFactories`,
/// which the root installs.
class GameUI : public display::Sprite, public DialogManager::Observer, public HeadsUpDisplay {
public:
    /// No header mode yet (after construction).
    static constexpr int MODE_NULL = 0;
    /// The menu header is the one shown.
    static constexpr int MENU_MODE = 1;
    /// The game header is the one shown.
    static constexpr int GAME_MODE = 2;
    /// Sent to the display by the root whenever the hint count is set.
    static inline const std::string& HINTS_UPDATED_EVENT = PlayerRecord::HINTS_UPDATED_EVENT;
    /// The text of the loading cover.
    static inline const std::string LOADING_TEXT = "LOADING...";

    /// What the display asks of the level screen; the level screen's scene class implements it,
    /// and a current scene that does counts as a level.
    class LevelScreen {
    public:
        virtual ~LevelScreen() = default;
        /// The set id of the level shown.
        virtual const std::string& setID() const = 0;
        /// The index of the level within its set, from 0.
        virtual unsigned levelIndex() const = 0;
        /// Whether the level is in hint mode (the next tap on a slot places a hint).
        virtual bool hintMode() const = 0;
        /// Enters or leaves hint mode.
        virtual void toggleHintMode() = 0;
        /// Writes the unfinished level's progress (with the timer value) into the player record.
        virtual void saveProgress() = 0;
        /// The game ends or goes to the background: a won level whose records or rewards are not
        /// written yet has them written now (once; the victory sequence then only shows them).
        virtual void settlePendingWin() = 0;
    };

    /// What the display asks of the main menu; the menu's scene class implements it.
    class MenuScreen {
    public:
        virtual ~MenuScreen() = default;
        /// Whether the menu's sets and level panels are moving (header taps are refused then).
        virtual bool isPanelMoving() const = 0;
    };

    /// The help and settings panels that drop from the menu header. They are built once by
    /// `initialize`, after the headers, and live as long as the display; opening and closing one
    /// raises and lowers the darkening cover through the display.
    class Panels {
    public:
        virtual ~Panels() = default;
        /// Builds both panels, hidden, and adds them to `ui` (above its headers).
        virtual void build(GameUI& ui) = 0;
        /// Whether the help panel is shown.
        virtual bool helpShown() const = 0;
        /// Whether the settings panel is shown.
        virtual bool settingsShown() const = 0;
        /// Hides the help panel, discards its pages and lowers the darkening cover.
        virtual void closeHelp() = 0;
        /// Hides the settings panel and lowers the darkening cover (writes nothing).
        virtual void closeSettings() = 0;
        /// The menu header's Help button.
        virtual void helpClickHandler() = 0;
        /// The menu header's Settings button.
        virtual void settingsClickHandler() = 0;
        /// Shows the game-service sign-in button's pictures for the current sign-in state.
        virtual void setGoogleGamesLoginButtonState() = 0;
    };

    /// Builds the screens that the display moves to.
    struct SceneFactories {
        /// The level screen of a set's level; `set` is that set's record.
        std::function<ScenePtr(const std::string& setID, unsigned levelIndex, const SetRecord& set)> gameScene;
        /// The main menu; with a set and a page it opens on that set's level page.
        std::function<ScenePtr(const std::optional<std::string>& toSet, int toPage)> menuScene;
    };

    /// A heads-up display over this scene stack; builds nothing yet.
    explicit GameUI(SceneManager* sceneManager);
    ~GameUI() override;

    /// Installs the help and settings panels; before `initialize`, which builds them.
    void setPanels(std::shared_ptr<Panels> panels) { mPanels = std::move(panels); }
    /// The installed panels, or null.
    Panels* panels() const { return mPanels.get(); }
    /// Installs what builds the level screen and the main menu.
    void setSceneFactories(SceneFactories factories) { mFactories = std::move(factories); }
    /// What builds the level screen and the main menu (the settings panel reloads the menu).
    const SceneFactories& sceneFactories() const { return mFactories; }

    /// Builds the covers, both headers (hidden above the top edge) and the panels, listens to the
    /// frames and to `HINTS_UPDATED_EVENT`, and leaves the display invisible. Runs once (Play);
    /// a second call does nothing. Needs the atlases "UI_Layer" and "Game_Layer".
    void initialize() override;
    /// Whether `initialize` has run.
    bool isInitialized() const { return mInitialized; }

    /// The menu is shown: menu mode, the timer at 0 and stopped, the menu header slides in.
    /// Nothing when the mode is already the menu's.
    void loadMenuScene();
    /// Same as `loadMenuScene`.
    void showMenuScene() { loadMenuScene(); }
    /// A level is shown: game mode, the timer at 0 and running, the game header slides in.
    /// Nothing when the mode is already the game's.
    void loadGameScene();
    /// Same as `loadGameScene`.
    void showGameScene() { loadGameScene(); }

    /// Sets the slide duration to max(halfDuration - 0.1, 0) for this and every later slide,
    /// then slides out the menu header and/or the game header. `finishedStyle` changes nothing.
    void hideMenu(double halfDuration, int finishedStyle = GAME_MODE, bool hideHeader = true,
                  bool hideGameHeader = true);
    /// Back to the main menu, opening on a set's level page when one is given. Saves a level's
    /// progress first. Callers refuse it while a scene transition runs.
    void slideLeftToMainMenu(const std::optional<std::string>& toSet = std::nullopt, int toPage = -1);

    /// How a level is started.
    struct LevelStart {
        /// From another level: the game header stays.
        bool fromLevel = false;
        /// The set's background is loaded first (the menu has loaded it already).
        bool loadBackground = false;
    };
    /// The one way into a level: level `index` of set `setID`, built by the scene factory, slides
    /// in while the headers slide out, and the background tints to the level's place in its set.
    /// The caller plays its button's sound first. Answers false (changing nothing) for a level
    /// that does not exist or without a factory or scene stack.
    bool startLevel(const std::string& setID, unsigned index, const LevelStart& how);
    /// The same for a level screen built already (the next level after a win).
    void slideToLevel(const ScenePtr& level, const std::string& setID, unsigned index, const LevelStart& how);

    /// Raises the darkening cover (counted).
    void enableOpaqueBackground();
    /// Lowers the darkening cover (counted; never below 0).
    void disableOpaqueBackground();
    /// Raises the loading cover on top of everything of the display (counted).
    void enableLoadingBackground();
    /// Lowers the loading cover (counted; never below 0).
    void disableLoadingBackground();

    /// Stops the level timer (its value stays).
    void stopTimer() { mTimerStopped = true; }
    /// Lets the level timer run again.
    void resumeTimer() { mTimerStopped = false; }
    /// Sets the level timer (seconds) and refreshes its digits.
    void resetTimer(double value = 0);
    /// The level timer in seconds, with fraction.
    double timerValue() const { return mTimerValue; }
    /// Whether the level timer is stopped.
    bool timerStopped() const { return mTimerStopped; }

    /// The first dialog became active: the visible headers stop taking taps.
    void dialogActivating() override;
    /// The last active dialog was removed: the visible headers take taps again.
    void dialogDeactivating() override;

    /// The back key; answers whether the application should close.
    bool backButtonHandler() override;
    /// The game-service sign-in state changed: the settings panel's sign-in button follows it
    /// (nothing without panels).
    void setGoogleGamesLoginButtonState();

    // --- HeadsUpDisplay --------------------------------------------------------------------
    display::DisplayObjectPtr displayObject() override { return shared_from_this(); }
    void hintsUpdated() override { dispatchEventWith(HINTS_UPDATED_EVENT); }
    void saveLevelProgress() override;

    /// Whether the help or the settings panel is shown.
    bool panelsOpen() const;
    /// The menu header's height (0 before `initialize`).
    float headerHeight() const;
    /// The bottom edge of the game header's back arrow (0 before `initialize`): levels lay out
    /// their board below it.
    float gamesHeaderHeight() const;

    /// The current mode: `MODE_NULL`, `MENU_MODE` or `GAME_MODE`.
    int style() const { return mStyle; }
    /// Seconds every header slide takes (1.6 until the first `hideMenu`).
    double offsetDuration() const { return mOffsetDuration; }
    /// How many holders want the darkening cover.
    int darkenCount() const { return mDarkenCount; }
    /// How many holders want the loading cover.
    int loadingCount() const { return mLoadingCount; }

    // The parts, for the panels, the level screen and tests (null before `initialize`).
    const std::shared_ptr<display::Sprite>& header() const { return mHeader; }
    const std::shared_ptr<display::Sprite>& gameHeader() const { return mGameHeader; }
    const std::shared_ptr<S_UIButton>& hintsBtn() const { return mHintsBtn; }
    const display::TextFieldPtr& hintsText() const { return mHintsText; }
    const std::shared_ptr<S_UIButton>& helpBtn() const { return mHelpBtn; }
    const std::shared_ptr<S_UIButton>& settingsBtn() const { return mSettingsBtn; }
    const std::shared_ptr<S_UIButton>& resumeBtn() const { return mResumeBtn; }
    const std::shared_ptr<S_UIButton>& gameMenuBtn() const { return mGameMenuBtn; }
    const std::shared_ptr<S_UIButton>& gameHintsBtn() const { return mGameHintsBtn; }
    const display::TextFieldPtr& gameHintsText() const { return mGameHintsText; }
    const std::shared_ptr<display::Sprite>& timerBg() const { return mTimerBg; }
    const display::TextFieldPtr& timerText() const { return mTimerText; }
    const std::shared_ptr<display::Quad>& opaqueBackground() const { return mOpaqueBackground; }
    const std::shared_ptr<display::Quad>& loadingBackground() const { return mLoadingBackground; }
    const display::TextFieldPtr& loadingText() const { return mLoadingText; }

    // The header buttons' actions (what a tap on each does).
    /// The game header's hint button.
    void gameHintsClickHandler();
    /// The menu header's hint icon.
    void hintsClickHandler();
    /// The menu header's Resume button.
    void resumeClickHandler();
    /// The game header's back arrow.
    void gameMenuClickHandler();

    /// Releases the parts, the listeners and the slides.
    void dispose() override;

private:
    // One header and its slide.
    struct Slide {
        std::shared_ptr<display::Sprite> header;
        animation::TweenPtr tween;
        std::shared_ptr<animation::DelayedCall> pendingStart;
        std::string easeIn;
        display::Point onscreen;
        display::Point offscreen;
    };

    void buildMenuHeader();
    void buildGameHeader();
    void buildLoadingCover();
    void slideIn(Slide& slide);
    void slideOut(Slide& slide);
    void stopSlide(Slide& slide);
    void setHeaderButtonsEnabled(const Slide& slide, bool enabled);
    void refreshTimerText();
    void refreshHintCounters();
    void enterFrameHandler(double passedSeconds);
    bool isTransitioning() const;
    bool isMenuPanelMoving() const;
    LevelScreen* currentLevel() const;
    void closeOpenPanels(bool writeSettings);

protected:
    /// The scene stack the display navigates.
    SceneManager* mSceneManager;

private:
    int mStyle = MODE_NULL;
    std::shared_ptr<display::Quad> mOpaqueBackground;
    int mDarkenCount = 0;
    std::shared_ptr<display::Quad> mLoadingBackground;
    display::TextFieldPtr mLoadingText;
    int mLoadingCount = 0;
    std::shared_ptr<display::Sprite> mHeader;
    std::shared_ptr<display::Sprite> mGameHeader;
    std::shared_ptr<S_UIButton> mHintsBtn;
    display::TextFieldPtr mHintsText;
    std::shared_ptr<S_UIButton> mHelpBtn;
    std::shared_ptr<S_UIButton> mSettingsBtn;
    std::shared_ptr<S_UIButton> mResumeBtn;
    std::shared_ptr<S_UIButton> mGameMenuBtn;
    std::shared_ptr<S_UIButton> mGameHintsBtn;
    display::TextFieldPtr mGameHintsText;
    double mOffsetDuration = 1.6;
    Slide mHeaderSlide;
    Slide mGameHeaderSlide;
    bool mTimerStopped = false;
    double mTimerValue = 0;
    std::shared_ptr<display::Sprite> mTimerBg;
    display::TextFieldPtr mTimerText;

    bool mInitialized = false;
    // Between the first dialog shown and the last one removed.
    bool mDialogActive = false;
    std::shared_ptr<Panels> mPanels;
    SceneFactories mFactories;
    animation::CancellationScope mScope;
};
