/*
 * Shows the menu header and the game header over the scenes, with the level timer, the hint
 * counters, a darkening cover and a loading cover, and turns header taps and the back key into
 * scene changes. Everything is built once and stays hidden until a menu or game scene is loaded,
 * which picks the mode and slides the matching header in. Navigation runs the other way: headers
 * slide out, the scene manager gets the new scene and the background colour follows. Each header
 * keeps its running slide in its own record, and a new slide stops the old one first. An open
 * dialog locks the headers, and whichever ends last, slide or dialog, unlocks them.
 */
#include "UI/GameUI.h"

#include "API/Config.h"
#include "Pictures.h"
#include "PlayerRecord.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/DisplayTween.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Image.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float HEADER_ONSCREEN_X = 0;
constexpr float HEADER_ONSCREEN_Y = 0;
constexpr float HEADER_OFFSCREEN_X = 0;
// The menu header waits 98 units above its onscreen place; initialize puts it there and slideOut
// returns it there.
constexpr float HEADER_OFFSCREEN_Y = -98;
constexpr float GAME_HEADER_ONSCREEN_X = 0;
constexpr float GAME_HEADER_ONSCREEN_Y = 0;
constexpr float GAME_HEADER_OFFSCREEN_X = 0;
constexpr float GAME_HEADER_OFFSCREEN_Y = -98;
// The pause before a header starts to slide out, also taken off the duration given to hideMenu.
constexpr double DURATION_DELAY = 0.1;

// Covers: black at 70 %.
constexpr std::uint32_t COVER_COLOR = 0x000000;
constexpr float COVER_ALPHA = 0.7f;

constexpr const char* FONT = "Quicksand";
constexpr const char* UI_ATLAS = Pictures::UI_ATLAS;
constexpr const char* GAME_ATLAS = Pictures::GAME_ATLAS;
// The timer shows whole seconds up to this, then TIMER_OVERFLOW_TEXT.
constexpr double TIMER_MAX_SHOWN = 999;
constexpr const char* TIMER_OVERFLOW_TEXT = "999+";

constexpr double HINT_SOUND_VOLUME = 0.55;
constexpr double SLIDE_SOUND_VOLUME = 0.25;
// Screen changes from the headers: the scenes slide for this long, the background follows.
constexpr double SCENE_SLIDE_DURATION = 1.6;
constexpr double HIDE_MENU_HALF_DURATION = 0.8;

display::TexturePtr picture(const char* atlasName, const std::string& name)
{
    return Pictures::require(atlasName, name);
}

std::shared_ptr<S_UIButton> button(const char* atlasName, const std::string& up, const std::string& down = {})
{
    // With an empty `down` name the pressed state stays unset in the arguments.
    S_UIButton::StateArgs states;
    if (!down.empty())
        states.down = picture(atlasName, down);
    return std::make_shared<S_UIButton>(picture(atlasName, up), states);
}

// A hint counter over a hint icon: the icon's box less 40 on the left and 10 at the bottom.
display::TextFieldPtr hintCounter(const S_UIButton& icon)
{
    auto text = std::make_shared<display::TextField>(icon.width() - 40, icon.height() - 10,
                                                     std::to_string(TalvoroGame::hints()), FONT, 40, 0x000000, false);
    text->setPosition(icon.x() + 40, icon.y());
    text->setHAlign(display::HAlign::Center);
    text->setVAlign(display::VAlign::Center);
    // The counter lies over its icon, so it must let touches through for the button below to get
    // them.
    text->setTouchable(false);
    return text;
}

std::shared_ptr<display::Quad> stageCover()
{
    auto quad = std::make_shared<display::Quad>(static_cast<float>(TalvoroGame::stageWidth()),
                                                static_cast<float>(TalvoroGame::stageHeight()), COVER_COLOR);
    quad->setAlpha(COVER_ALPHA);
    return quad;
}

void playEffect(const std::string& id, double volume)
{
    // Without a sound manager the effect is skipped silently.
    if (SoundManager* sfx = TalvoroGame::sfxManager())
        sfx->playSound(id, volume);
}

// The background, while the game runs.
BackgroundControl* rootObject(const GameUI&) { return TalvoroGame::backgroundControl(); }

} // namespace

