// The main menu in the whole game on the headless runtime: Play brings the menu header and the
// sets list in, a tap on set "1" slides its first level page in, a tap on its first level starts
// the level; checked on screenshots by sampling colours.

#include "../core/GameHarness.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/InfoDialog.h"
#include "Scenes/MenuScene.h"
#include "Scenes/SceneManager.h"
#include "UI/GameUI.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using coretest::Game;
using headless::Screenshot;

std::filesystem::path shotsDir() { return headless::madeDirectory(MENU_SHOTS_DIR); }

using headless::brightness;
const auto distance = headless::colourDistance;

// Pixels of a row of the screenshot that are nearly white.
int whitePixels(const Screenshot& shot, float x0, float x1, float y)
{
    int white = 0;
    for (float x = x0; x < x1; x += 1)
        if (brightness(shot.at(x, y)) > 225)
            ++white;
    return white;
}

// The centre of a display object on the stage.
std::pair<float, float> centre(const display::DisplayObject& object)
{
    const display::Rectangle b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

class MenuScreenshotTest : public ::testing::Test {
protected:
    std::unique_ptr<Screenshot> shot(const char* name) { return game->screenshot(shotsDir() / name); }
    MenuScene* menu() const { return dynamic_cast<MenuScene*>(TalvoroGame::sceneManager()->currentScene().get()); }

    headless::TempDir dir{"menu-e2e"};
    std::unique_ptr<Game> game;
};

TEST_F(MenuScreenshotTest, PlayOpensTheSetsListAndSetOneOpensItsFirstPage)
{
    game = std::make_unique<Game>("android", dir.path());
    ASSERT_TRUE(game->runToPlay());
    game->tapPlay();
    ASSERT_NE(menu(), nullptr) << "Play loads the main menu";
    EXPECT_TRUE(TalvoroGame::musicManager()->soundIsPlaying("menu_music"));
    game->driver().runSeconds(1);
    ASSERT_FALSE(menu()->isPanelMoving()) << "the bounce-in is over";
    auto sets = shot("menu_sets.png");
    ASSERT_TRUE(sets->valid());

    // The header stands in the top band; the sets panel, darker than the background beside it,
    // in the middle; the background shows at the sides.
    const float stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    const std::uint32_t left = sets->at(10, 500);
    const std::uint32_t right = sets->at(630, 500);
    EXPECT_LT(distance(left, right), 30) << "the same background on both sides";
    const MenuScene::Layout& layout = menu()->layout();
    const float panelX = static_cast<float>(layout.rightSetOnscreenX);
    const float panelY = static_cast<float>(layout.rightSetOnscreenY);
    const std::uint32_t panel = sets->at(panelX + 450, panelY + 40);
    EXPECT_GT(distance(panel, left), 24) << "the panel stands out from the background";
    EXPECT_GT(distance(sets->at(320, 40), sets->at(320, stageHeight - 10)), 24) << "the header is down";
    // "SETS" in white at the panel's top left.
    EXPECT_GT(whitePixels(*sets, panelX + 30, panelX + 220, panelY + 50), 20);

    // The first-play flow: row 1 bright and highlighted, the others greyed to half.
    const auto& rows = menu()->setListingObjects();
    const display::Rectangle row1 = rows.at("1")->getBounds(nullptr);
    const display::Rectangle row2 = rows.at("2")->getBounds(nullptr);
    EXPECT_FLOAT_EQ(row1.x, panelX + 21.5f);
    EXPECT_FLOAT_EQ(row1.y, panelY + 80);
    EXPECT_FLOAT_EQ(row2.y - row1.y, 148);
    const std::uint32_t row1Base = sets->at(row1.x + 300, row1.y + 70);
    const std::uint32_t row2Base = sets->at(row2.x + 300, row2.y + 70);
    EXPECT_GT(distance(row1Base, panel), 16) << "the row picture is drawn";
    EXPECT_GT(brightness(row1Base), brightness(row2Base)) << "the other rows are greyed";
    // Title and difficulty in white beside the icon, the progress "0/48" at the bottom right.
    EXPECT_GT(whitePixels(*sets, row1.x + 128, row1.x + 300, row1.y + 27 + 22), 10);
    EXPECT_GT(whitePixels(*sets, row1.x + 128, row1.x + 300, row1.y + 77 + 22), 10);
    EXPECT_GT(whitePixels(*sets, row1.x + 400, row1.x + 530, row1.y + 143 - 40), 10);
    // The mini board: white squares in the icon.
    const display::Rectangle icon = rows.at("1")->icon()->getBounds(nullptr);
    const auto [iconX, iconY] = std::pair<float, float>{icon.x + icon.width / 2, icon.y + icon.height / 2 - 4};
    EXPECT_GT(brightness(sets->at(iconX, iconY)), 235) << "the middle square of the 3 × 3 board";

    // The list scrolls up to the more-games row; the last set row shows whole.
    game->driver().drag(320, 800, 320, 300, 0.5);
    game->driver().runSeconds(1.5);
    auto scrolled = shot("menu_sets_scrolled.png");
    const display::Rectangle more = menu()->moreGamesButton()->getBounds(nullptr);
    const display::Rectangle row5 = rows.at("5")->getBounds(nullptr);
    EXPECT_LT(more.y + more.height, panelY + 770) << "the more-games row is in the window";
    EXPECT_GT(row5.y, panelY + 80) << "the last set row is in the window";
    // The progress text at the bottom right of row 5 (greyed, as the rows after the first) is
    // drawn, though the row was recorded half outside the window.
    int litPixels = 0;
    for (float x = row5.x + 400; x < row5.x + 530; ++x)
        if (brightness(scrolled->at(x, row5.y + 143 - 40)) > 140)
            ++litPixels;
    EXPECT_GT(litPixels, 10);
    EXPECT_GT(distance(scrolled->at(more.x + 20, more.y + more.height / 2), panel), 24) << "the button is drawn";
    game->driver().drag(320, 300, 320, 800, 0.5);
    game->driver().runSeconds(1.5);

    // Set "1": its first page slides in from the right.
    const auto [tapX, tapY] = centre(*rows.at("1"));
    game->driver().tap(tapX, tapY);
    game->driver().runSeconds(0.3);
    auto moving = shot("menu_sliding.png");
    game->driver().runSeconds(0.8);
    auto page = shot("menu_set1_page.png");
    ASSERT_EQ(menu()->selectedSetID(), "1");
    EXPECT_FALSE(menu()->setsPanel()->visible());
    EXPECT_TRUE(menu()->levelsPanel()->visible());
    EXPECT_GT(distance(moving->at(630, 500), right), 24) << "mid-slide the page covers the right edge";

    // The page: level 1 open (purple, white number, highlighted), level 2 locked (grey), the
    // back arrow (orange) at the top left, the lit dot first.
    const auto& buttons = menu()->levelListings();
    const auto [l1x, l1y] = centre(*buttons[0]);
    const auto [l2x, l2y] = centre(*buttons[1]);
    const std::uint32_t open = page->at(l1x - 40, l1y + 30);
    const std::uint32_t locked = page->at(l2x - 40, l2y + 30);
    EXPECT_GT(((open >> 16) & 0xFF) + (open & 0xFF), 2 * ((open >> 8) & 0xFF) + 60) << std::hex << open;
    EXPECT_LT(distance(locked, 0x4A505E), 40) << std::hex << locked;
    int numberWhite = 0;
    for (float x = l1x - 20; x < l1x + 20; ++x)
        for (float y = l1y - 20; y < l1y + 20; y += 4)
            if (brightness(page->at(x, y)) > 225)
                ++numberWhite;
    EXPECT_GT(numberWhite, 10) << "the number 1";
    const auto [arrowX, arrowY] = centre(*menu()->levelPageObjects().at(0)->backArrow());
    const std::uint32_t arrow = page->at(arrowX, arrowY + 28);
    EXPECT_GT((arrow >> 16) & 0xFF, (arrow & 0xFF) + 60) << std::hex << arrow;
    const display::Rectangle dots = menu()->levelPaginationDots()->getBounds(nullptr);
    const std::uint32_t lit = page->at(dots.x + 11.5f, dots.y + 11.5f);
    const std::uint32_t dark = page->at(dots.x + 43 + 11.5f, dots.y + 11.5f);
    EXPECT_GT(brightness(lit), brightness(dark) + 40) << std::hex << lit << " " << dark;
    // The sets list has gone: at its row 1 the page shows now.
    EXPECT_GT(distance(page->at(row1.x + 300, row1.y + 70), row1Base), 16);

    // The first level: the menu slides out, the level screen in.
    game->driver().tap(l1x, l1y);
    game->driver().runSeconds(2.5);
    auto level = shot("menu_level_started.png");
    const auto* screen = dynamic_cast<const GameUI::LevelScreen*>(TalvoroGame::sceneManager()->currentScene().get());
    ASSERT_NE(screen, nullptr) << "the level screen is current";
    EXPECT_EQ(screen->setID(), "1");
    EXPECT_EQ(screen->levelIndex(), 0u);
    EXPECT_FALSE(TalvoroGame::musicManager()->soundIsAdded("menu_music")) << "the menu music stopped";
}

TEST_F(MenuScreenshotTest, BackKeyGoesToADialogThenFromThePagesToTheSetsThenLeavesTheApplication)
{
    game = std::make_unique<Game>("android", dir.path());
    ASSERT_TRUE(game->runToPlay());
    game->tapPlay();
    game->driver().runSeconds(1);
    const auto [x, y] = centre(*menu()->setListingObjects().at("1"));
    game->driver().tap(x, y);
    game->driver().runSeconds(1);
    ASSERT_TRUE(menu()->levelsPanel()->visible());
    // A notice over the pages takes the key first.
    bool answered = false;
    TalvoroGame::dialogManager()->displayDialog(std::make_shared<InfoDialog>("Notice", [&] { answered = true; }),
                                                DialogManager::ERROR_LAYER);
    game->driver().runFrames(2);
    game->driver().keyBack();
    game->driver().runSeconds(0.5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(TalvoroGame::dialogManager()->currentDialog(), nullptr);
    EXPECT_TRUE(menu()->levelsPanel()->visible()) << "the dialog used the key";
    EXPECT_FALSE(menu()->isPanelMoving());

    game->driver().keyBack();
    game->driver().runSeconds(1);
    EXPECT_TRUE(menu()->setsPanel()->visible());
    EXPECT_FALSE(menu()->levelsPanel()->visible());
    EXPECT_FALSE(game->app().hasEnded());
    game->driver().keyBack();
    game->driver().runFrames(2);
    EXPECT_TRUE(game->app().hasEnded()) << "on the sets list the back key closes the game";
}

TEST_F(MenuScreenshotTest, AReturningPlayersProgressShowsOnTheRowsAndPages)
{
    game = std::make_unique<Game>("android", dir.path());
    ASSERT_TRUE(game->runToPlay());
    nlohmann::json& record = *TalvoroGame::userData();
    record["onboard_tutorial_spawn"] = true;
    for (int i = 0; i < 17; ++i)
        record["levelCompleted"]["2_" + std::to_string(i)] = 40;
    record["levelProgress"]["2_17"] = {{"placedTiles", nlohmann::json::object()}, {"time", 12.5}};
    game->tapPlay();
    game->driver().runSeconds(1);
    auto sets = shot("menu_progress_sets.png");
    const SetListing& row2 = *menu()->setListingObjects().at("2");
    EXPECT_EQ(row2.progressText()->text(), "17/48");
    // Its first star is filled (gold), the second not.
    const display::Rectangle star1 = row2.stars()[0]->getBounds(nullptr);
    const display::Rectangle star2 = row2.stars()[1]->getBounds(nullptr);
    const std::uint32_t filled = sets->at(star1.x + star1.width / 2, star1.y + star1.height / 2);
    const std::uint32_t empty = sets->at(star2.x + star2.width / 2, star2.y + star2.height / 2);
    EXPECT_GT(((filled >> 16) & 0xFF), (filled & 0xFF) + 60) << std::hex << filled;
    EXPECT_GT(brightness(filled), brightness(empty) + 40) << std::hex << filled << " " << empty;
    EXPECT_FLOAT_EQ(row2.alpha(), 1) << "no first-play greying";

    const auto [x, y] = centre(row2);
    game->driver().tap(x, y);
    game->driver().runSeconds(1);
    auto first = shot("menu_progress_page1.png");
    const auto& buttons = menu()->levelListings();
    const auto [cx, cy] = centre(*buttons[0]);
    const std::uint32_t completed = first->at(cx - 45, cy + 30);
    EXPECT_LT(distance(completed, 0xF7E7B5), 40) << std::hex << completed;
    int black = 0;
    for (float px = cx - 20; px < cx + 20; ++px)
        if (brightness(first->at(px, cy - 4)) < 60)
            ++black;
    EXPECT_GT(black, 3) << "a black number on a completed level";

    // The second page is open: level 17 completed, 18 started (blue), 19 to 25 open, 26 locked.
    game->driver().drag(580, 500, 120, 500, 0.4);
    game->driver().runSeconds(1);
    ASSERT_EQ(menu()->levelScroller()->horizontalPageIndex(), 1);
    auto second = shot("menu_progress_page2.png");
    const auto [sx, sy] = centre(*buttons[17]);
    const std::uint32_t started = second->at(sx - 45, sy + 30);
    EXPECT_GT(started & 0xFF, ((started >> 16) & 0xFF) + 60) << std::hex << started;
    EXPECT_EQ(buttons[24]->state(), MenuScene::LEVEL_UNSEEN);
    EXPECT_EQ(buttons[25]->state(), MenuScene::LEVEL_LOCKED);

    // The third page is locked and says how far the player is.
    game->driver().drag(580, 500, 120, 500, 0.4);
    game->driver().runSeconds(1);
    ASSERT_EQ(menu()->levelScroller()->horizontalPageIndex(), 2);
    auto third = shot("menu_progress_page3.png");
    // The dots follow the page.
    const display::Rectangle dots = menu()->levelPaginationDots()->getBounds(nullptr);
    EXPECT_GT(brightness(third->at(dots.x + 86 + 11.5f, dots.y + 11.5f)),
              brightness(third->at(dots.x + 11.5f, dots.y + 11.5f)) + 40);
    const LevelPageListing& page = *menu()->levelPageObjects().at(2);
    ASSERT_NE(page.lockText(), nullptr);
    EXPECT_EQ(page.lockText()->text(), "17/32");
    const display::Rectangle lock = page.lockImage()->getBounds(nullptr);
    EXPECT_GT(
        distance(third->at(lock.x + lock.width / 2, lock.y + 40), second->at(lock.x + lock.width / 2, lock.y + 40)), 24)
        << "the lock stands where the open page shows a level";
}

} // namespace
