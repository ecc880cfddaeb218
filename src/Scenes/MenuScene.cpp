/*
 * Builds the main menu from two sliding panels, a scrolling list of level sets and a pager with
 * the chosen set's levels, and turns taps into panel moves, store links or the start of a level.
 * load starts the music and settles whether the tutorial flow applies, then loadCompleted builds
 * the panels and picks the opening view. A tap on a set rebuilds the pages before the panels
 * slide; a tap on a level button ends in GameUI's startLevel. The three move handles make
 * tapsRefused hold back taps while a panel travels, and mScope holds the moves so that destroy can
 * cancel them.
 */
#include "Scenes/MenuScene.h"

#include "API/Config.h"
#include "Dialogs/DialogArt.h"
#include "Dialogs/DialogManager.h"
#include "PlayerRecord.h"
#include "Scenes/LevelAssets.h"
#include "Scenes/SceneManager.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/DisplayTween.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* GAME_ATLAS = "Game_Layer";
constexpr const char* UI_ATLAS = "UI_Layer";
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;

constexpr double BOUNCE_DELAY = 0.2;
constexpr double BOUNCE_DURATION = 1.5;
constexpr double PANEL_MOVE_DURATION = 0.75;
constexpr double SLIDE_SOUND_VOLUME = 0.25;
constexpr double MENU_SOUND_VOLUME = 0.75;
constexpr double MENU_MUSIC_VOLUME = 0.2;
constexpr const char* MENU_MUSIC_ID = "menu_music";
constexpr const char* MENU_MUSIC_ASSET = "Menu_Music";

// Sets list: margins of its window on the panel picture, the title above it, the row spacing.
constexpr S_UIScrollContainer::Margins SET_SCROLLER_MARGINS{21.5f, 80, 21.5f, 15};
constexpr float SETS_TITLE_X = 30;
constexpr float SETS_TITLE_Y = 15;
constexpr float SETS_TITLE_HEIGHT = 70;
constexpr float SETS_TITLE_SIZE = 64;
constexpr float SET_ROW_GAP = 5;
// Fixed step for the more-games row, not measured from the set rows. It lands just after the last
// one when a set row is 143 units high, since 143 plus the gap of 5 is 148; change one and the
// other has to follow.
constexpr float MORE_GAMES_ROW_STEP = 148;

// A set row, in its own units.
constexpr float ICON_X = 12;
constexpr float ICON_Y = 17;
constexpr float TITLE_GAP = 8;
constexpr float TITLE_DROP = 10;
constexpr float TITLE_WIDTH = 210;
constexpr float TITLE_HEIGHT = 50;
constexpr float TITLE_SIZE = 48;
constexpr float PROGRESS_WIDTH = 192;
constexpr float PROGRESS_HEIGHT = 70;
constexpr float PROGRESS_SIZE = 64;
constexpr float PROGRESS_RIGHT = 10;
constexpr float PROGRESS_BOTTOM = 4;
// The mini board on the icon.
constexpr float BOARD_CELL = 14;
constexpr float BOARD_CELL_SMALL = 11;
// Number of rows or columns from which the smaller cell is used. Four cells of 14 with their gaps
// take 4 × 14 + 3 × 4 = 68 units and five of 11 take 5 × 11 + 4 × 4 = 71, so the board hardly
// grows.
constexpr std::size_t BOARD_SMALL_FROM = 5;
constexpr float BOARD_GAP = 4;
constexpr float BOARD_LIFT = 4;

// More-games row.
constexpr float PROMOTED_ICON_GAP = 5;
constexpr float PROMOTED_ICON_BOTTOM = 10;

// Level pages, in the pager's units.
constexpr float PAGE_BACKGROUND_SCALE = 0.9f;
constexpr float SET_COPY_SCALE = 0.76f;
constexpr float BACK_ARROW_X = 15;
constexpr float BACK_ARROW_Y = 16;
constexpr float SET_COPY_X = 93;
constexpr float SET_COPY_Y = 10;
constexpr float LEVELS_X = 8;
constexpr float LEVELS_Y = 163;
constexpr float LEVEL_GAP = 4;
constexpr float LEVEL_NUMBER_SIZE = 58;
constexpr float LEVEL_NUMBER_BOTTOM = 10;
// Dots under the pager.
constexpr double DOTS_ABOVE_PAGER_BOTTOM = 60;
constexpr unsigned DOT_WIDTH = 23;
constexpr unsigned DOT_GAP = 20;

BackgroundControl* rootObject() { return TalvoroGame::backgroundControl(); }

// Touches are off so that a decoration does not catch a tap meant for what it lies on. loadLevels
// switches them on again for a page background, and addMoreGamesRow makes its touchable images
// without this helper.
display::ImagePtr gameImage(const std::string& name)
{
    auto image = std::make_shared<display::Image>(DialogArt::picture(name, GAME_ATLAS));
    image->setTouchable(false);
    return image;
}

// A text of the menu: white unless told, left and top unless told, taking no touches.
display::TextFieldPtr menuText(float x, float y, float width, float height, const std::string& value, float size,
                               display::HAlign hAlign = display::HAlign::Left)
{
    display::TextFieldPtr field = DialogArt::text(x, y, width, height, value, size, false, WHITE, hAlign);
    field->setVAlign(display::VAlign::Top);
    return field;
}

} // namespace

// Only keeps the request; loadCompleted acts on it once the panels exist. It takes both a set and
// a page other than -1, otherwise the menu opens on the sets list.
MenuScene::MenuScene(std::optional<std::string> toSet, int toPage)
    : Scene(this), mLoadToSet(std::move(toSet)), mLoadToPage(toPage)
{
}

MenuScene::~MenuScene() = default;

// --- Loading -----------------------------------------------------------------------------------