// The scene manager may be null; the navigation methods test it before each use.
GameUI::GameUI(SceneManager* sceneManager) : mSceneManager(sceneManager)
{
    mHeaderSlide.easeIn = "easeOutBounce";
    mHeaderSlide.onscreen = {HEADER_ONSCREEN_X, HEADER_ONSCREEN_Y};
    mHeaderSlide.offscreen = {HEADER_OFFSCREEN_X, HEADER_OFFSCREEN_Y};
    mGameHeaderSlide.easeIn = "easeInOutBounce";
    mGameHeaderSlide.onscreen = {GAME_HEADER_ONSCREEN_X, GAME_HEADER_ONSCREEN_Y};
    mGameHeaderSlide.offscreen = {GAME_HEADER_OFFSCREEN_X, GAME_HEADER_OFFSCREEN_Y};
}

GameUI::~GameUI() = default;

// --- Building ----------------------------------------------------------------------------------

void GameUI::initialize()
{
    if (mInitialized)
        return;
    mInitialized = true;

    // Added as the first child, so the headers that follow are drawn above it and stay bright
    // while the scene behind is darkened.
    mOpaqueBackground = stageCover();
    mOpaqueBackground->setVisible(false);
    addChild(mOpaqueBackground);

    // The menu header's sprite has to exist before buildMenuHeader, which only fills it, whereas
    // buildGameHeader makes its own. The panel picture goes in first to lie behind the buttons.
    mHeader = std::make_shared<display::Sprite>();
    mHeader->setVisible(false);
    mHeader->setPosition(mHeaderSlide.offscreen.x, mHeaderSlide.offscreen.y);
    mHeader->addChild(std::make_shared<display::Image>(picture(UI_ATLAS, "HeaderPanel")));

    buildGameHeader();
    buildMenuHeader();
    addChild(mHeader);
    addChild(mGameHeader);
    // Until the slides get their headers here, slideIn and slideOut return early on the null
    // pointer.
    mHeaderSlide.header = mHeader;
    mGameHeaderSlide.header = mGameHeader;

    if (mPanels)
        mPanels->build(*this);

    // The cast relies on ENTER_FRAME being dispatched with an EnterFrameEvent. The time that has
    // passed drives the level timer.
    addEventListener(display::Event::ENTER_FRAME, [this](display::Event& event) {
        enterFrameHandler(static_cast<display::EnterFrameEvent&>(event).passedTime());
    });
    addEventListener(HINTS_UPDATED_EVENT, [this](display::Event&) { refreshHintCounters(); });

    // The cover is only created here; enableLoadingBackground adds it to the display when it is
    // wanted.
    buildLoadingCover();
    // The whole display stays hidden until loadMenuScene or loadGameScene shows it.
    setVisible(false);
}

void GameUI::buildGameHeader()
{
    mGameHeader = std::make_shared<display::Sprite>();
    mGameHeader->setVisible(false);
    mGameHeader->setPosition(mGameHeaderSlide.offscreen.x, mGameHeaderSlide.offscreen.y);
    const float stageWidth = static_cast<float>(TalvoroGame::stageWidth());

    mGameMenuBtn = button(GAME_ATLAS, "MenuBackArrow");
    mGameMenuBtn->setPosition(6, 6);
    mGameMenuBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { gameMenuClickHandler(); });
    mGameHeader->addChild(mGameMenuBtn);

    auto timerPicture = std::make_shared<display::Image>(picture(GAME_ATLAS, "timer"));
    mTimerBg = std::make_shared<display::Sprite>();
    mTimerBg->addChild(timerPicture);
    // Centred on the stage: with a stage 640 wide and a picture 100 wide, x is 320 - 50 = 270.
    mTimerBg->setPosition(stageWidth / 2 - timerPicture->width() / 2, 10);
    mTimerBg->setTouchable(false);
    mTimerText = std::make_shared<display::TextField>(72, 80, "0", FONT, 32, 0x000000, true);
    // The position is relative to mTimerBg, so the digits move along with the timer picture.
    mTimerText->setPosition(timerPicture->width() / 2 - 4, -7);
    mTimerText->setAutoScale(true);
    mTimerText->setHAlign(display::HAlign::Center);
    mTimerText->setVAlign(display::VAlign::Center);
    mTimerText->setTouchable(false);
    mTimerBg->addChild(mTimerText);
    mGameHeader->addChild(mTimerBg);

    mGameHintsBtn = button(GAME_ATLAS, "MenuHintIcon");
    // Keeps 6 units free at the right edge: on a stage 640 wide, an icon 90 wide starts at 544 and
    // ends at 634.
    mGameHintsBtn->setPosition(stageWidth - mGameHintsBtn->width() - 6, 10);
    mGameHintsBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { gameHintsClickHandler(); });
    mGameHeader->addChild(mGameHintsBtn);
    // The icon has to be placed before this call, because hintCounter copies its position and size
    // once and does not follow later moves.
    mGameHintsText = hintCounter(*mGameHintsBtn);
    mGameHeader->addChild(mGameHintsText);
}

