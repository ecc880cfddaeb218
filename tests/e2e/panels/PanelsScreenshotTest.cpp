// The help and settings panels in the whole game on the headless runtime: after Play the menu
// header stands over a plain menu; a tap on Help drops the help panel with its first page and
// dots over the darkened menu, a throw shows the second page, a tap on Settings swaps in the
// settings panel with its switches and the Android service row, a tap on the effects switch
// turns it off, and the back key closes the panel. Checked on screenshots by sampling colours.

#include "GameHarness.h"

#include "Dialogs/ConfirmDialog.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/HelpTutDialog.h"
#include "Dialogs/HintTutDialog.h"
#include "PlainScene.h"
#include "PlayerRecord.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "TestSettings.h"
#include "UI/GameUI.h"
#include "UI/HelpSettingsPanels.h"
#include "UI/widgets/S_UIButton.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/LocalStorage.h"
#include "platform/assets/AssetManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using coretest::Game;
using headless::Screenshot;

constexpr std::uint32_t MENU_COLOUR = 0x2A8F6A;

std::filesystem::path shotsDir() { return headless::madeDirectory(PANELS_SHOTS_DIR); }

using headless::channel;
using headless::darkened;
const auto distance = headless::colourDistance;

// A main menu stand-in of one colour that keeps the back key.
class PlainMenu : public headless::PlainScene, public GameUI::MenuScreen {
public:
    PlainMenu() : PlainScene(MENU_COLOUR) {}
    bool isPanelMoving() const override { return false; }
    unsigned backButtonHandler() override { return BACK_ACTION_INTERNAL; }
};

// The centre of a display object on the stage.
std::pair<float, float> centre(const display::DisplayObject& part)
{
    const display::Rectangle b = part.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

class PanelsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<Game>("android", dir.path(), true, headless::settingsWithGoogleGamesIds());
        ASSERT_TRUE(game->runToPlay());
        // Play, then the plain menu in the main menu's place at once.
        const display::Rectangle play = game->root()->playButton()->getBounds(game->root());
        game->driver().tap(play.x + play.width / 2, play.y + play.height / 2);
        ASSERT_TRUE(game->driver().runUntil([] { return TalvoroGame::ui() && TalvoroGame::ui()->isInitialized(); }, 2));
        TalvoroGame::sceneManager()->loadNewScene(std::make_shared<PlainMenu>());
        ui = TalvoroGame::ui();
        ASSERT_NE(ui, nullptr);
        panels = dynamic_cast<HelpSettingsPanels*>(ui->panels());
        ASSERT_NE(panels, nullptr);
        // What the main menu does once it is loaded; the first slide takes 1.6 s.
        ui->showMenuScene();
        game->driver().runSeconds(2);
    }
    void TearDown() override { game.reset(); }

    std::unique_ptr<Screenshot> shot(const char* name) { return game->screenshot(shotsDir() / name); }
    void tap(const display::DisplayObject& part)
    {
        const auto [x, y] = centre(part);
        game->driver().tap(x, y);
        game->driver().runFrames(3);
    }

    /// A stage point as a point of the window's renderer output.
    SDL_FPoint windowPoint(float x, float y)
    {
        const float unit = static_cast<float>(game->app().pixelWidth()) / 640;
        return game->app().screenToWindow(x * unit, y * unit);
    }
    /// The mouse moves to a stage point without a button, through SDL as the window system
    /// reports it (a hover); two frames run.
    void hover(float x, float y)
    {
        runtime::Application& app = game->app();
        const SDL_FPoint at = windowPoint(x, y);
        int w = app.windowPixelWidth();
        int h = app.windowPixelHeight();
        SDL_GetWindowSize(app.window(), &w, &h);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = SDL_GetWindowID(app.window());
        motion.motion.x = static_cast<int>(std::lround(at.x * static_cast<float>(w) / app.windowPixelWidth()));
        motion.motion.y = static_cast<int>(std::lround(at.y * static_cast<float>(h) / app.windowPixelHeight()));
        SDL_PushEvent(&motion);
        game->driver().runFrames(2);
    }
    /// The mouse comes to the middle of `part` and clicks it there.
    void click(const display::DisplayObject& part)
    {
        const auto [x, y] = centre(part);
        hover(x, y);
        const SDL_FPoint at = windowPoint(x, y);
        game->driver().tapWindow(at.x, at.y);
        game->driver().runFrames(3);
    }

    headless::TempDir dir;
    std::unique_ptr<Game> game;
    GameUI* ui = nullptr;
    HelpSettingsPanels* panels = nullptr;
};