void MenuScene::load(const ScenePtr& prevScene, bool willAnimate)
{
    // After Play the sets panel waits hidden, then bounces in under the sliding menu header.
    const bool showSetsPanel = willAnimate || dynamic_cast<MenuScene*>(prevScene.get()) != nullptr;
    // The sets panel is built hidden in this case and startBounceIn shows it after the delay. The
    // call belongs to mScope, so destroy cancels it, and it holds the menu only weakly.
    if (!showSetsPanel) {
        const std::weak_ptr<MenuScene> self = std::static_pointer_cast<MenuScene>(shared_from_this());
        display::DisplayHost::sharedJuggler().add(mScope.add(std::make_shared<animation::DelayedCall>(
            [self] {
                if (auto menu = self.lock())
                    menu->startBounceIn();
            },
            BOUNCE_DELAY)));
    }

    playMenuMusic();

    // The tutorial flow holds until the record has this key, whatever its value; a player without
    // a usable record counts as new. It is settled before loadCompleted, which greys rows and
    // locks level buttons by it.
    const nlohmann::json* record = TalvoroGame::userData();
    mShowTutorialFlow = !record || !record->is_object() || !record->contains("onboard_tutorial_spawn");

    loadCompleted(prevScene, showSetsPanel);
}

void MenuScene::playMenuMusic()
{
    SoundManager* music = TalvoroGame::musicManager();
    assets::AssetManager* assets = TalvoroGame::assets();
    const audio::SoundPtr track = assets ? assets->findSound(MENU_MUSIC_ASSET) : nullptr;
    if (!music || !track) {
        runtime::Trace::line("Main menu: no menu music to play");
        return;
    }
    music->addSound(MENU_MUSIC_ID, track);
    music->playSound(MENU_MUSIC_ID, MENU_MUSIC_VOLUME, -1);
}

// Moves the panel from below the stage to its resting place, so it is put at the start point
// first. While the handle is set, taps and the back button are refused; the completion callback
// ends that by clearing it.
void MenuScene::startBounceIn()
{
    if (GameUI* ui = TalvoroGame::ui())
        ui->showMenuScene();
    mSetsPanel->setPosition(static_cast<float>(mLayout.setsOffscreenVertX),
                            static_cast<float>(mLayout.setsOffscreenVertY));
    mSetsPanel->setVisible(true);
    mLevelsPanel->setPosition(static_cast<float>(mLayout.rightLevelsOffscreenX),
                              static_cast<float>(mLayout.rightLevelsOffscreenY));
    mLevelsPanel->setVisible(false);
    mBounceMove = movePanel(mSetsPanel, static_cast<float>(mLayout.rightSetOnscreenX),
                            static_cast<float>(mLayout.rightSetOnscreenY), BOUNCE_DURATION, "easeInOutBounce");
    mBounceMove->onComplete([this] { mBounceMove.reset(); });
}

void MenuScene::loadCompleted(const ScenePtr& prevScene, bool showSetsPanel)
{
    mSetsPanel = std::make_shared<display::Sprite>();
    mLevelsPanel = std::make_shared<display::Sprite>();
    addChild(mSetsPanel);
    addChild(mLevelsPanel);

    buildSetsPanel();
    buildLevelScroller();
    // Needs the scales that the two builders have just set, and has to run before any panel is
    // placed, because the placing reads mLayout.
    computeLayout();
    placePanelsForSets(showSetsPanel);

    // The tables are completed before the rows are made, because the rows count finished levels
    // from this record. Without a record they read an empty object.
    nlohmann::json* record = ensureLevelTables();

    const std::weak_ptr<MenuScene> self = std::static_pointer_cast<MenuScene>(shared_from_this());
    const nlohmann::json noRecord = nlohmann::json::object();
    float rowY = 0;
    for (const auto& [setID, set] : Config::allSetData()) {
        SetListingPtr row = createSetListing(setID, set, record ? *record : noRecord);
        mSetListingObjects[setID] = row;
        if (mShowTutorialFlow) {
            if (setID == Config::TUTORIAL_SET_VAL)
                row->showHighlight();
            else
                row->addGrayScale();
        }
        // The row keeps this listener, so a shared pointer captured here would make the row own
        // itself and it would not be freed.
        const std::weak_ptr<SetListing> weakRow = row;
        row->addEventListener(display::TouchEvent::TOUCH, [self, weakRow](display::Event& event) {
            auto menu = self.lock();
            auto touched = weakRow.lock();
            if (menu && touched)
                menu->setListingHandler(static_cast<display::TouchEvent&>(event), touched);
        });
        row->setPosition(0, rowY);
        rowY += row->rowHeight() + SET_ROW_GAP;
        row->flatten();
        mSetScroller->viewPort()->addChild(row);
    }
    addMoreGamesRow(MORE_GAMES_ROW_STEP * static_cast<float>(mSetListingObjects.size()));
    mSetScroller->updateLimits();

    // Opens straight on a set's pages. updateGameListing leaves mSelectedSetID empty for an
    // unknown set, which is how success is told here.
    if (mLoadToSet && mLoadToPage != -1) {
        updateGameListing(*mLoadToSet);
        if (mSelectedSetID) {
            const int lastPage = std::max(static_cast<int>(mLevelPageCount) - 1, 0);
            // The page is held within those that exist: with 3 pages a request for 7 opens page 2,
            // and a set with none gives 0. loadLevels drew the dots for page 0, so they are made
            // again after the jump.
            mLevelScroller->throwToPage(std::clamp(mLoadToPage, 0, lastPage), -1, 0);
            levelScrollerSlideComplete();
            placePanelsForLevelPages();
            return;
        }
        // A set that does not exist has no pages to open on: the menu opens on the sets list.
        runtime::Trace::line("Main menu: no set \"" + *mLoadToSet + "\" to open on; showing the sets");
        // Cleared so that opensOnLevelPages answers false and sceneTransitionStarting does not put
        // the empty pager on the stage.
        mLoadToSet.reset();
        mLoadToPage = -1;
    }

    std::string backgroundSet;
    // A player coming from a level keeps that level's background; any other start, or a set that
    // is unknown or names no background, falls back to the tutorial set's.
    if (const auto* level = dynamic_cast<const GameUI::LevelScreen*>(prevScene.get())) {
        if (const SetRecord* set = Config::setData(level->setID()))
            backgroundSet = set->backgroundSet;
    }
    if (backgroundSet.empty()) {
        if (const SetRecord* first = Config::setData(Config::TUTORIAL_SET_VAL))
            backgroundSet = first->backgroundSet;
    }
    if (BackgroundControl* root = rootObject(); root && !backgroundSet.empty())
        root->loadBackgroundSet(backgroundSet);
}