void GameUI::buildMenuHeader()
{
    mHintsBtn = button(UI_ATLAS, "MenuHintIcon");
    mHintsBtn->setPosition(1, 14);
    mHintsBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { hintsClickHandler(); });
    mHeader->addChild(mHintsBtn);
    mHintsText = hintCounter(*mHintsBtn);
    mHeader->addChild(mHintsText);

    mHelpBtn = button(UI_ATLAS, "MenuHelpBtn", "MenuHelpBtnSelected");
    // Each button in this row starts at the right edge of the one before, so a wider picture or a
    // new order moves all that follow. A hint icon 100 wide at x 1 puts this button at 101.
    mHelpBtn->setPosition(mHintsBtn->x() + mHintsBtn->width(), 14);
    mHelpBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) {
        // The panels are looked up at the tap and not when the button is built, so a null mPanels
        // just makes the tap do nothing.
        if (mPanels)
            mPanels->helpClickHandler();
    });
    mHeader->addChild(mHelpBtn);

    mSettingsBtn = button(UI_ATLAS, "MenuSettingsBtn", "MenuSettingsBtnSelected");
    mSettingsBtn->setPosition(mHelpBtn->x() + mHelpBtn->width(), 14);
    mSettingsBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) {
        if (mPanels)
            mPanels->settingsClickHandler();
    });
    mHeader->addChild(mSettingsBtn);

    mResumeBtn = button(UI_ATLAS, "MenuResumeBtn", "MenuResumeBtnSelected");
    mResumeBtn->setPosition(mSettingsBtn->x() + mSettingsBtn->width(), 14);
    mResumeBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { resumeClickHandler(); });
    mHeader->addChild(mResumeBtn);
}

void GameUI::buildLoadingCover()
{
    const float stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const float stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    mLoadingBackground = stageCover();
    mLoadingText = std::make_shared<display::TextField>(stageWidth - 80, 80, LOADING_TEXT, FONT, 72, 0xFFFFFF, true);
    mLoadingText->setAutoScale(true);
    mLoadingText->setHAlign(display::HAlign::Center);
    mLoadingText->setVAlign(display::VAlign::Center);
    // Centres the 80-high box: on a 640 x 960 stage the text is 560 wide and stands at (40, 440).
    mLoadingText->setPosition(stageWidth / 2 - mLoadingText->boxWidth() / 2, stageHeight / 2 - 40);
    mLoadingText->setTouchable(false);
}

// --- Modes and slides --------------------------------------------------------------------------

void GameUI::loadMenuScene()
{
    // A second call in the same mode leaves the timer and the header alone.
    if (mStyle == MENU_MODE)
        return;
    mStyle = MENU_MODE;
    resetTimer(0);
    stopTimer();
    setVisible(true);
    // The slide takes mOffsetDuration, which the latest hideMenu has set, so the header comes in
    // at the pace the last one left.
    slideIn(mHeaderSlide);
}

void GameUI::loadGameScene()
{
    if (mStyle == GAME_MODE)
        return;
    mStyle = GAME_MODE;
    resetTimer(0);
    // The timer runs from here, although enterFrameHandler counts only while the game header is
    // visible.
    resumeTimer();
    setVisible(true);
    slideIn(mGameHeaderSlide);
}

void GameUI::hideMenu(double halfDuration, int /*finishedStyle*/, bool hideHeader, bool hideGameHeader)
{
    // The pause before the slide is part of the half duration: 0.8 s becomes 0.1 s of waiting and
    // 0.7 s of sliding. Anything below 0.1 s gives a slide of length 0, not a negative one.
    mOffsetDuration = std::max(halfDuration - DURATION_DELAY, 0.0);
    if (hideHeader)
        slideOut(mHeaderSlide);
    if (hideGameHeader)
        slideOut(mGameHeaderSlide);
}

