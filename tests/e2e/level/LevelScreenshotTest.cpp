// The first level in the whole game on the headless runtime: after Play the level slides in over
// a stand-in scene, the free tile floats blue with its white letter beside the gold given tiles,
// and a drag with the test driver carries it onto its slot, where it is pulled in; that solves
// the level, whose tiles turn gold under the victory overlay at the top of the stage while the
// board shrinks below it and the summary rises under it, whose Continue slides the next level in;
// checked on screenshots by sampling colours and on the level's state.

#include "../core/GameHarness.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/SummaryDialog.h"
#include "Scenes/GameScene.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "UI/widgets/S_UIButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using coretest::Game;
using headless::Screenshot;

std::filesystem::path shotsDir() { return headless::madeDirectory(LEVEL_SHOTS_DIR); }

// The main menu stand-in the level slides in over.
class BlankScene : public Scene {
public:
    BlankScene() : Scene(this) {}

protected:
    void load(const ScenePtr&, bool) override {}
};

using headless::channel;

// Whether a pixel shows the tile picture under this tint: no channel above the tint's, red and
// blue in the tint's proportion, and not dark.
void expectTintedBy(std::uint32_t pixel, std::uint32_t tint, const char* where)
{
    const double r = channel(pixel, 16), g = channel(pixel, 8), b = channel(pixel, 0);
    EXPECT_LE(r, channel(tint, 16) + 2) << where << std::hex << " " << pixel;
    EXPECT_LE(g, channel(tint, 8) + 2) << where << std::hex << " " << pixel;
    EXPECT_LE(b, channel(tint, 0) + 2) << where << std::hex << " " << pixel;
    EXPECT_GT(r + g + b, 200) << where << std::hex << " " << pixel;
    const double tintMax = std::max({channel(tint, 16), channel(tint, 8), channel(tint, 0)});
    const double pixelMax = std::max({r, g, b});
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(channel(pixel, shift) / pixelMax, channel(tint, shift) / tintMax, 0.08)
            << where << std::hex << " " << pixel;
}

// Near-white pixels (the letter) within a box around a point.
int whitePixels(const Screenshot& shot, float cx, float cy, float half)
{
    int count = 0;
    for (float y = cy - half; y <= cy + half; y += 2)
        for (float x = cx - half; x <= cx + half; x += 2) {
            const std::uint32_t c = shot.at(x, y);
            if (channel(c, 16) > 235 && channel(c, 8) > 235 && channel(c, 0) > 235)
                ++count;
        }
    return count;
}

// Magenta pixels (the victory ribbon) along a row of the stage.
int magentaRow(const Screenshot& shot, float y)
{
    int count = 0;
    for (float x = 0; x < 640; x += 4) {
        const std::uint32_t c = shot.at(x, y);
        if (channel(c, 16) > 150 && channel(c, 0) > 150 && channel(c, 8) < 120)
            ++count;
    }
    return count;
}

class LevelScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<Game>("desktop", dir.path());
        ASSERT_TRUE(game->runToPlay());
        game->tapPlay();
        // Played before: no first-play tutorial.
        (*TalvoroGame::userData())["onboard_tutorial_spawn"] = true;
        SceneManager* scenes = TalvoroGame::sceneManager();
        scenes->loadNewScene(std::make_shared<BlankScene>());
        level = GameScene::forLevel("1", 0);
        scenes->transitionToScene(level, true, std::make_shared<SceneSlideTransition>("x", 1.6));
        game->driver().runSeconds(2.5);
        ASSERT_TRUE(level->gameActive());
    }
    void TearDown() override
    {
        level.reset();
        game.reset();
    }

    std::unique_ptr<Screenshot> shot(const char* name) { return game->screenshot(shotsDir() / name); }

    headless::TempDir dir;
    std::unique_ptr<Game> game;
    std::shared_ptr<GameScene> level;
};

} // namespace