void MenuScene::buildSetsPanel()
{
    mSetScroller = std::make_shared<S_UIScrollContainer>(DialogArt::picture("bgSets", GAME_ATLAS), 0.0f, 0.0f,
                                                         SET_SCROLLER_MARGINS);
    mSetScroller->setVerticalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    mSetsPanel->addChild(mSetScroller);

    const double W = mSetScroller->actualWidth();
    const double H = mSetScroller->actualHeight();
    const double room = TalvoroGame::stageHeight() - (TalvoroGame::ui() ? TalvoroGame::ui()->headerHeight() : 0);
    const double stageWidth = TalvoroGame::stageWidth();
    // Height is fitted first and width second, and the second test can only shrink the panel
    // further. Say it is 700 by 1000, the room 900, the stage 600 wide and both spacings 0.1: the
    // height gives 810 / 1000 = 0.81, the width would then be 567 against 540, so the scale ends
    // at 540 / 700, about 0.77.
    mSetsScale = 1;
    if (H > room - room * SET_HEIGHT_SPACING_PERCENT)
        mSetsScale = (room - room * SET_HEIGHT_SPACING_PERCENT) / H;
    if (W * mSetsScale > stageWidth - stageWidth * SET_WIDTH_SPACING_PERCENT)
        mSetsScale = (stageWidth - stageWidth * SET_WIDTH_SPACING_PERCENT) / W;

    mSetsTitle =
        menuText(SETS_TITLE_X, SETS_TITLE_Y, static_cast<float>(W), SETS_TITLE_HEIGHT, "SETS", SETS_TITLE_SIZE);
    mSetsPanel->addChild(mSetsTitle);
    if (mSetsScale != 1)
        mSetsPanel->setScale(static_cast<float>(mSetsScale));
}

void MenuScene::buildLevelScroller()
{
    const double room = TalvoroGame::stageHeight() - (TalvoroGame::ui() ? TalvoroGame::ui()->headerHeight() : 0);
    const double stageWidth = TalvoroGame::stageWidth();
    double s = 1;
    if (room < TARGET_LEVEL_SCROLLER_HEIGHT)
        s = room / TARGET_LEVEL_SCROLLER_HEIGHT;
    if (stageWidth < TARGET_LEVEL_SCROLLER_PAGE_WIDTH * s)
        s = stageWidth / TARGET_LEVEL_SCROLLER_PAGE_WIDTH;
    mLevelScrollerScale = s;

    // The panel is scaled by s afterwards, so dividing the width by it makes the pager span the
    // stage: 480 at a scale of 0.75 gives 640 units, shown as 480. The height is multiplied by s
    // here and again by the panel, which is why computeLayout uses the scale squared.
    mLevelScroller = std::make_shared<S_UIScrollContainer>(nullptr, static_cast<float>(stageWidth / s),
                                                           static_cast<float>(TARGET_LEVEL_SCROLLER_HEIGHT * s),
                                                           S_UIScrollContainer::Margins{});
    mLevelScroller->setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    mLevelScroller->setSnapToPages(true);
    // Snapping goes by this width, so loadLevels has to set its pages exactly this far apart.
    mLevelScroller->setPageWidth(TARGET_LEVEL_SCROLLER_PAGE_WIDTH);
    mLevelsPanel->addChildAt(mLevelScroller, 0);
    if (s != 1)
        mLevelsPanel->setScale(static_cast<float>(s));
}

// Works out the resting and hidden places of both panels, cut to whole units. For a stage 768 wide
// and a sets panel 600 wide at scale 1, the panel rests at 384 - 300 = 84 and hides at 84 - 768 =
// -684, while the level pages rest at 0 and hide at 768.
void MenuScene::computeLayout()
{
    const display::TexturePtr sets = DialogArt::picture("bgSets", GAME_ATLAS);
    const double W = sets->width();
    const double H = sets->height();
    const double stageWidth = TalvoroGame::stageWidth();
    const double stageHeight = TalvoroGame::stageHeight();
    const double headerHeight = TalvoroGame::ui() ? TalvoroGame::ui()->headerHeight() : 0;
    const double room = stageHeight - headerHeight;
    const double pagerHeight = TARGET_LEVEL_SCROLLER_HEIGHT * mLevelScrollerScale * mLevelScrollerScale;
    const auto whole = [](double value) { return static_cast<int>(value); };

    mLayout.rightSetOnscreenX = whole(stageWidth * 0.5 - W * mSetsScale * 0.5);
    mLayout.rightSetOnscreenY = whole(headerHeight + room * 0.5 - H * mSetsScale * 0.5);
    mLayout.leftSetOffscreenX = whole(mLayout.rightSetOnscreenX - stageWidth);
    mLayout.leftSetOffscreenY = mLayout.rightSetOnscreenY;
    mLayout.setsOffscreenVertX = mLayout.rightSetOnscreenX;
    mLayout.setsOffscreenVertY = whole(mLayout.rightSetOnscreenY + stageHeight);
    mLayout.rightLevelsOnscreenX = 0;
    mLayout.rightLevelsOnscreenY = whole(headerHeight + room * 0.5 - pagerHeight * 0.5);
    mLayout.rightLevelsOffscreenX = whole(mLayout.rightLevelsOnscreenX + stageWidth);
    mLayout.rightLevelsOffscreenY = mLayout.rightLevelsOnscreenY;
}

