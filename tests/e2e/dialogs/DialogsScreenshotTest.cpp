// The whole game in-process on the headless runtime: after Play, a plain scene is loaded, an
// error box is raised over it and answered by a tap on Okay, then the credits page is opened from
// the same scene and closed by a tap on Thanks; in a second run the two reward toasts rise one
// after the other at the bottom of the scene. Screenshots are checked by sampling where the
// box's and the page's parts should be.
#include "GameHarness.h"

#include "Dialogs/CongratulationsDialog.h"
#include "Dialogs/CreditsDialog.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/ErrorDialog.h"
#include "Dialogs/HintAwardedDialog.h"
#include "PlainScene.h"
#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using coretest::Game;
using headless::Screenshot;

namespace {

constexpr std::uint32_t SCENE_COLOUR = 0x2A8F6A;
constexpr std::uint32_t SHEET_GREY = 0x3A3A3A;
constexpr std::uint32_t BLACK = 0x000000;
constexpr char MESSAGE[] = "Login to Google Play Games Service Failed. Please try again later.";

using headless::channel;
using headless::darkened;
using headless::near;

/// Whether a pixel is glyph-white (the message and the names are drawn white).
bool whiteish(std::uint32_t c) { return channel(c, 16) > 200 && channel(c, 8) > 200 && channel(c, 0) > 200; }

/// Whether a pixel is the role lines' pink (0xF269F1), allowing for antialiased edges.
bool pinkish(std::uint32_t c) { return channel(c, 16) > 170 && channel(c, 0) > 170 && channel(c, 8) < 150; }

/// How many points of a grid over a stage rectangle (every 2 units) satisfy `test`.
template <typename Test>
int countIn(const Screenshot& shot, const display::Rectangle& area, Test test)
{
    int found = 0;
    for (float y = area.y; y < area.y + area.height; y += 2)
        for (float x = area.x; x < area.x + area.width; x += 2)
            if (test(shot.at(x, y)))
                ++found;
    return found;
}

display::Rectangle boundsOnStage(const display::DisplayObject& object) { return object.getBounds(nullptr); }

class DialogsScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
        std::filesystem::create_directories(DIALOGS_SHOTS_DIR);
    }
    void TearDown() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    std::unique_ptr<Screenshot> shot(Game& game, const std::string& name)
    {
        const std::filesystem::path file = std::filesystem::path(DIALOGS_SHOTS_DIR) / name;
        std::filesystem::remove(file);
        return game.screenshot(file);
    }

    void tapCentre(Game& game, const display::DisplayObject& object)
    {
        const display::Rectangle b = boundsOnStage(object);
        game.driver().tap(b.x + b.width / 2, b.y + b.height / 2);
        game.driver().runFrames(3);
    }

    headless::TempDir mDir{"dialogs-e2e"};
};

