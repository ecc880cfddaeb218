/*
 * Builds the help and settings panels once, hangs them on the heads-up display and carries out
 * what their switches and buttons do. A header tap closes the other panel first, then toggles its
 * own; opening raises the display's counted darkening cover and closing lowers it, so each opening
 * must be matched by one closing. The help pages are made afresh at each opening and discarded at
 * closing, while the pager that holds them stays. Switches store their option and, for sound and
 * music, mute the matching manager at once. Game-service answers and the clear-data reply arrive
 * through callbacks, which check `mAlive` before touching the object.
 */
#include "UI/HelpSettingsPanels.h"

#include "Dialogs/ConfirmDialog.h"
#include "Dialogs/CreditsDialog.h"
#include "Dialogs/DialogArt.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/ErrorDialog.h"
#include "Dialogs/TutorialDialog.h"
#include "Pictures.h"
#include "PlayerRecord.h"
#include "Scenes/SceneManager.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/LocalStorage.h"
#include "Utils/SoundManager.h"

#include "platform/display/Quad.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* UI_ATLAS = "UI_Layer";
constexpr const char* GAME_ATLAS = "Game_Layer";

// Both panels stand on the sets panel's picture, 1.03 wider; the help panel is 0.91 high, the
// settings panel 1.1 with the services row and 0.91 without.
constexpr float PANEL_SCALE_X = 1.03f;
constexpr float SHORT_PANEL_SCALE_Y = 0.91f;
constexpr float TALL_PANEL_SCALE_Y = 1.1f;

// The help pager: 600 x 616 at (0, 40), pages of 510 that are 498 wide.
constexpr float PAGER_WIDTH = 600;
constexpr float PAGER_HEIGHT = 616;
constexpr float PAGER_Y = 40;
constexpr float PAGE_STEP = 510;
// 12 less than `PAGE_STEP`, which leaves a gap between neighbours: the pages cover 0 to 498 and
// 510 to 1008.
constexpr float PAGE_WIDTH = 498;
// Counts the page dots only. The pages themselves are put together one by one in
// `buildHelpScroller`, so a third page needs a change in both places.
constexpr int HELP_PAGES = 2;
// Page dots: 23 wide with gaps of 20, 5 under the pager.
constexpr float DOT_WIDTH = 23;
constexpr float DOT_GAP = 20;
constexpr float DOTS_GAP_BELOW_PAGER = 5;

constexpr float LABEL_WIDTH = 400;
constexpr float LABEL_HEIGHT = 80;

display::TexturePtr uiPicture(const std::string& name) { return DialogArt::picture(name, UI_ATLAS); }

display::TextFieldPtr optionLabel(const std::string& text, float x, float y, float fontSize)
{
    auto label = std::make_shared<display::TextField>(LABEL_WIDTH, LABEL_HEIGHT, text, DialogArt::FONT, fontSize,
                                                      0xFFFFFF, true);
    label->setPosition(x, y);
    label->setHAlign(display::HAlign::Left);
    label->setVAlign(display::VAlign::Center);
    // The label's box is wider than the space beside the switch: from x 20 it reaches 420, while
    // the switches start at 325. Labels are added after their switch and so lie over it; a
    // touchable one would take its taps.
    label->setTouchable(false);
    return label;
}

// The panel picture and its pointer above the top edge, the pointer's centre at `arrowCentreX`.
void addPanelBackground(display::Sprite& panel, float scaleY, float arrowCentreX)
{
    // Must stay the panel's first child: the help panel measures itself and centres its page dots
    // by `getChildAt(0)`.
    auto background = std::make_shared<display::Image>(DialogArt::picture("bgSets", GAME_ATLAS));
    background->setScaleX(PANEL_SCALE_X);
    background->setScaleY(scaleY);
    panel.addChild(background);
    auto arrow = std::make_shared<display::Image>(uiPicture("arrow"));
    // The negative y puts the pointer above the panel's origin, with its lowest 3 units over the
    // picture. A pointer 40 high sits at -37, so the panel's full height is the background's plus
    // 37.
    arrow->setPosition(arrowCentreX - arrow->width() / 2, -arrow->height() + 3);
    panel.addChild(arrow);
}

float arrowHeight() { return uiPicture("arrow")->height(); }