// Halts the header where it is, whether it is waiting to start or already moving. Visibility,
// flattening and buttons are left as they are, so the caller has to set them for what comes next.
void GameUI::stopSlide(Slide& slide)
{
    if (slide.pendingStart) {
        slide.pendingStart->cancel();
        display::DisplayHost::sharedJuggler().remove(slide.pendingStart.get());
        slide.pendingStart.reset();
    }
    if (slide.tween) {
        slide.tween->cancel();
        display::DisplayHost::sharedJuggler().remove(slide.tween.get());
        slide.tween.reset();
    }
}

void GameUI::setHeaderButtonsEnabled(const Slide& slide, bool enabled)
{
    // Needs headers that are already built, because the buttons are used without a null check; the
    // callers make sure by testing the header first.
    if (slide.header == mHeader) {
        for (const auto& btn : {mHintsBtn, mHelpBtn, mSettingsBtn, mResumeBtn})
            btn->setIsEnabled(enabled);
    } else {
        for (const auto& btn : {mGameMenuBtn, mGameHintsBtn})
            btn->setIsEnabled(enabled);
    }
}

void GameUI::slideIn(Slide& slide)
{
    // Only a hidden header slides in; one that is sliding out goes on and ends hidden.
    if (!slide.header || slide.header->visible())
        return;
    stopSlide(slide);
    slide.header->setVisible(true);
    // The header moves as one flattened batch, and its buttons stay disabled until it has arrived.
    slide.header->flatten();
    setHeaderButtonsEnabled(slide, false);
    // The callbacks keep a pointer to the slide record, which is a member of this object. Adding
    // the tween to mScope lets dispose cancel it while both still exist.
    Slide* target = &slide;
    slide.tween = mScope.add(display::DisplayHost::sharedJuggler().tween(slide.header, mOffsetDuration, slide.easeIn));
    // Headers move on y only; x stays where it is.
    display::DisplayTween::animate(*slide.tween, *slide.header, "y", slide.onscreen.y);
    slide.tween->onComplete([this, target] {
        // Has to come before the dialog check: dialogDeactivating skips a header whose tween is
        // set, so a finished tween left here would keep the header locked after the dialog closes.
        target->tween.reset();
        // A header that arrives under a dialog stays cached and untouchable until it closes.
        if (mDialogActive)
            return;
        target->header->unflatten();
        setHeaderButtonsEnabled(*target, true);
    });
}

void GameUI::slideOut(Slide& slide)
{
    if (!slide.header || !slide.header->visible())
        return;
    // A header still on its way in is stopped and leaves from the place it has reached. A repeated
    // slideOut starts the pause again.
    stopSlide(slide);
    slide.header->flatten();
    setHeaderButtonsEnabled(slide, false);
    Slide* target = &slide;
    slide.pendingStart = mScope.add(display::DisplayHost::sharedJuggler().delayCall(
        [this, target] {
            // One handle is dropped and the other set within the same callback, so a header on its
            // way out always has one of them and dialogDeactivating sees that it is still sliding.
            target->pendingStart.reset();
            // The duration is read when the pause is over, so a hideMenu call made during the
            // pause still affects this slide.
            target->tween =
                mScope.add(display::DisplayHost::sharedJuggler().tween(target->header, mOffsetDuration, "easeOut"));
            display::DisplayTween::animate(*target->tween, *target->header, "y", target->offscreen.y);
            target->tween->onComplete([this, target] {
                target->tween.reset();
                // Hiding the header lets slideIn accept it again. No dialog check is needed as it
                // is in slideIn, since a hidden header cannot be tapped and slideIn disables the
                // buttons anew.
                target->header->setVisible(false);
                target->header->unflatten();
                setHeaderButtonsEnabled(*target, true);
            });
        },
        DURATION_DELAY));
}

void GameUI::dialogActivating()
{
    // The flag also reaches a header that is hidden now and slides in later: the end of its slide
    // reads it and leaves the header locked.
    mDialogActive = true;
    for (Slide* slide : {&mHeaderSlide, &mGameHeaderSlide}) {
        if (!slide->header || !slide->header->visible())
            continue;
        slide->header->flatten();
        setHeaderButtonsEnabled(*slide, false);
    }
}