TEST_F(LevelScreenshotTest, TheFreeTileIsDraggedOntoItsSlotAndTheLevelIsWon)
{
    LetterPtr tile = level->letter("5"); // the "i" of WEE / BiD / LAB
    TileSlotPtr slot = level->tile("1_1");
    ASSERT_TRUE(tile && slot);
    ASSERT_TRUE(tile->body());
    const float s = static_cast<float>(level->gameContentScale());
    const float quarter = 120 * s / 4; // a quarter of a tile's side: on its face, off its letter

    auto before = shot("level_before_drag.png");
    ASSERT_TRUE(before->valid());
    const float tx = tile->x();
    const float ty = tile->y();
    expectTintedBy(before->at(tx - quarter, ty + quarter), Letter::TileColorFree, "free tile");
    EXPECT_GT(whitePixels(*before, tx, ty, quarter), 10) << "the free tile's letter";
    LetterPtr given = level->letter("1"); // the "W" in the top-left corner
    expectTintedBy(before->at(given->x() - quarter, given->y() + quarter), Letter::TileColorLocked, "given tile");
    EXPECT_GT(whitePixels(*before, given->x(), given->y(), quarter), 10) << "the given tile's letter";
    // the empty slot is not a tile colour: the slot picture on the dark board
    const float sx = slot->globalX() + slot->width() / 2;
    const float sy = slot->globalY() + slot->height() / 2;
    EXPECT_LT(channel(before->at(sx - quarter, sy + quarter), 0), 200);

    game->driver().drag(tx, ty, sx, sy, 0.6);
    ASSERT_TRUE(game->driver().runUntil([&] { return tile->isPlaced(); }, 5));
    EXPECT_EQ(slot->placedLetterID(), "5");
    EXPECT_FALSE(slot->placingTile());
    EXPECT_FLOAT_EQ(tile->x(), sx);
    EXPECT_FLOAT_EQ(tile->y(), sy);
    EXPECT_TRUE(level->gameOver()) << "the only free tile completes the board";

    // the overlay has turned in and risen, the plate shows, the board has shrunk below them
    game->driver().runSeconds(3);
    auto after = shot("level_victory.png");
    ASSERT_TRUE(after->valid());
    EXPECT_TRUE(tile->isLocked());
    EXPECT_EQ(tile->parent(), level->boardLayer().get());
    const display::ImagePtr& overlay = level->victoryOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parent(), TalvoroGame::ui());
    EXPECT_FLOAT_EQ(overlay->y(), 2 + overlay->height() / 2);
    ASSERT_TRUE(level->victoryPopupSprite());
    EXPECT_FLOAT_EQ(level->victoryPopupSprite()->alpha(), 1);
    const display::Rectangle board = level->boardLayer()->getBounds(nullptr);
    EXPECT_NEAR(board.y, 12 + overlay->height(), 1);
    EXPECT_NEAR(board.x + board.width / 2, 320, 1);

    // the placed tile has turned gold where the board now shows it
    const display::Rectangle placed = tile->getBounds(nullptr);
    const float px = placed.x + placed.width / 2;
    const float py = placed.y + placed.height / 2;
    const float q = placed.width / 4;
    expectTintedBy(after->at(px - q, py + q), Letter::TileColorLocked, "won tile");
    // the overlay's magenta ribbon runs across the top of the stage, and nowhere below the board
    EXPECT_GT(magentaRow(*after, overlay->y() - overlay->height() / 4), 60);
    EXPECT_EQ(magentaRow(*after, board.y + board.height + 40), 0);

    const nlohmann::json& record = *TalvoroGame::userData();
    EXPECT_TRUE(record["levelCompleted"].contains("1_0"));
    EXPECT_EQ(record["highScores"]["1_0"].size(), 1u);

    // the summary stands below the board; its Continue button slides the next level in
    auto summary = std::dynamic_pointer_cast<SummaryDialog>(TalvoroGame::dialogManager()->currentDialog());
    ASSERT_TRUE(summary);
    EXPECT_GT(summary->okButton()->getBounds(nullptr).y, board.y + board.height);
    const display::Rectangle ok = summary->okButton()->getBounds(nullptr);
    game->driver().tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
    game->driver().runSeconds(2.5);
    auto next = std::dynamic_pointer_cast<GameScene>(TalvoroGame::sceneManager()->currentScene());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->levelKey(), "1_1");
    EXPECT_TRUE(next->gameActive());
    EXPECT_EQ(TalvoroGame::dialogManager()->currentDialog(), nullptr);
    auto nextShot = shot("level_next.png");
    ASSERT_TRUE(nextShot->valid());
    EXPECT_EQ(magentaRow(*nextShot, 40), 0) << "the overlay went with the won level";
}

