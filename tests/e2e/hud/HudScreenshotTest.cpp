// The heads-up display in the whole game on the headless runtime: after Play the menu header slides
// down over the background, the game header shows the running timer, the loading cover darkens
// everything under it; checked on screenshots by sampling colours.

#include "../core/GameHarness.h"

#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "UI/GameUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using coretest::Game;
using headless::Screenshot;

std::filesystem::path shotsDir() { return headless::madeDirectory(HUD_SHOTS_DIR); }

using headless::brightness;
const auto distance = headless::colourDistance;

// The main menu stand-in: it keeps the key on the sets list (the application would close).
class QuietMenu : public Scene, public GameUI::MenuScreen {
public:
    QuietMenu() : Scene(this) {}
    bool isPanelMoving() const override { return false; }
    unsigned backButtonHandler() override
    {
        ++backKeys;
        return BACK_ACTION_INTERNAL;
    }
    int backKeys = 0;

protected:
    void load(const ScenePtr&, bool) override {}
};

class HudScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<Game>("android", dir.path());
        ASSERT_TRUE(game->runToPlay());
        // The display's parts are checked over a plain scene, without the main menu's header.
        game->tapPlayOver(std::make_shared<QuietMenu>());
        ui = TalvoroGame::ui();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->isInitialized());
    }
    void TearDown() override { game.reset(); }

    std::unique_ptr<Screenshot> shot(const char* name) { return game->screenshot(shotsDir() / name); }

    headless::TempDir dir;
    std::unique_ptr<Game> game;
    GameUI* ui = nullptr;
};

TEST_F(HudScreenshotTest, MenuHeaderSlidesDownOverTheBackgroundAndStandsAtTheTop)
{
    auto before = shot("hud_before_menu.png");
    ASSERT_TRUE(before->valid());
    EXPECT_FALSE(ui->visible());

    // What the main menu does 0.2 s after it is loaded.
    auto menu = std::make_shared<QuietMenu>();
    TalvoroGame::sceneManager()->loadNewScene(menu);
    ui->showMenuScene();
    game->driver().runSeconds(0.3);
    auto middle = shot("hud_menu_sliding.png");
    const float ySliding = ui->header()->y();
    game->driver().runSeconds(1.5);
    auto shown = shot("hud_menu_shown.png");

    // The row under the header band keeps the background; the band itself changed.
    const float band = ui->headerHeight();
    ASSERT_FLOAT_EQ(band, 98);
    EXPECT_LT(distance(before->at(320, band + 30), shown->at(320, band + 30)), 8);
    int changed = 0;
    for (float x = 20; x < 640; x += 40)
        if (distance(before->at(x, band / 2), shown->at(x, band / 2)) > 24)
            ++changed;
    EXPECT_GE(changed, 12) << "the header covers the top band across the stage";
    // 0.3 s into the first slide (1.6 s, bouncing in) only the header's bottom strip has come
    // down: its top rows show at the top edge, the middle of the band is still background.
    EXPECT_LT(ySliding, -50);
    EXPECT_GT(distance(before->at(320, 6), middle->at(320, 6)), 24);
    EXPECT_LT(distance(before->at(320, band / 2 + 10), middle->at(320, band / 2 + 10)), 8);

    // The back key reaches the menu through the display and the game keeps running.
    game->driver().keyBack();
    game->driver().runFrames(2);
    EXPECT_EQ(menu->backKeys, 1);
}

TEST_F(HudScreenshotTest, GameHeaderShowsTheBackArrowTimerAndHintCounterAndTheTimerRuns)
{
    auto before = shot("hud_before_game.png");
    ui->showGameScene();
    game->driver().runSeconds(3.5);
    auto shown = shot("hud_game_shown.png");
    EXPECT_GE(ui->timerValue(), 3.4);
    EXPECT_EQ(ui->timerText()->text(), std::to_string(static_cast<int>(ui->timerValue())));

    // The back arrow, the timer plate and the hint button stand where the header puts them.
    const auto centre = [](const display::DisplayObject& part) {
        const display::Rectangle b = part.getBounds(nullptr);
        return std::pair<float, float>{b.x + b.width / 2, b.y + b.height / 2};
    };
    for (const display::DisplayObject* part : {static_cast<const display::DisplayObject*>(ui->gameMenuBtn().get()),
                                               static_cast<const display::DisplayObject*>(ui->timerBg().get()),
                                               static_cast<const display::DisplayObject*>(ui->gameHintsBtn().get())}) {
        const auto [x, y] = centre(*part);
        EXPECT_GT(distance(before->at(x, y), shown->at(x, y)), 24) << x << "," << y;
    }
    // Between the parts the background shows through.
    EXPECT_LT(distance(before->at(170, 40), shown->at(170, 40)), 8);
    EXPECT_LT(distance(before->at(320, 200), shown->at(320, 200)), 8);
}

TEST_F(HudScreenshotTest, LoadingCoverDarkensTheWholeStageAndSaysLoading)
{
    ui->showMenuScene();
    game->driver().runSeconds(1.8);
    auto before = shot("hud_before_loading.png");
    ui->enableLoadingBackground();
    auto loading = shot("hud_loading.png");
    const float h = static_cast<float>(TalvoroGame::stageHeight());
    for (auto [x, y] : {std::pair<float, float>{20, 50}, {320, 150}, {600, h - 20}}) {
        const int was = brightness(before->at(x, y));
        const int now = brightness(loading->at(x, y));
        EXPECT_LT(now, was * 0.4 + 2) << x << "," << y;
    }
    // White letters on the middle row.
    int white = 0;
    for (float x = 40; x < 600; x += 2)
        if (brightness(loading->at(x, h / 2)) > 200)
            ++white;
    EXPECT_GT(white, 10);
    ui->disableLoadingBackground();
    auto after = shot("hud_after_loading.png");
    EXPECT_LT(distance(before->at(320, 150), after->at(320, 150)), 8);
}

} // namespace