void GameUI::dialogDeactivating()
{
    // Cleared before the loop so that a header skipped below is unlocked by the end of its own
    // slide.
    mDialogActive = false;
    for (Slide* slide : {&mHeaderSlide, &mGameHeaderSlide}) {
        // A header still sliding stays cached and untouchable; the end of its slide frees it.
        if (!slide->header || !slide->header->visible() || slide->tween || slide->pendingStart)
            continue;
        slide->header->unflatten();
        setHeaderButtonsEnabled(*slide, true);
    }
}

// --- Covers ------------------------------------------------------------------------------------

void GameUI::enableOpaqueBackground()
{
    // Requests are counted, so nested users can share one cover: two enables give a count of 2,
    // the first disable leaves it dark at 1 and the second hides it at 0.
    if (++mDarkenCount == 1 && mOpaqueBackground)
        mOpaqueBackground->setVisible(true);
}

void GameUI::disableOpaqueBackground()
{
    // A disable without an enable is held at 0. Left at -1, the next enable would only reach 0 and
    // the cover would not appear.
    if (--mDarkenCount <= 0) {
        mDarkenCount = 0;
        if (mOpaqueBackground)
            mOpaqueBackground->setVisible(false);
    }
}

void GameUI::enableLoadingBackground()
{
    // Counted like the dark cover, but joined to the display only while needed. Being added last,
    // it is drawn above the children already there, with the text above the cover.
    if (++mLoadingCount == 1 && mLoadingBackground) {
        addChild(mLoadingBackground);
        addChild(mLoadingText);
    }
}

void GameUI::disableLoadingBackground()
{
    if (--mLoadingCount <= 0) {
        mLoadingCount = 0;
        if (mLoadingBackground) {
            // The members keep both objects alive after removal, so the next enable can add them
            // again.
            removeChild(mLoadingText);
            removeChild(mLoadingBackground);
        }
    }
}

// --- Timer and counters ------------------------------------------------------------------------

void GameUI::resetTimer(double value)
{
    mTimerValue = value;
    refreshTimerText();
}

void GameUI::refreshTimerText()
{
    // Before initialize there is no text field; the value set by resetTimer is kept all the same.
    if (!mTimerText)
        return;
    // Rounded down before the comparison, so 59.98 shows \"59\", 999.5 still shows \"999\" and
    // 1000 is the first value to show \"999+\".
    const double whole = std::floor(mTimerValue);
    const std::string wanted =
        whole <= TIMER_MAX_SHOWN ? std::to_string(static_cast<long long>(whole)) : TIMER_OVERFLOW_TEXT;
    // Called on every counted frame, but the digits change about once a second, so the text is set
    // only when it differs.
    if (mTimerText->text() != wanted)
        mTimerText->setText(wanted);
}

void GameUI::enterFrameHandler(double passedSeconds)
{
    // Time counts while the game header is visible, which includes its slides in and out, unless
    // the timer has been stopped.
    if (mGameHeader && mGameHeader->visible() && !mTimerStopped) {
        mTimerValue += passedSeconds;
        refreshTimerText();
    }
}

void GameUI::refreshHintCounters()
{
    // Nothing is lost by returning before the counters exist, since hintCounter reads the present
    // number when it builds them.
    if (!mHintsText || !mGameHintsText)
        return;
    const std::string hints = std::to_string(TalvoroGame::hints());
    mHintsText->setText(hints);
    mGameHintsText->setText(hints);
}

// --- Derived values ----------------------------------------------------------------------------

bool GameUI::panelsOpen() const { return mPanels && (mPanels->helpShown() || mPanels->settingsShown()); }

// Measured in the header's own coordinates, so the result does not depend on how far the header
// has slid; 0 before initialize.
float GameUI::headerHeight() const { return mHeader ? mHeader->getBounds(mHeader.get()).height : 0; }

// The lower edge of the back button inside the header: at y 6 and with a height of 70 it gives 76.
// It is 0 before initialize.
float GameUI::gamesHeaderHeight() const { return mGameMenuBtn ? mGameMenuBtn->y() + mGameMenuBtn->height() : 0; }

// --- Header buttons and navigation -------------------------------------------------------------

bool GameUI::isTransitioning() const { return mSceneManager && mSceneManager->isTransitioning(); }

