// The whole game in-process on the headless runtime: after Play, a plain scene is loaded and the
// level summary of a win is shown over it as the level screen shows it (layer 3, sliding up from
// below, not darkened). A tap on the e-mail panel shares without closing it; a tap on Continue
// closes it. Screenshots are checked by sampling where its parts should be.
#include "GameHarness.h"

#include "Dialogs/DialogManager.h"
#include "Dialogs/SummaryDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"
#include "PlainScene.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "UI/GameUI.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using coretest::Game;
using headless::Screenshot;

namespace {

constexpr std::uint32_t SCENE_COLOUR = 0x2A8F6A;

using headless::channel;
using headless::near;

/// How many points of a grid over a stage rectangle (every 4 units) show the scene's colour.
int sceneColouredIn(const Screenshot& shot, const display::Rectangle& area)
{
    int found = 0;
    for (float y = area.y + 2; y < area.y + area.height; y += 4)
        for (float x = area.x + 2; x < area.x + area.width; x += 4)
            if (near(shot.at(x, y), SCENE_COLOUR))
                ++found;
    return found;
}

class SummaryScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
        std::filesystem::create_directories(SUMMARY_SHOTS_DIR);
    }
    void TearDown() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    std::unique_ptr<Screenshot> shot(Game& game, const std::string& name)
    {
        const std::filesystem::path file = std::filesystem::path(SUMMARY_SHOTS_DIR) / name;
        std::filesystem::remove(file);
        return game.screenshot(file);
    }

    void tapAt(Game& game, float x, float y)
    {
        game.driver().tap(x, y);
        game.driver().runFrames(3);
    }

    headless::TempDir mDir{"summary-e2e"};
};