nlohmann::json* MenuScene::ensureLevelTables()
{
    nlohmann::json* record = TalvoroGame::userData();
    // Every load saves: what changed in memory alone (an option switched in the settings panel)
    // reaches the disk with it; a save that changes nothing writes nothing on a runtime.
    PlayerRecord::ensureLevelTables(record);
    TalvoroGame::saveUserData();
    // Null covers both no record and one that is not an object, so callers test once and then read
    // an empty object instead.
    return record && record->is_object() ? record : nullptr;
}

unsigned MenuScene::completedInSet(const nlohmann::json& record, const std::string& setID)
{
    return PlayerRecord::completedInSet(&record, setID);
}

// --- Set rows ------------------------------------------------------------------------------------

SetListingPtr MenuScene::createSetListing(const std::string& setID, const SetRecord& set, const nlohmann::json& record,
                                          int progress)
{
    auto row = std::make_shared<SetListing>(DialogArt::picture("bgSetListing", GAME_ATLAS));
    row->setSetID(setID);
    const float rowWidth = row->rowWidth();
    const float rowHeight = row->rowHeight();

    display::ImagePtr icon = gameImage("setSelectorUnlocked");
    icon->setPosition(ICON_X, ICON_Y);
    row->setIcon(icon);

    const float titleX = icon->x() + icon->width() + TITLE_GAP;
    const float titleY = icon->y() + TITLE_DROP;
    row->setTitleText(menuText(titleX, titleY, TITLE_WIDTH, TITLE_HEIGHT, set.title, TITLE_SIZE));
    row->setDescriptionText(
        menuText(titleX, titleY + TITLE_HEIGHT, TITLE_WIDTH, TITLE_HEIGHT, set.description, TITLE_SIZE));
    row->setProgressText(menuText(rowWidth - PROGRESS_WIDTH - PROGRESS_RIGHT,
                                  rowHeight - PROGRESS_HEIGHT - PROGRESS_BOTTOM, PROGRESS_WIDTH, PROGRESS_HEIGHT, "",
                                  PROGRESS_SIZE, display::HAlign::Right));

    // A negative progress asks for a count from the record. loadLevels passes the figure of the
    // list's row when there is one, so that a page's copy shows the same number as the row tapped.
    const unsigned completed = progress >= 0 ? static_cast<unsigned>(progress) : completedInSet(record, setID);
    row->setProgress(completed, static_cast<unsigned>(set.levels.size()));

    // The set's board shape as white squares over the icon, one batch.
    const std::vector<std::string>& pattern = set.pattern;
    // An empty pattern gets no board. The test also protects the sums below: both sizes are
    // unsigned, and one less than zero would wrap to a huge value.
    if (!pattern.empty() && !pattern.front().empty()) {
        const std::size_t columns = pattern.front().size();
        const float cell =
            pattern.size() >= BOARD_SMALL_FROM || columns >= BOARD_SMALL_FROM ? BOARD_CELL_SMALL : BOARD_CELL;
        const float boardWidth = static_cast<float>(columns) * cell + static_cast<float>(columns - 1) * BOARD_GAP;
        const float boardHeight =
            static_cast<float>(pattern.size()) * cell + static_cast<float>(pattern.size() - 1) * BOARD_GAP;
        auto board = std::make_shared<display::Sprite>();
        board->setTouchable(false);
        board->setPosition(icon->x(), icon->y());
        for (std::size_t r = 0; r < pattern.size(); ++r) {
            for (std::size_t c = 0; c < pattern[r].size(); ++c) {
                if (pattern[r][c] != 'x')
                    continue;
                display::ImagePtr square = gameImage("whiteDot");
                // The cell size serves as the scale, which gives a square one cell wide only from
                // a picture one unit wide.
                square->setScale(cell);
                square->setSmoothing(display::TextureSmoothing::None);
                square->setBlendMode(display::BlendMode::None);
                // Centres the board on the icon and lifts it by 4. On an icon 100 wide a board of
                // four columns is 68 wide, so its squares start at 16, 34, 52 and 70.
                square->setPosition((icon->width() - boardWidth) * 0.5f + static_cast<float>(c) * (cell + BOARD_GAP),
                                    (icon->height() - boardHeight) * 0.5f + static_cast<float>(r) * (cell + BOARD_GAP) -
                                        BOARD_LIFT);
                board->addChild(square);
            }
        }
        board->flatten();
        row->addChild(board);
    }
    return row;
}