bool GameUI::isMenuPanelMoving() const
{
    const ScenePtr scene = mSceneManager ? mSceneManager->currentScene() : nullptr;
    // The cast gives null for no scene and for a scene that is not a MenuScreen, and both count as
    // not moving.
    const auto* menu = dynamic_cast<const MenuScreen*>(scene.get());
    return menu && menu->isPanelMoving();
}

void GameUI::saveLevelProgress()
{
    if (LevelScreen* level = currentLevel()) {
        // The pending win is settled first, so the progress saved is the one after it.
        level->settlePendingWin();
        level->saveProgress();
    }
}

// The registry's accessor of the display as the root uses it: defined here, where the display's
// class is complete, so the root's own file needs only the interface.
HeadsUpDisplay* TalvoroGame::hud() { return ui(); }

GameUI::LevelScreen* GameUI::currentLevel() const
{
    const ScenePtr scene = mSceneManager ? mSceneManager->currentScene() : nullptr;
    // The local pointer to the scene ends with this call, so the result lasts only as long as
    // another owner holds the scene. Use it at once and do not store it.
    return dynamic_cast<LevelScreen*>(scene.get());
}

void GameUI::closeOpenPanels(bool writeSettings)
{
    if (!mPanels)
        return;
    // The two panels are checked separately, so both get closed if both are shown. The save is
    // requested before the settings panel closes.
    if (mPanels->settingsShown()) {
        if (writeSettings)
            TalvoroGame::requestSave();
        mPanels->closeSettings();
    }
    if (mPanels->helpShown())
        mPanels->closeHelp();
}

void GameUI::gameHintsClickHandler()
{
    if (isTransitioning())
        return;
    LevelScreen* level = currentLevel();
    // Checked before the number of hints, so a player with none left can still leave hint mode.
    if (level && level->hintMode()) {
        playEffect("hint_sound", HINT_SOUND_VOLUME);
        level->toggleHintMode();
        return;
    }
    // With no hints left the tap only plays the sound, and hint mode is not entered.
    if (TalvoroGame::hints() <= 0) {
        playEffect("hint_sound", HINT_SOUND_VOLUME);
        return;
    }
    if (level) {
        playEffect("hint_sound", HINT_SOUND_VOLUME);
        level->toggleHintMode();
    }
}

void GameUI::hintsClickHandler()
{
    // Taps are ignored while scenes change or the menu's panel moves; otherwise the tap just
    // closes any open panel, requesting a save if that is the settings panel.
    if (isTransitioning() || isMenuPanelMoving())
        return;
    playEffect("hint_sound", HINT_SOUND_VOLUME);
    closeOpenPanels(true);
}

void GameUI::resumeClickHandler()
{
    if (isTransitioning() || isMenuPanelMoving())
        return;
    playEffect("slide_right", SLIDE_SOUND_VOLUME);
    closeOpenPanels(false);

    const nlohmann::json* record = TalvoroGame::userData();
    // The order of the tests matters: reading a missing key from a const json object is undefined,
    // and get<std::string> throws on a value that is not a string. The sound and the closing of
    // panels have happened by now, even if there is nothing to resume.
    if (!record || !record->contains(PlayerRecord::LAST_LEVEL) || !(*record)[PlayerRecord::LAST_LEVEL].is_string())
        return;
    const std::optional<PlayerRecord::LevelKey> key =
        PlayerRecord::parseLevelKey((*record)[PlayerRecord::LAST_LEVEL].get<std::string>());
    // The sign is tested before the cast, which would turn -1 into a huge index. The trace line is
    // written when startLevel refuses, for instance for an unknown set.
    if (key && key->index >= 0 && !startLevel(key->setId, static_cast<unsigned>(key->index), {false, true}))
        runtime::Trace::line("Resume: no level screen to build");
}

bool GameUI::startLevel(const std::string& setID, unsigned index, const LevelStart& how)
{
    const SetRecord* set = Config::setData(setID);
    // Valid indices run from 0 to size - 1, so a set of 12 levels takes 0 to 11. All tests come
    // before the factory is called, so no scene is built in vain.
    if (!set || index >= set->levels.size() || !mFactories.gameScene || !mSceneManager)
        return false;
    slideToLevel(mFactories.gameScene(setID, index, *set), setID, index, how);
    return true;
}