TEST_F(LevelScreenshotTest, ATileDraggedOutOfTheWindowFollowsThePointerAndStaysWhereItWasLetGo)
{
    LetterPtr tile = level->letter("5");
    ASSERT_TRUE(tile && tile->body());
    runtime::Application& app = game->app();
    const float unit = static_cast<float>(app.pixelWidth()) / 640.0f;
    const SDL_FPoint from = app.screenToWindow(tile->x() * unit, tile->y() * unit);
    // Off the window's left edge, with the mouse held; then let go out there.
    const SDL_FPoint to{-150, from.y - 200};
    game->driver().dragWindow(from.x, from.y, to.x, to.y, 0.5);
    std::vector<display::Point> path;
    ASSERT_TRUE(game->driver().runUntil(
        [&] {
            path.push_back({tile->x(), tile->y()});
            return game->driver().idle();
        },
        2));
    ASSERT_GE(path.size(), 5u);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LT(std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y), 80)
            << "step " << i << ": the tile moves with the pointer, it never jumps";
    // It followed the pointer up and to the left as far as the board lets a tile go, and was let
    // go there, on the stage (the board's walls hold its edge at the stage's edge).
    const float half = tile->width() / 2;
    EXPECT_LT(tile->x(), 200);
    EXPECT_GE(tile->x() - half, -half / 4);
    EXPECT_NEAR(tile->y(), path.front().y - 200 / unit, 40);
    EXPECT_FALSE(tile->isPlaced());
}

// Tiles never touch in play; the burst is asked for here as the contact listener asks for one
// where two tiles collide hard, on the plain background below the board.
TEST_F(LevelScreenshotTest, AHardCollisionShowsABurstOfSparksThatFadesAway)
{
    const display::Rectangle board = level->boardLayer()->getBounds(nullptr);
    const float x = 320;
    const float y = board.y + board.height + 120;
    const auto sparkPixels = [x, y](const Screenshot& picture, const Screenshot& plain) {
        int count = 0;
        for (float py = y - 60; py <= y + 60; py += 2)
            for (float px = x - 60; px <= x + 60; px += 2)
                if (headless::brightness(picture.at(px, py)) > headless::brightness(plain.at(px, py)) + 60)
                    ++count;
        return count;
    };
    auto plain = shot("burst_before.png");
    ASSERT_TRUE(plain->valid());
    level->addCollisionEffect(x, y, 12, "1-bod_5-bod");
    ASSERT_EQ(level->particleSystems().size(), 1u);
    game->driver().runSeconds(0.3);
    auto burst = shot("burst.png");
    ASSERT_TRUE(burst->valid());
    EXPECT_GT(sparkPixels(*burst, *plain), 40) << "bright sparks around the point of collision";
    EXPECT_EQ(sparkPixels(*plain, *plain), 0);

    game->driver().runSeconds(2);
    EXPECT_TRUE(level->particleSystems().empty());
    auto after = shot("burst_after.png");
    ASSERT_TRUE(after->valid());
    EXPECT_EQ(sparkPixels(*after, *plain), 0) << "the sparks have gone";
}