void MenuScene::addMoreGamesRow(float y)
{
    mMoreGamesRow = std::make_shared<display::Sprite>();
    mMoreGamesButton = std::make_shared<display::Image>(DialogArt::picture("btnMoreGames", GAME_ATLAS));
    mOmbrellIcon = std::make_shared<display::Image>(DialogArt::picture("OmbrellIcon", GAME_ATLAS));
    mVantleIcon = std::make_shared<display::Image>(DialogArt::picture("VTIcon", GAME_ATLAS));
    const float buttonWidth = mMoreGamesButton->width();
    const float buttonHeight = mMoreGamesButton->height();
    mOmbrellIcon->setPosition(buttonWidth * 0.5f - mOmbrellIcon->width() - PROMOTED_ICON_GAP,
                              buttonHeight - mOmbrellIcon->height() - PROMOTED_ICON_BOTTOM);
    mVantleIcon->setPosition(buttonWidth * 0.5f + PROMOTED_ICON_GAP,
                             buttonHeight - mVantleIcon->height() - PROMOTED_ICON_BOTTOM);
    mMoreGamesRow->addChild(mMoreGamesButton);
    mMoreGamesRow->addChild(mOmbrellIcon);
    mMoreGamesRow->addChild(mVantleIcon);

    // The icons hear their touches first; the row hears every touch on the button and on the
    // icons after them, and so stands for the button.
    const std::weak_ptr<MenuScene> self = std::static_pointer_cast<MenuScene>(shared_from_this());
    mVantleIcon->addEventListener(display::TouchEvent::TOUCH, [self](display::Event& event) {
        if (auto menu = self.lock())
            menu->vantleHandler(static_cast<display::TouchEvent&>(event));
    });
    mOmbrellIcon->addEventListener(display::TouchEvent::TOUCH, [self](display::Event& event) {
        if (auto menu = self.lock())
            menu->theOmbrellHandler(static_cast<display::TouchEvent&>(event));
    });
    mMoreGamesRow->addEventListener(display::TouchEvent::TOUCH, [self](display::Event& event) {
        if (auto menu = self.lock())
            menu->moreGamesHandler(static_cast<display::TouchEvent&>(event));
    });
    mMoreGamesRow->setPosition(0, y);
    mMoreGamesRow->flatten();
    mSetScroller->viewPort()->addChild(mMoreGamesRow);
}

// --- Taps ----------------------------------------------------------------------------------------

bool MenuScene::tapsRefused() const
{
    const SceneManager* scenes = sceneManager() ? sceneManager() : TalvoroGame::sceneManager();
    const GameUI* ui = TalvoroGame::ui();
    // One gate for the tap handlers and the back button. A tap let through during a panel move
    // could start a second move on the same panel.
    return (scenes && scenes->isTransitioning()) || (ui && ui->panelsOpen()) || isPanelMoving();
}

bool MenuScene::isTapOn(const display::TouchEvent& event, const display::DisplayObject& target) const
{
    // A tap counts on release. The release that ends a scroll would match as well, so the callers
    // on scrolling content also ask isDragging.
    return event.getTouch(&target, display::TouchPhase::Ended) != nullptr;
}

// Relies on each move's completion callback clearing its handle; one left set would keep taps
// refused.
bool MenuScene::isPanelMoving() const { return mLeftMove || mRightMove || mBounceMove; }

void MenuScene::setListingHandler(const display::TouchEvent& event, const SetListingPtr& row)
{
    if (tapsRefused() || !isTapOn(event, *row) || mSetScroller->isDragging())
        return;
    if (mShowTutorialFlow && row->setID() != Config::TUTORIAL_SET_VAL)
        return;
    if (row->setID() == Config::TUTORIAL_SET_VAL)
        TalvoroGame::logOneShotEvent("onboard_select_set1");
    LevelAssets::playEffect("slide_right", SLIDE_SOUND_VOLUME);
    // The pages are built before the slide starts, so the incoming panel already shows the chosen
    // set. If it is the set chosen last, its pages are kept as they are.
    updateGameListing(row->setID());

    cancelSideMoves();
    mSetsPanel->setVisible(true);
    mLevelsPanel->setVisible(true);
    // The left handle holds the sets panel's move here and in levelsBackHandler, and the right one
    // the levels panel's, whichever way they go.
    mLeftMove = movePanel(mSetsPanel, static_cast<float>(mLayout.leftSetOffscreenX),
                          static_cast<float>(mLayout.leftSetOffscreenY), PANEL_MOVE_DURATION, "easeOut");
    mLeftMove->onComplete([this] {
        mSetsPanel->setVisible(false);
        mLeftMove.reset();
    });
    mRightMove = movePanel(mLevelsPanel, static_cast<float>(mLayout.rightLevelsOnscreenX),
                           static_cast<float>(mLayout.rightLevelsOnscreenY), PANEL_MOVE_DURATION, "easeOut");
    mRightMove->onComplete([this] { mRightMove.reset(); });
}

// The reverse of the slide in setListingHandler, called by the page arrows and by
// backButtonHandler. mSelectedSetID is left alone, so opening the same set again finds its pages
// still built.
void MenuScene::levelsBackHandler()
{
    if (tapsRefused() || (mLevelScroller && mLevelScroller->isDragging()))
        return;
    LevelAssets::playEffect("slide_left", SLIDE_SOUND_VOLUME);
    cancelSideMoves();
    mSetsPanel->setVisible(true);
    mLevelsPanel->setVisible(true);
    mLeftMove = movePanel(mSetsPanel, static_cast<float>(mLayout.rightSetOnscreenX),
                          static_cast<float>(mLayout.rightSetOnscreenY), PANEL_MOVE_DURATION, "easeOut");
    mLeftMove->onComplete([this] { mLeftMove.reset(); });
    mRightMove = movePanel(mLevelsPanel, static_cast<float>(mLayout.rightLevelsOffscreenX),
                           static_cast<float>(mLayout.rightLevelsOffscreenY), PANEL_MOVE_DURATION, "easeOut");
    // Hiding the levels panel matters beyond drawing: backButtonHandler takes its visibility as
    // the sign that the level pages are open.
    mRightMove->onComplete([this] {
        mLevelsPanel->setVisible(false);
        mRightMove.reset();
    });
}

void MenuScene::vantleHandler(const display::TouchEvent& event)
{
    if (tapsRefused() || !isTapOn(event, *mVantleIcon) || mSetScroller->isDragging())
        return;
    LevelAssets::playEffect("menu_sound", MENU_SOUND_VOLUME);
    openStoreLink(VANTLE_URL_ANDROID, VANTLE_URL_APPLE);
    // The same touch reaches moreGamesHandler next through the row, and this flag keeps it from
    // opening a second link.
    mBlockMoreGames = true;
}