// Hands the dialog to the manager, or destroys it when there is none, since nothing would then
// show it or close it.
void dispatchDialog(const DialogPtr& dialog, int layer)
{
    if (DialogManager* dialogs = TalvoroGame::dialogManager())
        dialogs->displayDialog(dialog, layer);
    else
        dialog->destroy();
}

} // namespace

// `services` may be null: the settings panel is then built without a services row, and each
// handler tests the pointer before using it.
HelpSettingsPanels::HelpSettingsPanels(std::shared_ptr<PanelServices> services, std::string contactPageUrl)
    : mServices(std::move(services)), mContactPageUrl(std::move(contactPageUrl))
{
}

HelpSettingsPanels::~HelpSettingsPanels() = default;

// --- Building ----------------------------------------------------------------------------------

void HelpSettingsPanels::build(GameUI& ui)
{
    // A second call would add another pair of panels to the display and lose hold of the first.
    if (mUi)
        return;
    mUi = &ui;
    buildHelpPanel();
    buildSettingsPanel();
}

void HelpSettingsPanels::buildHelpPanel()
{
    // The order below matters: the panel is sized and fitted while it holds only its background
    // and pointer, because the pager would otherwise count in its width and height.
    mHelpPanel = std::make_shared<display::Sprite>();
    addPanelBackground(*mHelpPanel, SHORT_PANEL_SCALE_Y, 190);
    const float arrow = arrowHeight();
    // Sizing scales the panel so that the background and the pointer take this size; what is
    // added later is scaled with them.
    const float backgroundHeight = mHelpPanel->getChildAt(0)->height();
    mHelpPanel->setWidth(mHelpPanel->getChildAt(0)->width());
    // The pointer overlaps the picture by 3, so the natural height is background + pointer - 3.
    // Asking for 7 less squeezes the panel by 4 units: with 600 and 40 it goes from 637 to 633, a
    // scale of about 0.994.
    mHelpPanel->setHeight(backgroundHeight + arrow - 7);
    // The panel's origin is the background's top, not the pointer's tip. With a pointer 40 high, y
    // is 123 and the tip lands near 123 - 37 = 86; the pointer's height cancels out, so another
    // picture keeps the tip there.
    mHelpPanel->setPosition(21, 90 + arrow - 7);
    mHelpPanel->setVisible(false);
    // Reads the y and the scales set above, so it has to follow them.
    fitHelpPanel(backgroundHeight);

    mHelpScroller = std::make_shared<S_UIScrollContainer>(nullptr, PAGER_WIDTH, PAGER_HEIGHT,
                                                          S_UIScrollContainer::Margins{15, 0, 15, 0});
    mHelpScroller->setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    mHelpScroller->setSnapToPages(true);
    // Has to equal the spacing at which `buildHelpScroller` places the pages, or snapping would
    // come to rest between two of them.
    mHelpScroller->setPageWidth(PAGE_STEP);
    mHelpScroller->setViewPortOffsetX(20);
    mHelpScroller->setPosition(0, PAGER_Y);
    // Each finished slide redraws the dots, so the lit one follows the page reached.
    mHelpScroller->setHorizontalAutoScrollTweenCompleteFunc([this] { helpScrollerSlideComplete(); });
    mHelpPanel->addChild(mHelpScroller);
    mUi->addChild(mHelpPanel);
}

void HelpSettingsPanels::fitHelpPanel(float backgroundHeight)
{
    // Fitted by the settings panel's rule: when the panel, its page dots included, would run
    // past the stage's bottom edge, it is scaled by (stage height - 10) / what it needs, and
    // centred across. The dots hang below the pager, inside the picture or below it.
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    const float dotHeight = uiPicture("paginationLight")->height();
    // A dot is placed half its height down in its row, so the row reaches 1.5 dot heights below
    // its top. With dots 24 high that is 40 + 616 + 5 + 36 = 697, which counts only when the
    // background is shorter.
    const float bottom = std::max(backgroundHeight, PAGER_Y + PAGER_HEIGHT + DOTS_GAP_BELOW_PAGER + 1.5f * dotHeight);
    const float need = mHelpPanel->y() + bottom * mHelpPanel->scaleY();
    // Without a known stage height there is nothing to fit to, and the factor below would come out
    // negative.
    if (stageHeight <= 0 || need <= stageHeight)
        return;
    // For a stage of 960 and a need of 1000 the factor is 950 / 1000 = 0.95. It multiplies the
    // scales already set, which keeps the small squeeze from the sizing.
    const float fit = (stageHeight - 10) / need;
    mHelpPanel->setScaleX(mHelpPanel->scaleX() * fit);
    mHelpPanel->setScaleY(mHelpPanel->scaleY() * fit);
    // Centred after scaling, because `width()` gives the scaled width.
    mHelpPanel->setX(stageWidth / 2 - mHelpPanel->width() / 2);
}