void GameUI::slideToLevel(const ScenePtr& level, const std::string& setID, unsigned index, const LevelStart& how)
{
    const SetRecord* set = Config::setData(setID);
    if (!set || !level || !mSceneManager)
        return;
    // The menu header is always sent out, but the game header stays when the player comes straight
    // from another level.
    hideMenu(HIDE_MENU_HALF_DURATION, GAME_MODE, true, !how.fromLevel);
    mSceneManager->transitionToScene(level, true, std::make_shared<SceneSlideTransition>("x", SCENE_SLIDE_DURATION));
    if (BackgroundControl* root = rootObject(*this)) {
        // Loading has to come before the animation, because it stops colour changes and tints the
        // new tiles at progress 0.
        if (how.loadBackground)
            root->loadBackgroundSet(set->backgroundSet);
        // The colour follows the place in the set: index 3 of 12 gives 0.25, and the last level,
        // index 11, gives about 0.92, just short of the end colour.
        root->animateToBackgroundColor(static_cast<double>(index) / static_cast<double>(set->levels.size()),
                                       SCENE_SLIDE_DURATION);
    }
}

void GameUI::gameMenuClickHandler()
{
    if (isTransitioning())
        return;
    TalvoroGame::logOneShotEvent("onboard_exit_menu");
    // Without a level on screen the menu gets no set and page -1; otherwise it gets the set and
    // the page of the level being left.
    std::optional<std::string> toSet;
    int toPage = -1;
    if (LevelScreen* level = currentLevel()) {
        toSet = level->setID();
        toPage = PlayerRecord::pageOf(static_cast<int>(level->levelIndex()));
    }
    slideLeftToMainMenu(toSet, toPage);
}

void GameUI::slideLeftToMainMenu(const std::optional<std::string>& toSet, int toPage)
{
    // Saved while the level is still the current scene, before the transition below replaces it.
    if (LevelScreen* level = currentLevel())
        level->saveProgress();
    playEffect("slide_left", SLIDE_SOUND_VOLUME);
    hideMenu(HIDE_MENU_HALF_DURATION, MENU_MODE);
    if (mFactories.menuScene && mSceneManager) {
        mSceneManager->transitionToScene(mFactories.menuScene(toSet, toPage), true,
                                         std::make_shared<SceneSlideTransition>("x", SCENE_SLIDE_DURATION, true));
    } else {
        runtime::Trace::line("Back to the menu: no main menu to build");
    }
    // Runs the tint back to the start colour of the background already shown; no other picture is
    // loaded. This happens even if no menu could be built.
    if (BackgroundControl* root = rootObject(*this))
        root->animateToBackgroundColor(0, SCENE_SLIDE_DURATION);
}

// Returns false when the key has been used up here and true when there is no scene or the scene
// answers with the exit action.
bool GameUI::backButtonHandler()
{
    if (panelsOpen()) {
        // A panel takes the key before anything else, also before a dialog opened from it.
        if (mPanels->helpShown()) {
            // One press closes one panel, with help going before settings if both are shown.
            mPanels->closeHelp();
        } else {
            TalvoroGame::requestSave();
            mPanels->closeSettings();
        }
        return false;
    }
    const ScenePtr scene = mSceneManager ? mSceneManager->currentScene() : nullptr;
    if (!scene)
        return true;
    switch (scene->backButtonHandler()) {
    case Scene::BACK_ACTION_EXTERNAL:
        // The external action leads to the menu only from a level. Elsewhere the key is used up
        // without effect, as it is during a transition, which gameMenuClickHandler ignores.
        if (currentLevel())
            gameMenuClickHandler();
        return false;
    case Scene::BACK_ACTION_EXIT:
        return true;
    default:
        return false;
    }
}

void GameUI::setGoogleGamesLoginButtonState()
{
    if (mPanels)
        mPanels->setGoogleGamesLoginButtonState();
}

// --- Release -----------------------------------------------------------------------------------

void GameUI::dispose()
{
    // Slides and the remaining scoped calls are stopped before anything is disposed, because their
    // callbacks use the headers and this object.
    stopSlide(mHeaderSlide);
    stopSlide(mGameHeaderSlide);
    mScope.cancelAll();
    // The loading cover is not a child while it is down.
    if (mLoadingBackground && !mLoadingBackground->parent())
        mLoadingBackground->dispose();
    // While the cover is up, the text is a child and is left to the base class's dispose below.
    if (mLoadingText && !mLoadingText->parent())
        mLoadingText->dispose();
    display::Sprite::dispose();
}