TEST_F(PanelsScreenshotTest, HelpThenSettingsOpenFromTheHeaderOverTheDarkenedMenu)
{
    auto menu = shot("panels_menu.png");
    ASSERT_TRUE(menu->valid());
    EXPECT_LT(distance(menu->at(10, 900), MENU_COLOUR), 6);

    tap(*ui->helpBtn());
    ASSERT_TRUE(panels->helpShown());
    auto help = shot("panels_help.png");
    // Left and right of the panel the menu is darkened; the header band is not.
    EXPECT_LT(distance(help->at(8, 900), darkened(MENU_COLOUR)), 6);
    EXPECT_LT(distance(help->at(632, 500), darkened(MENU_COLOUR)), 6);
    EXPECT_LT(distance(help->at(320, 49), menu->at(320, 49)), 8);
    // The panel covers the middle of the stage.
    EXPECT_GT(distance(help->at(320, 150), darkened(MENU_COLOUR)), 24);
    EXPECT_GT(distance(help->at(320, 500), darkened(MENU_COLOUR)), 24);
    // The two dots differ: the first is lit.
    const auto& dots = panels->paginationDots();
    ASSERT_EQ(dots.size(), 2u);
    const auto [d0x, d0y] = centre(*dots[0]);
    const auto [d1x, d1y] = centre(*dots[1]);
    const std::uint32_t firstLit = help->at(d0x, d0y);
    const std::uint32_t secondDark = help->at(d1x, d1y);
    EXPECT_GT(distance(firstLit, secondDark), 24);

    // A throw to the second page swaps the dots.
    game->driver().drag(560, 500, 160, 500, 0.3);
    game->driver().runSeconds(1);
    EXPECT_EQ(panels->helpScroller()->horizontalPageIndex(), 1);
    auto second = shot("panels_help_page2.png");
    EXPECT_LT(distance(second->at(d0x, d0y), secondDark), 8);
    EXPECT_LT(distance(second->at(d1x, d1y), firstLit), 8);
    EXPECT_GT(distance(second->at(320, 500), help->at(320, 500)), 0) << "another page shows";

    tap(*ui->settingsBtn());
    ASSERT_TRUE(panels->settingsShown());
    ASSERT_FALSE(panels->helpShown());
    EXPECT_EQ(ui->darkenCount(), 1);
    auto settings = shot("panels_settings.png");
    EXPECT_LT(distance(settings->at(8, 900), darkened(MENU_COLOUR)), 6);
    // The Android service row is there (the fakes have the service).
    ASSERT_NE(panels->googleLoginButton(), nullptr);
    for (const display::DisplayObject* part :
         {static_cast<const display::DisplayObject*>(panels->soundFXButton().get()),
          static_cast<const display::DisplayObject*>(panels->googleLoginButton().get()),
          static_cast<const display::DisplayObject*>(panels->clearDataButton().get()),
          static_cast<const display::DisplayObject*>(panels->contactUsButton().get())}) {
        const auto [x, y] = centre(*part);
        EXPECT_GT(distance(settings->at(x, y), darkened(MENU_COLOUR)), 24) << x << "," << y;
    }

    // The effects switch turns off: its picture changes, the option follows.
    const auto [sx, sy] = centre(*panels->soundFXButton());
    tap(*panels->soundFXButton());
    EXPECT_FALSE(panels->soundFXButton()->isSelected());
    EXPECT_EQ(LocalStorage::getItem("soundOption"), false);
    auto off = shot("panels_settings_sound_off.png");
    int changed = 0;
    for (float dx = -80; dx <= 80; dx += 20)
        if (distance(off->at(sx + dx, sy), settings->at(sx + dx, sy)) > 24)
            ++changed;
    EXPECT_GE(changed, 3) << "the switch shows its off picture";

    // The back key closes the panel and writes the file; the menu is bright again.
    game->driver().keyBack();
    game->driver().runFrames(3);
    EXPECT_FALSE(ui->panelsOpen());
    EXPECT_FALSE(LocalStorage::isDirty());
    auto closed = shot("panels_closed.png");
    EXPECT_LT(distance(closed->at(320, 500), MENU_COLOUR), 6);
}