void HelpSettingsPanels::buildSettingsPanel()
{
    const std::string platform = mServices ? mServices->platform() : TalvoroGame::UNKNOWN;
    // The platform is compared first: without services it is `UNKNOWN`, so neither line goes on to
    // use the null pointer. One platform can match only one of the two, so the row holds either
    // the Game Center button or the Google ones.
    const bool gameCenter = platform == TalvoroGame::APPLE && mServices->gameCenterSupported();
    const bool googleGames = platform == TalvoroGame::ANDROID && mServices->googleGamesSupported();
    const bool servicesRow = gameCenter || googleGames;

    mSettingsPanel = std::make_shared<display::Sprite>();
    addPanelBackground(*mSettingsPanel, servicesRow ? TALL_PANEL_SCALE_Y : SHORT_PANEL_SCALE_Y, 360);
    const float arrow = arrowHeight();
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    // The space needed from the top of the stage: the header, the offset below it and the panel
    // with its pointer. A need of 1050 on a stage of 960 gives a scale of 950 / 1050, about 0.905.
    const float need = mSettingsPanel->height() + mUi->headerHeight() + arrow - 23;
    if (need > stageHeight)
        mSettingsPanel->setScale((stageHeight - 10) / need);
    // Follows the scaling, since the centring uses the scaled width. The switches and buttons come
    // later and inherit the scale, so their coordinates below are in unscaled panel units.
    mSettingsPanel->setPosition(stageWidth / 2 - mSettingsPanel->width() / 2, mUi->headerHeight() + arrow - 23);
    mSettingsPanel->setVisible(false);

    // The three option rows are 104 apart: 40, 144 and 248.
    mSettingsSoundFXBtn = addSwitch(SOUND_OPTION, 325, 40, &HelpSettingsPanels::soundFXChangeHandler);
    mSoundEffectsText = optionLabel("Sound Effects", 20, 35, 48);
    mSettingsPanel->addChild(mSoundEffectsText);
    mSettingsMusicBtn = addSwitch(MUSIC_OPTION, 325, 144, &HelpSettingsPanels::musicChangeHandler);
    mMusicText = optionLabel("Music", 20, 145, 54);
    mSettingsPanel->addChild(mMusicText);
    mSettingsShakeBtn = addSwitch(SHAKE_OPTION, 325, 248, &HelpSettingsPanels::shakeChangeHandler);
    mShakeText = optionLabel("Shake Clear", 20, 249, 48);
    mSettingsPanel->addChild(mShakeText);

    if (gameCenter)
        mGameCenterBtn = addButton("GameCenterConnectBtn", 100, 360, &HelpSettingsPanels::gameCenterClickHandler);
    // On other platforms these pointers stay null, which `setLoginPictures` tests before it
    // changes a picture.
    if (googleGames) {
        mGoogleLoginBtn = addButton("GplusSignOutBtn", 25, 350, &HelpSettingsPanels::googleLoginClickHandler);
        mGoogleAchievementBtn =
            addButton("GoogleAchievementBtn", 350, 350, &HelpSettingsPanels::googleAchievementClickHandler);
        mGoogleLeaderboardBtn =
            addButton("GoogleLeaderboardsBtn", 465, 350, &HelpSettingsPanels::googleLeaderboardsClickHandler);
    }
    // Without the services row the lower buttons move up to suit the shorter picture: 590 becomes
    // 480 and 700 becomes 590.
    const float shift = servicesRow ? 0 : -110;
    mClearDataBtn = addButton("SettingsClearDataBtn", 22, 590 + shift, &HelpSettingsPanels::clearDataClickHandler);
    mCreditsBtn = addButton("SettingsCreditsBtn", 24, 700 + shift, &HelpSettingsPanels::creditsClickHandler);
    mContactUsBtn = addButton("SettingsContactUsBtn", 290, 700 + shift, &HelpSettingsPanels::contactUsClickHandler);
    mUi->addChild(mSettingsPanel);
}