void MenuScene::theOmbrellHandler(const display::TouchEvent& event)
{
    if (tapsRefused() || !isTapOn(event, *mOmbrellIcon) || mSetScroller->isDragging())
        return;
    LevelAssets::playEffect("menu_sound", MENU_SOUND_VOLUME);
    openStoreLink(OMBRELL_URL_ANDROID, OMBRELL_URL_APPLE);
    mBlockMoreGames = true;
}

void MenuScene::moreGamesHandler(const display::TouchEvent& event)
{
    // The flag is good for one event: it is cleared when met, so the next tap on the button counts
    // again.
    if (tapsRefused() || mBlockMoreGames) {
        mBlockMoreGames = false;
        return;
    }
    if (!isTapOn(event, *mMoreGamesRow) || mSetScroller->isDragging())
        return;
    LevelAssets::playEffect("menu_sound", MENU_SOUND_VOLUME);
    openStoreLink(PUBLISHER_URL_ANDROID, PUBLISHER_URL_APPLE);
}

void MenuScene::openStoreLink(const std::string& androidUrl, const std::string& otherUrl)
{
    TalvoroGame::openURL(TalvoroGame::getPlatform() == TalvoroGame::ANDROID ? androidUrl : otherUrl);
}

// --- Panel moves ---------------------------------------------------------------------------------

animation::TweenPtr MenuScene::movePanel(const display::SpritePtr& panel, float x, float y, double duration,
                                         const std::string& easing)
{
    animation::TweenPtr tween = display::DisplayTween::make(panel, duration, easing);
    display::DisplayTween::animate(*tween, *panel, "x", x);
    display::DisplayTween::animate(*tween, *panel, "y", y);
    // The juggler drives the tween and mScope remembers it for destroy. The caller keeps the
    // returned handle to mark the move as running.
    display::DisplayHost::sharedJuggler().add(mScope.add(tween));
    return tween;
}

void MenuScene::cancelSideMoves()
{
    for (animation::TweenPtr* move : {&mLeftMove, &mRightMove}) {
        if (*move)
            display::DisplayHost::sharedJuggler().remove(move->get());
        move->reset();
    }
}

// The sets panel can be placed yet kept hidden; load asks for that when the bounce is to bring it
// in.
void MenuScene::placePanelsForSets(bool setsVisible)
{
    mSetsPanel->setPosition(static_cast<float>(mLayout.rightSetOnscreenX),
                            static_cast<float>(mLayout.rightSetOnscreenY));
    mSetsPanel->setVisible(setsVisible);
    mLevelsPanel->setPosition(static_cast<float>(mLayout.rightLevelsOffscreenX),
                              static_cast<float>(mLayout.rightLevelsOffscreenY));
    mLevelsPanel->setVisible(false);
}

void MenuScene::placePanelsForLevelPages()
{
    mSetsPanel->setPosition(static_cast<float>(mLayout.leftSetOffscreenX),
                            static_cast<float>(mLayout.leftSetOffscreenY));
    mSetsPanel->setVisible(false);
    mLevelsPanel->setPosition(static_cast<float>(mLayout.rightLevelsOnscreenX),
                              static_cast<float>(mLayout.rightLevelsOnscreenY));
    mLevelsPanel->setVisible(true);
}

// After loading this is true only for a request that was met, since loadCompleted clears one for
// an unknown set.
bool MenuScene::opensOnLevelPages() const { return mLoadToSet && mLoadToPage != -1; }

// --- Scene hooks ---------------------------------------------------------------------------------

void MenuScene::preUnload(const ScenePtr& newScene)
{
    if (SoundManager* music = TalvoroGame::musicManager(); music && music->soundIsAdded(MENU_MUSIC_ID))
        music->removeSound(MENU_MUSIC_ID);
    Scene::preUnload(newScene);
}

// Prepares the menu to be moved as one picture. Content outside the scrollers' windows is hidden
// first, so that the flattened pages and then the flattened scene leave it out.
void MenuScene::flattenForSlide()
{
    mSetScroller->hideOffscreenContent();
    mLevelScroller->hideOffscreenContent();
    for (const auto& [index, page] : mLevelPageObjects)
        page->flatten();
    flatten();
}

// Brings the hidden content back and flattens the pages anew with it. The scene's own flattening
// stays; sceneTransitionEnding undoes it for the menu that has arrived.
void MenuScene::unflattenAfterSlide()
{
    mSetScroller->displayOffscreenContent();
    mLevelScroller->displayOffscreenContent();
    for (const auto& [index, page] : mLevelPageObjects)
        page->flatten();
}

void MenuScene::sceneTransitionStarting(bool isNewScene)
{
    // The arriving menu must stand in its final arrangement before it is flattened, whichever way
    // load left the panels.
    if (isNewScene) {
        if (opensOnLevelPages())
            placePanelsForLevelPages();
        else
            placePanelsForSets(true);
    } else if (GameUI* ui = TalvoroGame::ui()) {
        ui->stopTimer();
    }
    flattenForSlide();
}

void MenuScene::sceneTransitionEnding(bool isNewScene)
{
    unflattenAfterSlide();
    // A menu on its way out stays flattened and leaves the header to the next scene.
    if (!isNewScene)
        return;
    unflatten();
    if (GameUI* ui = TalvoroGame::ui()) {
        ui->showMenuScene();
        ui->resumeTimer();
    }
}

unsigned MenuScene::backButtonHandler()
{
    // The order decides what the press does: it is swallowed during a transition, an open panel or
    // a move, then goes to an open dialog, then leads from the level pages to the sets, and only
    // from the sets list asks to exit.
    if (tapsRefused())
        return BACK_ACTION_INTERNAL;
    if (dialogManager() && dialogManager()->currentDialog())
        return Scene::backButtonHandler();
    if (mLevelsPanel && mLevelsPanel->visible()) {
        levelsBackHandler();
        return BACK_ACTION_INTERNAL;
    }
    return BACK_ACTION_EXIT;
}