// With a mouse, a click ends with the pointer resting on the button (its hover state, which shows
// the down picture); once the pointer moves on, every button shows its up picture again, also
// the ones whose panel has gone and comes back later.
TEST_F(PanelsScreenshotTest, AClickedButtonShowsItsUpPictureOnceTheMouseHasLeftIt)
{
    DialogManager* dialogs = TalvoroGame::dialogManager();
    // Without a last level Resume only closes the panel, and the menu stays.
    TalvoroGame::userData()->erase("lastLevel");
    const auto isUp = [](const S_UIButton& button) {
        return button.currentState() == S_UIButton::STATE_UP && button.image()->texture() == button.upTexture();
    };
    struct Case {
        const char* name;
        std::shared_ptr<S_UIButton> button;
        bool panelAfter;
    };
    const std::vector<Case> cases = {
        {"Help", ui->helpBtn(), true},
        {"Settings", ui->settingsBtn(), true},
        {"Contact Us", panels->contactUsButton(), true},
        {"Credits", panels->creditsButton(), true},
        {"Clear Data", panels->clearDataButton(), true},
        {"Resume", ui->resumeBtn(), false},
    };
    for (const Case& c : cases) {
        click(*c.button);
        EXPECT_EQ(c.button->image()->texture(), c.button->downTexture()) << c.name << ": the pointer rests on it";
        hover(320, 1100);
        EXPECT_TRUE(isUp(*c.button)) << c.name << " is " << c.button->currentState();
        EXPECT_EQ(ui->panelsOpen(), c.panelAfter) << c.name;
        // Credits and Clear Data open a dialog over the panel; its own button closes it.
        if (const DialogPtr shown = dialogs->currentDialog()) {
            if (const auto question = std::dynamic_pointer_cast<ConfirmDialog>(shown))
                click(*question->cancelButton());
            else
                dialogs->removeDialog(shown);
            game->driver().runSeconds(0.5);
        }
    }
    // The settings panel again, as the player sees it: Resume and the panel's buttons are up.
    game->driver().runSeconds(1);
    click(*ui->settingsBtn());
    hover(320, 1100);
    game->driver().runSeconds(1);
    ASSERT_TRUE(panels->settingsShown());
    for (const Case& c : cases)
        EXPECT_TRUE(isUp(*c.button)) << c.name << " on the panel shown again";
    auto again = shot("panels_settings_after_clicks.png");
    EXPECT_TRUE(again->valid());
}