// Makes an on/off switch that starts from the stored option, or from `true` while the storage is
// not loaded. The handler is a member function, called after each change and left to read the new
// state from the button itself.
std::shared_ptr<S_UIButton> HelpSettingsPanels::addSwitch(const std::string& option, float x, float y,
                                                          void (HelpSettingsPanels::*handler)())
{
    S_UIButton::StateArgs states;
    states.on = uiPicture("OnOffBtnOn");
    states.off = uiPicture("OnOffBtnOff");
    auto toggle = std::make_shared<S_UIButton>(uiPicture("OnOffBtnOn"), states);
    toggle->setPosition(x, y);
    // Selection first, then the toggle, then the listener: building runs no handler.
    toggle->setIsSelected(PlayerRecord::optionIsOn(LocalStorage::isLoaded() ? LocalStorage::getItem(option, true)
                                                                            : nlohmann::json(true)));
    toggle->setIsToggle(true);
    // Captures `this` without an `mAlive` check, relying on the panels living as long as the
    // display that shows the switch.
    toggle->addEventListener(display::Event::CHANGE, [this, handler](display::Event&) { (this->*handler)(); });
    mSettingsPanel->addChild(toggle);
    return toggle;
}

// The pressed picture is found by name: "SettingsCreditsBtn" needs a "SettingsCreditsBtnSelected"
// in the same atlas. `setLoginPictures` relies on the same naming.
std::shared_ptr<S_UIButton> HelpSettingsPanels::addButton(const std::string& picture, float x, float y,
                                                          void (HelpSettingsPanels::*handler)())
{
    S_UIButton::StateArgs states;
    states.down = uiPicture(picture + "Selected");
    auto btn = std::make_shared<S_UIButton>(uiPicture(picture), states);
    btn->setPosition(x, y);
    btn->addEventListener(display::Event::TRIGGERED, [this, handler](display::Event&) { (this->*handler)(); });
    mSettingsPanel->addChild(btn);
    return btn;
}

// --- Opening and closing -----------------------------------------------------------------------

bool HelpSettingsPanels::helpShown() const { return mHelpPanel && mHelpPanel->visible(); }

// Visibility is the only record of a panel being open, so it must change together with the cover.
// Before `build` the answer is false.
bool HelpSettingsPanels::settingsShown() const { return mSettingsPanel && mSettingsPanel->visible(); }

// Header taps are ignored while scenes change or the menu's own panels move. With no scene stack
// there is nothing to wait for.
bool HelpSettingsPanels::headerTapsRefused() const
{
    const SceneManager* scenes = TalvoroGame::sceneManager();
    if (!scenes)
        return false;
    if (scenes->isTransitioning())
        return true;
    const ScenePtr scene = scenes->currentScene();
    // Null for a level or when there is no current scene; the tap is then accepted.
    const auto* menu = dynamic_cast<const GameUI::MenuScreen*>(scene.get());
    return menu && menu->isPanelMoving();
}

// Call only while the panel is hidden: a second opening would count the cover twice, and the
// single closing would leave it raised. The pages are built before the panel becomes visible.
void HelpSettingsPanels::openHelp()
{
    mUi->enableOpaqueBackground();
    buildHelpScroller();
    mHelpPanel->setVisible(true);
}

void HelpSettingsPanels::openSettings()
{
    mUi->enableOpaqueBackground();
    mSettingsPanel->setVisible(true);
}

void HelpSettingsPanels::closeHelp()
{
    // The click handlers and `clearDataResponse` close panels without asking whether they are
    // open, so this test keeps the cover's count right. With help and one other holder the count
    // is 2; lowering twice would give 0 and uncover the other holder's screen.
    if (!helpShown())
        return;
    mHelpPanel->setVisible(false);
    destroyHelpScroller();
    mUi->disableOpaqueBackground();
}

void HelpSettingsPanels::closeSettings()
{
    if (!settingsShown())
        return;
    mSettingsPanel->setVisible(false);
    mUi->disableOpaqueBackground();
}

void HelpSettingsPanels::helpClickHandler()
{
    // A refused tap returns before the sound, so it has no effect at all.
    if (!mUi || headerTapsRefused())
        return;
    DialogArt::playMenuSound();
    // Closing the other panel first keeps the two from being shown together. Going from settings
    // to help takes the cover's count from 1 to 0 and back to 1.
    closeSettings();
    if (helpShown())
        closeHelp();
    else
        openHelp();
}

