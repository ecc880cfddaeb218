// The whole game in-process on the headless runtime, in a window resized from outside after it
// opened: the whole stage is drawn scaled to fit with black bars beside it, a click on the bars
// touches nothing, and a click on the Play button where it is drawn presses it.
#include "GameHarness.h"

#include "Scenes/MenuScene.h"
#include "Scenes/SceneManager.h"

#include <gtest/gtest.h>

using coretest::Game;
using headless::Screenshot;

namespace {

TEST(ResizedWindow, ShowsTheWholeStageWithBarsAndAClickOnTheDrawnPlayPressesIt)
{
    headless::TempDir dir("window-e2e");
    Game game("desktop", dir.path());
    ASSERT_TRUE(game.runToPlay());
    runtime::Application& app = game.app();
    const float unit = static_cast<float>(app.pixelWidth()) / 640.0f; // screen pixels per stage unit

    SDL_SetWindowSize(app.window(), 900, 700);
    ASSERT_TRUE(game.driver().runFrames(2));
    ASSERT_EQ(app.windowPixelWidth(), 900);
    ASSERT_EQ(app.windowPixelHeight(), 700);
    const float scale = 700.0f / static_cast<float>(app.pixelHeight());
    const float left = (900 - static_cast<float>(app.pixelWidth()) * scale) / 2;
    const auto drawnAt = [&](float stageX, float stageY) {
        return SDL_FPoint{left + stageX * unit * scale, stageY * unit * scale};
    };

    const display::Rectangle play = game.root()->playButton()->getBounds(game.root());
    const SDL_FPoint centre = drawnAt(play.x + play.width / 2, play.y + play.height / 2);
    const auto shot = game.screenshot(dir.path() / "resized.png");
    ASSERT_TRUE(shot->valid());
    ASSERT_EQ(shot->width(), 900);
    EXPECT_EQ(shot->pixel(static_cast<int>(left / 2), 350), 0x000000u) << "left bar";
    EXPECT_EQ(shot->pixel(static_cast<int>(900 - left / 2), 350), 0x000000u) << "right bar";
    EXPECT_EQ(shot->pixel(static_cast<int>(left) + 3, 3), 0x3A3A3Au) << "the loading background from its corner";
    const std::uint32_t button = shot->pixel(static_cast<int>(centre.x) - 40, static_cast<int>(centre.y));
    EXPECT_GT(headless::channel(button, 8), headless::channel(button, 16) + 40)
        << "the green Play button is drawn there: " << std::hex << button;

    // On the bar at Play's height: nothing.
    game.driver().tapWindow(left / 2, centre.y);
    game.driver().runSeconds(1);
    EXPECT_NE(game.root()->playButton(), nullptr);
    EXPECT_EQ(TalvoroGame::sceneManager()->currentScene(), nullptr);

    // Where Play is drawn: the menu opens.
    game.driver().tapWindow(centre.x, centre.y);
    ASSERT_TRUE(game.driver().runUntil(
        [] { return std::dynamic_pointer_cast<MenuScene>(TalvoroGame::sceneManager()->currentScene()) != nullptr; },
        2));
}

} // namespace