TEST_F(PanelsScreenshotTest, ClearDataAsksFirstKeepsTheProgressOnNoAndClearsItOnYes)
{
    nlohmann::json& record = *TalvoroGame::userData();
    record["levelCompleted"] = {{"1_0", 31}};
    record["lastLevel"] = "1_1";
    TalvoroGame::saveUserData();
    tap(*ui->settingsBtn());
    auto panel = shot("panels_clear_data_panel.png");
    tap(*panels->clearDataButton());
    DialogManager* dialogs = TalvoroGame::dialogManager();
    auto question = std::dynamic_pointer_cast<ConfirmDialog>(dialogs->currentDialog());
    ASSERT_NE(question, nullptr);
    game->driver().runSeconds(0.5);
    auto asked = shot("panels_clear_data_question.png");
    // The question's box stands over the settings panel, which the dialogs' darkening dims: the
    // panel's own switch is darker than before, Yes is bright.
    const auto [yx, yy] = centre(*question->confirmButton());
    EXPECT_GT(distance(asked->at(yx, yy), darkened(MENU_COLOUR)), 24);
    const auto [mx, my] = centre(*panels->soundFXButton());
    EXPECT_LT(channel(asked->at(mx, my), 8), channel(panel->at(mx, my), 8) / 2);

    tap(*question->cancelButton());
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_TRUE(panels->settingsShown());
    EXPECT_EQ((*TalvoroGame::userData())["levelCompleted"].size(), 1u);

    tap(*panels->clearDataButton());
    question = std::dynamic_pointer_cast<ConfirmDialog>(dialogs->currentDialog());
    ASSERT_NE(question, nullptr);
    tap(*question->confirmButton());
    game->driver().runSeconds(0.5);
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_FALSE(panels->settingsShown());
    EXPECT_EQ(ui->darkenCount(), 0);
    EXPECT_TRUE((*TalvoroGame::userData())["levelCompleted"].empty());
    EXPECT_EQ((*TalvoroGame::userData())["lastLevel"], "1_0");
    EXPECT_EQ(LocalStorage::getItem("userData")["lastLevel"], "1_0");
    EXPECT_FALSE(LocalStorage::isDirty());
}

TEST_F(PanelsScreenshotTest, TheTwoTutorialsShowTheirPicturesAndCloseOnTheirButtons)
{
    DialogManager* dialogs = TalvoroGame::dialogManager();
    bool played = false;
    auto help = std::make_shared<HelpTutDialog>([&](bool) { played = true; });
    help->setDarken(true);
    dialogs->displayDialog(help, DialogManager::DIALOG_LAYER);
    game->driver().runFrames(2);
    auto first = shot("panels_help_tutorial.png");
    for (const display::DisplayObject* part : {static_cast<const display::DisplayObject*>(help->topPicture().get()),
                                               static_cast<const display::DisplayObject*>(help->middlePicture().get()),
                                               static_cast<const display::DisplayObject*>(help->button().get())}) {
        const auto [x, y] = centre(*part);
        EXPECT_GT(distance(first->at(x, y), darkened(MENU_COLOUR)), 24) << x << "," << y;
    }
    EXPECT_LT(distance(first->at(8, 900), darkened(MENU_COLOUR)), 6);
    tap(*help->button());
    EXPECT_TRUE(played);
    EXPECT_EQ((*TalvoroGame::userData())["onboard_tutorial_close"], true);

    bool continued = false;
    auto hint = std::make_shared<HintTutDialog>([&] { continued = true; });
    hint->setDarken(true);
    dialogs->displayDialog(hint, DialogManager::DIALOG_LAYER);
    game->driver().runFrames(2);
    auto second = shot("panels_hint_tutorial.png");
    const auto [ax, ay] = centre(*hint->arrow());
    EXPECT_GT(distance(second->at(ax, ay + 10), darkened(MENU_COLOUR)), 24);
    const auto [bx, by] = centre(*hint->button());
    EXPECT_GT(distance(second->at(bx, by), darkened(MENU_COLOUR)), 24);
    tap(*hint->button());
    EXPECT_TRUE(continued);
    EXPECT_EQ(dialogs->activeCount(), 0);
}

} // namespace

// A lost GPU context loses the page of the help pictures with every other texture: the panel
// looks the same once the context is back, and the page still knows its white square.
TEST_F(PanelsScreenshotTest, TheHelpPicturesComeBackAfterARenderDeviceReset)
{
    tap(*ui->helpBtn());
    game->driver().runSeconds(1);
    ASSERT_TRUE(panels->helpShown());
    auto before = shot("panels_help_before_reset.png");
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    game->driver().runFrames(2);
    auto after = shot("panels_help_after_reset.png");
    ASSERT_TRUE(before->valid() && after->valid());
    int differing = 0;
    for (float x = 40; x < 600; x += 6)
        for (float y = 140; y < 820; y += 6)
            differing += before->at(x, y) != after->at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(TalvoroGame::assets()->getTextureAtlas("Panel_Layer")->texture()->whiteTexel().has_value());
}