// Mirrors `helpClickHandler` with the panels' roles exchanged.
void HelpSettingsPanels::settingsClickHandler()
{
    if (!mUi || headerTapsRefused())
        return;
    DialogArt::playMenuSound();
    closeHelp();
    if (settingsShown())
        closeSettings();
    else
        openSettings();
}

// --- Help pages --------------------------------------------------------------------------------

void HelpSettingsPanels::buildHelpScroller()
{
    // Two dots of 23 and one gap of 20 make a row 66 wide, with the dots at x 0 and 43.
    mTotalPaginationWidth = static_cast<unsigned>(HELP_PAGES * DOT_WIDTH + (HELP_PAGES - 1) * DOT_GAP);
    // This runs at each opening; without the clearing, the second one would draw four dots.
    mPaginationXValues.clear();
    for (int i = 0; i < HELP_PAGES; ++i)
        mPaginationXValues.push_back(static_cast<float>(i) * DOT_WIDTH + static_cast<float>(i) * DOT_GAP);

    // Opening again after a path that skipped the discard must not stack a second set of pages.
    destroyHelpScroller();
    const auto newPage = [this](int index) {
        auto page = std::make_shared<display::Sprite>();
        page->setPosition(static_cast<float>(index) * PAGE_STEP, 0);
        // A fully transparent area gives each page the same 498 x 616 extent, whatever the size of
        // its pictures.
        auto area = std::make_shared<display::Quad>(PAGE_WIDTH, PAGER_HEIGHT, 0x000000);
        area->setAlpha(0);
        page->addChild(area);
        return page;
    };
    // Centres a picture across the page and returns it, so that the caller can set its height on
    // the page. A picture 400 wide goes to x 249 - 200 = 49.
    const auto addPicture = [](display::Sprite& page, const std::string& name) {
        auto picture = std::make_shared<display::Image>(Pictures::requireAny(name));
        picture->setX(PAGE_WIDTH / 2 - picture->width() / 2);
        page.addChild(picture);
        return picture;
    };

    display::SpritePtr first = newPage(0);
    addPicture(*first, "tutorialPanel1Top")->setY(0);
    display::ImagePtr middle = addPicture(*first, "tutorialPanel1Middle");
    // The top picture touches the page's top edge, the bottom one its bottom edge, and this one is
    // centred: at a height of 200 it sits at 308 - 100 = 208.
    middle->setY(PAGER_HEIGHT / 2 - middle->height() / 2);
    display::ImagePtr bottom = addPicture(*first, "tutorialPanel1Bottom");
    bottom->setY(PAGER_HEIGHT - bottom->height());

    display::SpritePtr second = newPage(1);
    addPicture(*second, "tutorialPanel2Top")->setY(0);
    middle = addPicture(*second, "HintPopupMiddle");
    middle->setY(PAGER_HEIGHT / 2 - middle->height() / 2);
    bottom = addPicture(*second, "tutorialPanel2Bottom");
    bottom->setY(PAGER_HEIGHT - bottom->height());
    display::ImagePtr hand = addPicture(*second, "tutorialPanel2Hand");
    // `middle` is the second page's picture by now. The hand is centred three quarters of the way
    // across it, starts 40 above its lower edge, and is added last so that it lies on top.
    hand->setPosition(middle->x() + middle->width() * 0.75f - hand->width() / 2, middle->y() + middle->height() - 40);

    // The pages are also kept by index, because `destroyHelpScroller` removes exactly those it
    // finds in this map.
    for (const auto& [index, page] : {std::pair{0, first}, std::pair{1, second}}) {
        mHelpScroller->viewPort()->addChild(page);
        mHelpPanelObjects[index] = page;
    }
    // The position and page index kept from the last opening are rounded to their page here.
    mHelpScroller->updateLimits();
    // Called directly, since no slide has finished yet and the panel would otherwise open without
    // up-to-date dots.
    helpScrollerSlideComplete();
}

// Removes the pages only; the pager and the dots stay. With no pages, as at the first opening, it
// just refreshes the limits.
void HelpSettingsPanels::destroyHelpScroller()
{
    for (auto& [index, page] : mHelpPanelObjects)
        page->removeFromParent(true);
    mHelpPanelObjects.clear();
    // The scroll range was worked out from the pages just removed, so it is taken again.
    mHelpScroller->updateLimits();
}