TEST_F(DialogsScreenshot, ErrorBoxAndCreditsPageOverASceneAnsweredByTouch)
{
    Game game("desktop", mDir.path());
    ASSERT_TRUE(game.runToPlay());
    game.tapPlayOver(std::make_shared<headless::PlainScene>(SCENE_COLOUR));
    ASSERT_NE(TalvoroGame::sceneManager(), nullptr);
    game.driver().runFrames(2);
    const float stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    DialogManager* dialogs = TalvoroGame::dialogManager();

    // --- The error box, darkened on layer 4 ---------------------------------------------------
    int answers = 0;
    auto error = std::make_shared<ErrorDialog>(MESSAGE, [&] { ++answers; });
    error->setDarken(true);
    const std::weak_ptr<ErrorDialog> weakError = error;
    dialogs->displayDialog(error, DialogManager::ERROR_LAYER);
    const display::Rectangle frame = boundsOnStage(*error->popUp());
    const display::Rectangle inset = boundsOnStage(*error->popUpInset());
    const display::Rectangle okay = boundsOnStage(*error->okButton());
    const display::Rectangle message = boundsOnStage(*error->messageText());
    const auto okButton = error->okButton();
    error.reset();

    const auto open = shot(game, "1-error-open.png");
    ASSERT_TRUE(open->valid());
    EXPECT_TRUE(near(open->at(20, 40), darkened(SCENE_COLOUR))) << std::hex << open->at(20, 40);
    EXPECT_TRUE(near(open->at(20, stageHeight - 40), darkened(SCENE_COLOUR)));
    // The inset is black where the text does not reach: its margins left and right of the
    // message's box, and a corner's inside.
    for (float y : {inset.y + 40, inset.y + inset.height / 2, inset.y + inset.height - 40}) {
        EXPECT_TRUE(near(open->at(inset.x + 6, y), BLACK)) << "inset's left margin at y " << y;
        EXPECT_TRUE(near(open->at(inset.x + inset.width - 6, y), BLACK)) << "inset's right margin at y " << y;
    }
    // The message is drawn, white, inside its box and on the inset, and nowhere else on it.
    const int glyphPixels = countIn(*open, message, whiteish);
    EXPECT_GT(glyphPixels, 300) << "the message is drawn";
    EXPECT_EQ(countIn(*open, {inset.x, inset.y, 10, inset.height}, whiteish), 0) << "text spills out of its box";
    EXPECT_EQ(countIn(*open, {inset.x + inset.width - 10, inset.y, 10, inset.height}, whiteish), 0);
    // The frame shows around the inset, the Okay button on the frame below the inset.
    EXPECT_FALSE(near(open->at(frame.x + frame.width / 2, frame.y + 12), darkened(SCENE_COLOUR), 8))
        << "the frame is drawn above the inset";
    EXPECT_GE(okay.y, inset.y + inset.height);
    EXPECT_LE(okay.y + okay.height, frame.y + frame.height);
    const std::uint32_t okayCentre = open->at(okay.x + 20, okay.y + okay.height / 2);
    EXPECT_GT(channel(okayCentre, 8), channel(okayCentre, 16)) << "the green Okay button: " << std::hex << okayCentre;
    EXPECT_FALSE(near(okayCentre, darkened(SCENE_COLOUR), 8));

    // A tap beside the box lands on the darkening and changes nothing; a tap on Okay answers.
    game.driver().tap(20, 40);
    game.driver().runFrames(3);
    EXPECT_EQ(answers, 0);
    tapCentre(game, *okButton);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(weakError.expired()) << "the answered box was let go of";
    EXPECT_EQ(dialogs->currentDialog(), nullptr);

    const auto closed = shot(game, "2-error-closed.png");
    ASSERT_TRUE(closed->valid());
    for (const auto& [x, y] : {std::pair{20.0f, 40.0f}, std::pair{inset.x + 6, inset.y + inset.height / 2},
                               std::pair{okay.x + okay.width / 2, okay.y + okay.height / 2}})
        EXPECT_TRUE(near(closed->at(x, y), SCENE_COLOUR)) << "scene bright again at " << x << ", " << y;

    // --- The credits page on layer 3 ----------------------------------------------------------
    int thanks = 0;
    auto credits = std::make_shared<CreditsDialog>([&] { ++thanks; });
    const std::weak_ptr<CreditsDialog> weakCredits = credits;
    dialogs->displayDialog(credits, DialogManager::DIALOG_LAYER);
    const display::Rectangle page = boundsOnStage(*credits->backgroundInset());
    const display::Rectangle header = boundsOnStage(*credits->header());
    const display::Rectangle footer = boundsOnStage(*credits->footer());
    const display::Rectangle thanksBox = boundsOnStage(*credits->thanksButton());
    const display::Rectangle ceo = boundsOnStage(*credits->lines().at(0));
    const display::Rectangle ceoName = boundsOnStage(*credits->lines().at(1));
    const auto thanksButton = credits->thanksButton();
    credits.reset();

    const auto creditsShot = shot(game, "3-credits-open.png");
    ASSERT_TRUE(creditsShot->valid());
    EXPECT_NEAR(page.width, 560, 0.5);
    EXPECT_NEAR(page.height, 660, 0.5);
    for (const auto& [x, y] : {std::pair{6.0f, 6.0f}, std::pair{634.0f, stageHeight / 2},
                               std::pair{6.0f, stageHeight - 6}, std::pair{page.x / 2, stageHeight / 2}})
        EXPECT_TRUE(near(creditsShot->at(x, y), SHEET_GREY))
            << "the sheet at " << x << ", " << y << ": " << std::hex << creditsShot->at(x, y);
    EXPECT_FALSE(near(creditsShot->at(page.x + page.width / 2, page.y + page.height - 8), SHEET_GREY, 8))
        << "the inset is drawn";
    EXPECT_GT(countIn(*creditsShot, ceo, pinkish), 40) << "the role line is pink";
    EXPECT_GT(countIn(*creditsShot, ceoName, whiteish), 40) << "the name line is white";
    EXPECT_GT(countIn(*creditsShot, {page.x + 20, page.y + 18, 340, 500}, pinkish), 400) << "all roles drawn";
    EXPECT_GE(header.y, 0);
    EXPECT_LE(header.y + header.height, page.y);
    EXPECT_GE(footer.y, page.y + page.height);
    EXPECT_LE(footer.y + footer.height, stageHeight);
    EXPECT_FALSE(near(creditsShot->at(320, header.y + header.height / 2), SHEET_GREY, 8)) << "the header is drawn";
    const auto notSheet = [](std::uint32_t c) { return !near(c, SHEET_GREY, 8); };
    EXPECT_GT(countIn(*creditsShot, footer, notSheet), 500) << "the logo is drawn";
    EXPECT_LE(thanksBox.y + thanksBox.height, page.y + page.height) << "Thanks stands on the inset";
    const std::uint32_t thanksCentre = creditsShot->at(thanksBox.x + 20, thanksBox.y + thanksBox.height / 2);
    EXPECT_GT(channel(thanksCentre, 0), channel(thanksCentre, 16))
        << "the blue Thanks button: " << std::hex << thanksCentre;

    // The sheet takes a tap beside the inset; Thanks closes the page.
    game.driver().tap(page.x / 2, stageHeight / 2);
    game.driver().runFrames(3);
    EXPECT_EQ(thanks, 0);
    EXPECT_EQ(dialogs->currentDialog(), weakCredits.lock());
    tapCentre(game, *thanksButton);
    EXPECT_EQ(thanks, 1);
    EXPECT_TRUE(weakCredits.expired());
    EXPECT_EQ(dialogs->currentDialog(), nullptr);

    const auto gone = shot(game, "4-credits-closed.png");
    ASSERT_TRUE(gone->valid());
    for (const auto& [x, y] : {std::pair{6.0f, 6.0f}, std::pair{320.0f, page.y + 30},
                               std::pair{thanksBox.x + 20, thanksBox.y + thanksBox.height / 2}})
        EXPECT_TRUE(near(gone->at(x, y), SCENE_COLOUR)) << "scene again at " << x << ", " << y;
}