TEST_F(SummaryScreenshot, TheSummarySlidesInOverASceneSharesAndContinueClosesIt)
{
    Game game("desktop", mDir.path());
    ASSERT_TRUE(game.runToPlay());
    game.tapPlayOver(std::make_shared<headless::PlainScene>(SCENE_COLOUR));
    ASSERT_NE(TalvoroGame::sceneManager(), nullptr);
    game.driver().runFrames(2);
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    DialogManager* dialogs = TalvoroGame::dialogManager();

    std::vector<bool> answers;
    auto summary =
        std::make_shared<SummaryDialog>(nullptr, 75, "1", 4, 0, true, [&](bool toMenu) { answers.push_back(toMenu); });
    const std::weak_ptr<SummaryDialog> weak = summary;
    dialogs->displayDialog(summary, DialogManager::DIALOG_LAYER,
                           std::make_shared<DialogSlideTransition>("y", 0.75, false, 0, "easeInElastic"));
    // Where the parts stand once the slide has ended (the dialog itself then stands at 0).
    const display::Rectangle panel = summary->popUp()->getBounds(summary.get());
    const display::Rectangle carousel = summary->shareScroller()->getBounds(summary.get());
    const display::Rectangle ok = summary->okButton()->getBounds(summary.get());
    const display::Rectangle menu = summary->menuButton()->getBounds(summary.get());
    const display::Rectangle social = summary->facebookSharePanel()->getBounds(summary.get());
    auto* scroller = summary->shareScroller().get();
    ASSERT_NE(summary->emailSharePanel(), nullptr);
    const float emailX = summary->emailSharePanel()->x();
    summary.reset();
    EXPECT_FLOAT_EQ(panel.y + panel.height, stageHeight - 4) << "the panel stands 4 above the bottom edge";

    // --- Sliding in: at first the whole panel is still below the stage --------------------------
    const auto start = shot(game, "1-slide-start.png");
    ASSERT_TRUE(start->valid());
    const int panelCells = static_cast<int>((panel.width / 4)) * static_cast<int>((panel.height / 4));
    EXPECT_GE(sceneColouredIn(*start, panel), panelCells - 2) << "nothing of the summary is drawn yet";

    // --- In place ------------------------------------------------------------------------------
    game.driver().runSeconds(1);
    EXPECT_FALSE(dialogs->isTransitioning());
    const auto shown = shot(game, "2-summary-shown.png");
    ASSERT_TRUE(shown->valid());
    // The scene stays bright above the panel: the summary does not darken.
    EXPECT_TRUE(near(shown->at(20, 40), SCENE_COLOUR));
    EXPECT_TRUE(near(shown->at(320, panel.y - 12), SCENE_COLOUR));
    // The panel covers its rectangle: hardly any scene colour shows through it.
    EXPECT_LE(sceneColouredIn(*shown, panel), panelCells / 50) << "the bottom panel is drawn";
    // The social panel is blue, Continue green, the Menu arrow orange.
    const std::uint32_t share = shown->at(social.x + 30, social.y + social.height / 2);
    EXPECT_GT(channel(share, 0), channel(share, 16) + 40) << std::hex << share;
    const std::uint32_t cont = shown->at(ok.x + 20, ok.y + ok.height / 2);
    EXPECT_GT(channel(cont, 8), channel(cont, 16) + 40) << std::hex << cont;
    EXPECT_GT(channel(cont, 8), channel(cont, 0) + 40) << std::hex << cont;
    // The first summary of a player: Continue's glow shows just outside its edge, where the
    // panel is plain a little further out. It is the glow's yellow (0xFFE870) over the dark
    // panel, not a tint of the button's green: red and green well up, blue behind them.
    const std::uint32_t halo = shown->at(ok.x - 2, ok.y + ok.height / 2);
    const std::uint32_t plain = shown->at(ok.x - 12, ok.y + ok.height / 2);
    EXPECT_GT(channel(halo, 8), channel(plain, 8) + 10) << std::hex << halo << " beside " << plain;
    EXPECT_GT(channel(halo, 16), channel(plain, 16) + 60) << std::hex << halo << " beside " << plain;
    EXPECT_GT(channel(halo, 16), channel(halo, 0) + 40) << std::hex << halo;
    EXPECT_GT(channel(halo, 8), channel(halo, 0) + 30) << std::hex << halo;
    EXPECT_NEAR(static_cast<int>(channel(halo, 16)), static_cast<int>(channel(halo, 8)), 40) << std::hex << halo;
    const std::uint32_t arrow = shown->at(menu.x + menu.width / 2, menu.y + 8); // above the white arrow
    EXPECT_GT(channel(arrow, 16), channel(arrow, 0) + 60) << std::hex << arrow;
    // The carousel shows only its window: nothing of the next panels beyond its right edge.
    EXPECT_FALSE(near(shown->at(carousel.x + carousel.width + 6, carousel.y + carousel.height / 2),
                      shown->at(social.x + 30, social.y + social.height / 2), 8));

    // --- A share by touch: the e-mail panel, two pages on -------------------------------------
    scroller->throwToPage(std::floor(emailX / SummaryDialog::PAGE_WIDTH), -1, 0);
    game.driver().runFrames(2);
    tapAt(game, carousel.x + carousel.width / 2, carousel.y + carousel.height / 2);
    EXPECT_TRUE(game.fakes.log.contains("sharing.showEmailComposer(A Talvoro Challenge!,,text)"));
    EXPECT_EQ(game.fakes.sharing->lastEmailBody, "I beat level 1-5 in 00:01:15! https://talvoro.app");
    EXPECT_TRUE(answers.empty()) << "sharing never closes the summary";
    EXPECT_EQ(TalvoroGame::ui()->loadingCount(), 0) << "the composer's answer lowered the cover";
    const auto emailPage = shot(game, "3-email-page.png");
    ASSERT_TRUE(emailPage->valid());
    const std::uint32_t mail = emailPage->at(carousel.x + carousel.width - 60, carousel.y + 20);
    EXPECT_GT(channel(mail, 16), channel(mail, 0) + 60) << "the orange e-mail panel: " << std::hex << mail;

    // --- Continue by touch ---------------------------------------------------------------------
    tapAt(game, ok.x + ok.width / 2, ok.y + ok.height / 2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(weak.expired()) << "the summary was let go of";
    EXPECT_EQ(dialogs->currentDialog(), nullptr);
    const auto closed = shot(game, "4-summary-closed.png");
    ASSERT_TRUE(closed->valid());
    EXPECT_GE(sceneColouredIn(*closed, panel), panelCells - 2) << "the scene shows where the panel was";
}

} // namespace