// Replaces the whole row of dots instead of changing pictures in the flattened one. It needs the
// widths and x values that `buildHelpScroller` sets first.
void HelpSettingsPanels::helpScrollerSlideComplete()
{
    if (mHelpPaginationDots) {
        mHelpPaginationDots->removeFromParent(true);
        mHelpPaginationDots.reset();
    }
    mDots.clear();
    mHelpPaginationDots = std::make_shared<display::Sprite>();
    // The row's place is in the panel's own space: its width there is the unscaled background's.
    const float panelWidth = mHelpPanel->getChildAt(0)->width();
    // On a background 600 wide the 66-wide row starts at 300 - 33 = 267.
    mHelpPaginationDots->setPosition(panelWidth / 2 - static_cast<float>(mTotalPaginationWidth) / 2,
                                     PAGER_Y + PAGER_HEIGHT + DOTS_GAP_BELOW_PAGER);
    for (int i = 0; i < static_cast<int>(mPaginationXValues.size()); ++i) {
        const bool lit = mHelpScroller->horizontalPageIndex() == i;
        auto dot = std::make_shared<display::Image>(uiPicture(lit ? "paginationLight" : "paginationDark"));
        // This half-height offset is the reason `fitHelpPanel` counts 1.5 dot heights.
        dot->setPosition(mPaginationXValues[static_cast<std::size_t>(i)], dot->height() / 2);
        dot->setTouchable(false);
        mHelpPaginationDots->addChild(dot);
        mDots.push_back(dot);
    }
    // Comes after the loop, so that the flattened row holds every dot.
    mHelpPaginationDots->flatten();
    mHelpPanel->addChild(mHelpPaginationDots);
}

// --- Options -----------------------------------------------------------------------------------

void HelpSettingsPanels::soundFXChangeHandler()
{
    // Switching the effects off makes no click; only switching them on does. The choice is stored
    // even when there is no sound manager to mute.
    const bool on = mSettingsSoundFXBtn->isSelected();
    // Started while still muted: unmuting below gives the click its volume.
    if (on)
        DialogArt::playMenuSound();
    LocalStorage::setItem(SOUND_OPTION, on);
    if (SoundManager* sfx = TalvoroGame::sfxManager())
        sfx->muteAll(!on);
}

void HelpSettingsPanels::musicChangeHandler()
{
    const bool on = mSettingsMusicBtn->isSelected();
    // Plays whichever way the switch went: the click depends on the effects' volume, which this
    // option leaves alone.
    DialogArt::playMenuSound();
    LocalStorage::setItem(MUSIC_OPTION, on);
    if (SoundManager* music = TalvoroGame::musicManager())
        music->muteAll(!on);
}

void HelpSettingsPanels::shakeChangeHandler()
{
    DialogArt::playMenuSound();
    // Levels read it when they load.
    LocalStorage::setItem(SHAKE_OPTION, mSettingsShakeBtn->isSelected());
}

// --- Game services -----------------------------------------------------------------------------

void HelpSettingsPanels::showError(const std::string& message)
{
    auto error = std::make_shared<ErrorDialog>(message);
    // Set before the dialog is handed over, as the manager may show it straight away.
    error->setDarken(true);
    dispatchDialog(error, DialogManager::ERROR_LAYER);
}

void HelpSettingsPanels::gameCenterClickHandler()
{
    DialogArt::playMenuSound();
    if (mServices)
        mServices->gameCenterShowStandardAchievements();
}

void HelpSettingsPanels::setLoginPictures(bool signedIn)
{
    if (!mGoogleLoginBtn)
        return;
    // The picture names what a tap will do, not the current state: a signed-in player sees the
    // sign-out button.
    const std::string name = signedIn ? "GplusSignOutBtn" : "GplusSignInBtn";
    mGoogleLoginBtn->setUpTexture(uiPicture(name));
    mGoogleLoginBtn->setDownTexture(uiPicture(name + "Selected"));
}

void HelpSettingsPanels::setGoogleGamesLoginButtonState()
{
    if (mGoogleLoginBtn && mServices)
        setLoginPictures(mServices->isGoogleGamesSignedIn());
}