TEST_F(DialogsScreenshot, RewardToastsRestAtTheBottomOneAfterTheOther)
{
    Game game("desktop", mDir.path());
    ASSERT_TRUE(game.runToPlay());
    game.tapPlayOver(std::make_shared<headless::PlainScene>(SCENE_COLOUR));
    game.driver().runFrames(2);
    const float stageHeight = static_cast<float>(TalvoroGame::stageHeight());
    DialogManager* dialogs = TalvoroGame::dialogManager();

    auto congratulation = std::make_shared<CongratulationsDialog>("You Completed A Set!");
    auto hints = std::make_shared<HintAwardedDialog>(2);
    const std::weak_ptr<CongratulationsDialog> weakCongratulation = congratulation;
    const std::weak_ptr<HintAwardedDialog> weakHints = hints;
    dialogs->displayDialog(congratulation, DialogManager::DIALOG_LAYER);
    dialogs->displayDialog(hints, DialogManager::DIALOG_LAYER);
    congratulation.reset();
    hints.reset();

    // At rest after its 0.7 s rise: the picture's bottom edge 10 above the stage's.
    game.driver().runSeconds(1.0);
    ASSERT_FALSE(weakCongratulation.expired());
    const display::Rectangle first = boundsOnStage(*weakCongratulation.lock()->picture());
    const display::Rectangle firstText = boundsOnStage(*weakCongratulation.lock()->textField());
    EXPECT_NEAR(first.y + first.height, stageHeight - 10, 0.5);
    const auto firstShot = shot(game, "5-toast-set-complete.png");
    ASSERT_TRUE(firstShot->valid());
    const auto notScene = [](std::uint32_t c) { return !near(c, SCENE_COLOUR, 8); };
    EXPECT_GT(countIn(*firstShot, first, notScene), 2000) << "the picture is drawn";
    EXPECT_GT(countIn(*firstShot, firstText, whiteish), 100) << "the text is drawn";
    EXPECT_TRUE(near(firstShot->at(320, first.y - 20), SCENE_COLOUR)) << "the scene above the toast is not darkened";

    // 3.9 s after it was shown the first has gone and the hint notice rises.
    ASSERT_TRUE(game.driver().runUntil([&] { return weakCongratulation.expired(); }, 4));
    EXPECT_EQ(dialogs->currentDialog(), weakHints.lock());
    game.driver().runSeconds(1.0);
    ASSERT_FALSE(weakHints.expired());
    const display::Rectangle second = boundsOnStage(*weakHints.lock()->picture());
    const display::Rectangle secondText = boundsOnStage(*weakHints.lock()->textField());
    EXPECT_NEAR(second.y + second.height, stageHeight - 10, 0.5);
    const auto secondShot = shot(game, "6-toast-hints.png");
    ASSERT_TRUE(secondShot->valid());
    EXPECT_GT(countIn(*secondShot, secondText, whiteish), 60) << "\"2 Hints!\" is drawn";

    ASSERT_TRUE(game.driver().runUntil([&] { return weakHints.expired(); }, 4));
    EXPECT_EQ(dialogs->currentDialog(), nullptr);
    const auto gone = shot(game, "7-toasts-gone.png");
    ASSERT_TRUE(gone->valid());
    EXPECT_TRUE(near(gone->at(320, second.y + second.height / 2), SCENE_COLOUR));
}

} // namespace