// The completion callbacks of the panel moves hold a plain this, so they have to be cancelled
// before the scene is taken down.
void MenuScene::destroy()
{
    // No move or delayed call of a menu that has been left runs any more.
    mScope.cancelAll();
    mLeftMove.reset();
    mRightMove.reset();
    mBounceMove.reset();
    Scene::destroy();
}

// --- Level pages ---------------------------------------------------------------------------------

void MenuScene::updateGameListing(const std::string& setID)
{
    const SetRecord* set = Config::setData(setID);
    if (!set) {
        // Forgetting the selection tells loadCompleted that the set was not found.
        mSelectedSetID.reset();
        return;
    }
    if (mSelectedSetID == setID)
        return;
    mSelectedSetID = setID;
    if (BackgroundControl* root = rootObject())
        root->loadBackgroundSet(set->backgroundSet);
    loadLevels(setID);
}

// Takes the buttons away before the pages that contain them. The dots are replaced separately, in
// levelScrollerSlideComplete.
void MenuScene::clearLevelPages()
{
    for (const LevelListingPtr& button : mLevelListings)
        button->removeFromParent(true);
    mLevelListings.clear();
    for (const auto& [index, page] : mLevelPageObjects)
        page->removeFromParent(true);
    mLevelPageObjects.clear();
}

void MenuScene::loadLevels(const std::string& setID)
{
    const SetRecord* set = Config::setData(setID);
    if (!set)
        return;
    clearLevelPages();
    const auto levelCount = static_cast<int>(set->levels.size());
    // Whole division counts full pages only, and the dots and the opening page go by this count,
    // so a set is expected to fill its last page. If a page held 12 levels, 36 would give 3 pages.
    mLevelPageCount = static_cast<unsigned>(levelCount / LEVELS_PER_PAGE);

    const nlohmann::json* record = ensureLevelTables();
    const nlohmann::json noRecord = nlohmann::json::object();
    const nlohmann::json& player = record ? *record : noRecord;

    const unsigned completed = completedInSet(player, setID);

    // Three pages give 3 × 23 + 2 × 20 = 109 units, with the dots at 0, 43 and 86. Zero pages are
    // handled apart because the count is unsigned and one less would wrap.
    mTotalPaginationWidth = mLevelPageCount > 0 ? DOT_WIDTH * mLevelPageCount + DOT_GAP * (mLevelPageCount - 1) : 0;
    mPaginationXValues.clear();
    for (unsigned i = 0; i < mLevelPageCount; ++i)
        mPaginationXValues.push_back((DOT_WIDTH + DOT_GAP) * static_cast<double>(i));

    const auto ownRow = mSetListingObjects.find(setID);
    const int rowProgress = ownRow != mSetListingObjects.end() ? static_cast<int>(ownRow->second->getProgress()) : -1;
    const std::weak_ptr<MenuScene> self = std::static_pointer_cast<MenuScene>(shared_from_this());

    // How many more levels of the current page may be open though not finished. Started and unseen
    // levels use up places, completed ones do not. With 3 places, an open page saved as completed,
    // started and then nothing shows one completed, one started, two unseen and the rest locked.
    int openPlaces = OPEN_PLACES_PER_PAGE;
    for (int i = 0; i < levelCount; ++i) {
        const int p = i / LEVELS_PER_PAGE;
        if (i % LEVELS_PER_PAGE == 0)
            openPlaces = OPEN_PLACES_PER_PAGE;
        // The column is taken from i itself, which works as long as a page holds whole rows. With
        // 12 levels to a page and 4 columns, index 17 is on page 1 at column 1, row 1.
        const int column = i % LEVEL_COLUMNS;
        const int row = (i % LEVELS_PER_PAGE) / LEVEL_COLUMNS;
        const bool pageOpen = PlayerRecord::isPageOpen(completed, p);

        LevelPageListingPtr& page = mLevelPageObjects[p];
        if (!page) {
            // The page takes the touches between its buttons, so a swipe starting anywhere on
            // it moves the pager.
            display::ImagePtr background = gameImage("bgSets");
            background->setTouchable(true);
            // Scaled before the page is made, as the page's constructor centres the background by
            // the width it has then.
            background->setScale(PAGE_BACKGROUND_SCALE);
            page = std::make_shared<LevelPageListing>(background, static_cast<float>(TARGET_LEVEL_SCROLLER_PAGE_WIDTH));
            page->setPosition(static_cast<float>(p * TARGET_LEVEL_SCROLLER_PAGE_WIDTH), 0);

            auto arrow = std::make_shared<S_UIButton>(DialogArt::picture("MenuBackArrow", GAME_ATLAS));
            arrow->setPosition(page->internalXOffset() + BACK_ARROW_X, page->internalYOffset() + BACK_ARROW_Y);
            arrow->addEventListener(display::Event::TRIGGERED, [self](display::Event&) {
                if (auto menu = self.lock())
                    menu->levelsBackHandler();
            });
            page->setBackArrow(arrow);

            SetListingPtr copy = createSetListing(setID, *set, player, rowProgress);
            copy->setScale(SET_COPY_SCALE);
            copy->setPosition(page->internalXOffset() + SET_COPY_X, page->internalYOffset() + SET_COPY_Y);
            copy->setTouchable(false);
            copy->flatten();
            page->addChild(copy);
            mLevelScroller->viewPort()->addChild(page);
        }

        const std::string key = PlayerRecord::levelKey(setID, i);
        std::string state;
        // The tutorial flow overrides what is saved and opens the first level alone.
        if (mShowTutorialFlow) {
            state = i == 0 ? LEVEL_UNSEEN : LEVEL_LOCKED;
        } else if (const PlayerRecord::LevelState saved = PlayerRecord::levelState(&player, key);
                   saved == PlayerRecord::LevelState::Completed) {
            state = LEVEL_COMPLETED;
        } else if (saved == PlayerRecord::LevelState::Started) {
            state = LEVEL_STARTED;
            // Held at zero, since more levels may have been started than there are places.
            openPlaces = std::max(openPlaces - 1, 0);
        } else if (pageOpen && openPlaces > 0) {
            state = LEVEL_UNSEEN;
            --openPlaces;
        } else {
            state = LEVEL_LOCKED;
        }

        auto button = std::make_shared<LevelListing>(DialogArt::picture(state, GAME_ATLAS), state);
        // A closed page shows its buttons without numbers and gets the lock over them below.
        if (pageOpen) {
            button->addChild(DialogArt::text(1, 0, button->buttonWidth() - 1,
                                             button->buttonHeight() - LEVEL_NUMBER_BOTTOM, std::to_string(i + 1),
                                             LEVEL_NUMBER_SIZE, true, state == LEVEL_COMPLETED ? BLACK : WHITE));
        }
        // A locked button gets no listener, so levelListingHandler need not test for the state.
        if (state != LEVEL_LOCKED) {
            const std::weak_ptr<LevelListing> weakButton = button;
            button->addEventListener(display::TouchEvent::TOUCH, [self, weakButton](display::Event& event) {
                auto menu = self.lock();
                auto touched = weakButton.lock();
                if (menu && touched)
                    menu->levelListingHandler(static_cast<display::TouchEvent&>(event), touched);
            });
        }
        if (mShowTutorialFlow && i == 0)
            button->showHighlight();
        // The index runs through the whole set, not the page, and levelListingHandler hands it on
        // as the level to start.
        button->setLevelIndex(i);
        button->setPosition(
            page->internalXOffset() + LEVELS_X + static_cast<float>(column) * (button->buttonWidth() + LEVEL_GAP),
            page->internalYOffset() + LEVELS_Y + static_cast<float>(row) * (button->buttonHeight() + LEVEL_GAP));
        button->flatten();
        mLevelListings.push_back(button);
        page->addChild(button);
    }

    // A second pass, because the lock has to be added after the page's buttons to lie over them,
    // and flattening has to follow both. With 5 levels completed and 12 to a page, a closed page 2
    // reads 5/24.
    for (const auto& [p, page] : mLevelPageObjects) {
        if (!PlayerRecord::isPageOpen(completed, p))
            page->addLockImage(std::to_string(completed) + "/" + std::to_string(LEVELS_PER_PAGE * p));
        page->flatten();
    }

    // A newly chosen set opens on its first page; loadCompleted then moves on if another was asked
    // for.
    mLevelScroller->throwToPage(0, -1, 0);
    mLevelScroller->updateLimits();
    mLevelScroller->setHorizontalAutoScrollTweenCompleteFunc([self] {
        if (auto menu = self.lock())
            menu->levelScrollerSlideComplete();
    });
    levelScrollerSlideComplete();
}