void HelpSettingsPanels::googleLoginClickHandler()
{
    DialogArt::playMenuSound();
    if (!mServices)
        return;
    // The service may answer after this object is gone. The weak pointer is captured beside `this`
    // and tested first, so a late answer is dropped.
    std::weak_ptr<bool> alive = mAlive;
    // Read once at the tap; the call made, the failure text and the next picture all follow from
    // it. If the player was signed out and the login succeeds, `setLoginPictures(true)` shows the
    // sign-out button.
    const bool signedIn = mServices->isGoogleGamesSignedIn();
    const std::string failure = signedIn ? LOGOUT_FAILED : LOGIN_FAILED;
    auto answer = [this, alive, signedIn, failure](bool succeeded) {
        if (alive.expired())
            return;
        if (succeeded)
            setLoginPictures(!signedIn);
        else
            showError(failure);
    };
    if (signedIn)
        mServices->googleGamesLogout(answer);
    else
        mServices->googleGamesLogin(answer);
}

void HelpSettingsPanels::googleAchievementClickHandler()
{
    DialogArt::playMenuSound();
    // Missing services count as not signed in, so the player gets the same message. The state is
    // asked at each tap, not remembered from the login.
    if (!mServices || !mServices->isGoogleGamesSignedIn())
        showError(NOT_SIGNED_IN_ACHIEVEMENTS);
    else
        mServices->googleGamesShowAchievements();
}

void HelpSettingsPanels::googleLeaderboardsClickHandler()
{
    DialogArt::playMenuSound();
    if (!mServices || !mServices->isGoogleGamesSignedIn())
        showError(NOT_SIGNED_IN_LEADERBOARDS);
    else
        mServices->googleGamesShowLeaderboards();
}

// --- Clear data, credits, contact --------------------------------------------------------------

void HelpSettingsPanels::clearDataClickHandler()
{
    DialogArt::playMenuSound();
    // The question can stay open longer than this object lives, so its reply is guarded as in
    // `googleLoginClickHandler`.
    std::weak_ptr<bool> alive = mAlive;
    auto question = std::make_shared<ConfirmDialog>(CLEAR_DATA_QUESTION, [this, alive](bool clearData) {
        if (!alive.expired())
            clearDataResponse(clearData);
    });
    question->setDarken(true);
    dispatchDialog(question, DialogManager::DIALOG_LAYER);
}

void HelpSettingsPanels::clearDataResponse(bool clearData)
{
    if (!clearData)
        return;
    nlohmann::json* record = TalvoroGame::userData();
    // The writes below index the record by key, so anything but a JSON object is turned away
    // before a change is made.
    if (!record || !record->is_object()) {
        runtime::Trace::line("Clear data: there is no player record to clear");
        return;
    }
    // Progress only: the hints, the tutorials' and analytics' flags and the options stay.
    (*record)[PlayerRecord::LEVEL_COMPLETED] = nlohmann::json::object();
    (*record)[PlayerRecord::LEVEL_PROGRESS] = nlohmann::json::object();
    (*record)[PlayerRecord::HIGH_SCORES] = nlohmann::json::object();
    (*record)[PlayerRecord::LAST_LEVEL] = PlayerRecord::FIRST_LEVEL;
    // Saved before the menu is rebuilt, so the emptied progress is already stored when the new
    // menu is made.
    TalvoroGame::saveUserData();
    closeSettings();

    SceneManager* scenes = TalvoroGame::sceneManager();
    const GameUI::SceneFactories& factories = mUi->sceneFactories();
    // No set and page -1 ask for the menu itself, not a set's level page. If it cannot be built,
    // the progress is still cleared and only the reload is left out.
    if (scenes && factories.menuScene)
        scenes->loadNewScene(factories.menuScene(std::nullopt, -1));
    else
        runtime::Trace::line("Clear data: no main menu to reload");
}

void HelpSettingsPanels::creditsClickHandler()
{
    DialogArt::playMenuSound();
    dispatchDialog(std::make_shared<CreditsDialog>(), DialogManager::DIALOG_LAYER);
}

void HelpSettingsPanels::contactUsClickHandler()
{
    DialogArt::playMenuSound();
    // Nothing is reported when the page cannot be opened.
    if (!mServices || !mServices->openURL(mContactPageUrl))
        runtime::Trace::line("Contact us: the contact page could not be opened");
}