// Makes the dots anew instead of swapping pictures, since both the number of pages and the current
// page may have changed. It depends on loadLevels having filled mPaginationXValues for
// mLevelPageCount pages.
void MenuScene::levelScrollerSlideComplete()
{
    if (mLevelPaginationDots)
        mLevelPaginationDots->removeFromParent(true);
    mLevelPaginationDots = std::make_shared<display::Sprite>();
    mLevelPaginationDots->setTouchable(false);
    // In the panel's own units. A pager 1024 wide with three pages puts the row at 512 - 54.5 =
    // 457.5. The vertical place is multiplied by the scale because the pager's own height is.
    mLevelPaginationDots->setPosition(
        static_cast<float>(mLevelScroller->actualWidth() * 0.5 - mTotalPaginationWidth * 0.5),
        static_cast<float>((TARGET_LEVEL_SCROLLER_HEIGHT - DOTS_ABOVE_PAGER_BOTTOM) * mLevelScrollerScale));
    for (unsigned i = 0; i < mLevelPageCount; ++i) {
        const bool current = static_cast<int>(i) == mLevelScroller->horizontalPageIndex();
        auto dot = std::make_shared<display::Image>(
            DialogArt::picture(current ? "paginationLight" : "paginationDark", UI_ATLAS));
        dot->setTouchable(false);
        dot->setPosition(static_cast<float>(mPaginationXValues[i]), dot->height() * 0.5f);
        mLevelPaginationDots->addChild(dot);
    }
    mLevelPaginationDots->flatten();
    // Added to the panel rather than the viewport, so the dots stay still while the pages move
    // under them.
    mLevelsPanel->addChild(mLevelPaginationDots);
}

void MenuScene::levelListingHandler(const display::TouchEvent& event, const LevelListingPtr& button)
{
    if (tapsRefused() || mLevelScroller->isDragging())
        return;
    if (!isTapOn(event, *button) || !mSelectedSetID)
        return;
    const SetRecord* set = Config::setData(*mSelectedSetID);
    if (!set)
        return;
    const int i = button->levelIndex();
    if (*mSelectedSetID == Config::TUTORIAL_SET_VAL && i == 0)
        TalvoroGame::logOneShotEvent("onboard_select_lv1");
    // The index is checked before it becomes unsigned, where a negative one would turn into a huge
    // number.
    if (i < 0 || static_cast<std::size_t>(i) >= set->levels.size() || (mShowTutorialFlow && i != 0))
        return;

    GameUI* ui = TalvoroGame::ui();
    SceneManager* scenes = sceneManager();
    // Checked before the sound, so that a tap that cannot start a level stays silent and leaves
    // the menu as it is.
    if (!ui || !scenes || !ui->sceneFactories().gameScene) {
        runtime::Trace::line("Main menu: no level screen to build");
        return;
    }
    LevelAssets::playEffect("menu_sound", MENU_SOUND_VOLUME);
    ui->startLevel(*mSelectedSetID, static_cast<unsigned>(i), {});
}
