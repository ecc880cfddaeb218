// The first-play and hint tutorials: their layout on the design stage and on a tall one, the
// PLAY label, the order and touchability of their parts, and closing them by button or back key
// with the sound, the completion call, the one-shot flag and the removal.

#include "PanelsFixture.h"

#include "Dialogs/HelpTutDialog.h"
#include "Dialogs/HintTutDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"

#include <functional>

namespace {

using panelstest::PanelsFixture;

class TutorialDialogTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        PanelsFixture::SetUp();
        startUi();
    }

    template <typename T>
    std::shared_ptr<T> display(std::shared_ptr<T> dialog)
    {
        dialog->setDarken(true);
        dialogs->displayDialog(dialog, DialogManager::DIALOG_LAYER);
        return dialog;
    }
};

void expectAt(const display::DisplayObject& part, float x, float y, const char* name)
{
    EXPECT_NEAR(part.x(), x, 0.01) << name;
    EXPECT_NEAR(part.y(), y, 0.01) << name;
}

TEST_F(TutorialDialogTest, HelpTutorialStandsCentredOnTheDialogFrameWithItsPicturesAndPlay)
{
    auto dialog = std::make_shared<HelpTutDialog>();
    // The frame 544 x 560 stretched to 784 down, centred on the 640 x 960 stage.
    EXPECT_NEAR(dialog->popup()->width(), 544, 0.01);
    EXPECT_NEAR(dialog->popup()->height(), 784, 0.01);
    expectAt(*dialog->popup(), 48, 88, "popup");
    // Pictures 498 wide: top 39 into the popup, then gaps of 40 under the 140 and 260 high ones.
    expectAt(*dialog->topPicture(), 71, 127, "top");
    expectAt(*dialog->middlePicture(), 71, 307, "middle");
    expectAt(*dialog->bottomPicture(), 71, 607, "bottom");
    // The 260 x 120 button at 0.8 is 208 x 96, its bottom 25 above the popup's.
    EXPECT_NEAR(dialog->button()->width(), 208, 0.01);
    expectAt(*dialog->button(), 216, 751, "button");
    EXPECT_EQ(dialog->arrow(), nullptr);

    const std::vector<display::DisplayObjectPtr> order{dialog->popup(), dialog->topPicture(), dialog->middlePicture(),
                                                       dialog->bottomPicture(), dialog->button()};
    ASSERT_EQ(dialog->numChildren(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->getChildAt(i), order[static_cast<std::size_t>(i)]) << i;
    for (const auto& part : {dialog->popup(), dialog->topPicture(), dialog->middlePicture(), dialog->bottomPicture()})
        EXPECT_FALSE(part->touchable());
    EXPECT_EQ(dialog->topPicture()->texture(), panelstest::panelAssets()->getTexture("tutorialPanel1Top"));
    EXPECT_EQ(dialog->bottomPicture()->texture(), panelstest::panelAssets()->getTexture("tutorialPanel1Bottom"));

    const S_UIButton& play = *dialog->button();
    EXPECT_EQ(play.text(), "PLAY");
    EXPECT_EQ(play.fontName(), "Quicksand");
    EXPECT_EQ(play.fontSize(), 72);
    EXPECT_EQ(play.color(), 0xFFFFFFu);
    EXPECT_TRUE(play.bold());
    EXPECT_EQ(play.paddingLeft(), 10);
    EXPECT_EQ(play.paddingTop(), 5);
    EXPECT_EQ(play.paddingRight(), 10);
    EXPECT_EQ(play.paddingBottom(), 25);
    dialog->destroy();
}

TEST_F(TutorialDialogTest, HintTutorialHangsUnderTheGameHeaderWithItsArrowUpAtTheHintButton)
{
    ASSERT_EQ(ui->gamesHeaderHeight(), 82); // back arrow 76 high at y 6
    auto dialog = std::make_shared<HintTutDialog>();
    // The sets panel 580 x 770 at 1.03 x 0.91, 38 under the header's line.
    EXPECT_NEAR(dialog->popup()->width(), 597.4, 0.01);
    EXPECT_NEAR(dialog->popup()->height(), 700.7, 0.01);
    expectAt(*dialog->popup(), 21.3f, 120, "popup");
    // The 56 x 41 arrow centred 509 into the popup, reaching 3 into it.
    expectAt(*dialog->arrow(), 502.3f, 82, "arrow");
    // Top 360 x 100 starting 20 above the popup; gaps of 30 and 20 under it and the 300 high middle.
    expectAt(*dialog->topPicture(), 140, 100, "top");
    expectAt(*dialog->middlePicture(), 71, 230, "middle");
    expectAt(*dialog->bottomPicture(), 50, 550, "bottom");
    // Continue 300 x 122 at 0.7, its bottom 20 above the popup's.
    EXPECT_NEAR(dialog->button()->height(), 85.4, 0.01);
    expectAt(*dialog->button(), 215, 715.3f, "button");
    EXPECT_EQ(dialog->button()->text(), "");

    const std::vector<display::DisplayObjectPtr> order{dialog->popup(),         dialog->arrow(),
                                                       dialog->topPicture(),    dialog->middlePicture(),
                                                       dialog->bottomPicture(), dialog->button()};
    ASSERT_EQ(dialog->numChildren(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog->getChildAt(i), order[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(dialog->popup()->touchable());
    EXPECT_FALSE(dialog->arrow()->touchable());
    dialog->destroy();
}

class TallTutorialDialogTest : public TutorialDialogTest {
protected:
    int stageHeight() const override { return 1136; }
};

TEST_F(TallTutorialDialogTest, OnATallScreenTheHelpTutorialStaysCentredAndTheHintTutorialUnderTheHeader)
{
    auto help = std::make_shared<HelpTutDialog>();
    EXPECT_NEAR(help->popup()->y(), 1136 / 2.0 - 392, 0.01);
    EXPECT_NEAR(help->button()->y(), 176 + 784 - 96 - 25, 0.01);
    auto hint = std::make_shared<HintTutDialog>();
    EXPECT_NEAR(hint->popup()->y(), 120, 0.01);
    help->destroy();
    hint->destroy();
}

// How a tutorial is closed in each case.
struct CloseCase {
    const char* name;
    bool help;
    bool byBackKey;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class TutorialCloseTest : public TutorialDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TutorialCloseTest, ClosingPlaysTheClickReportsAndRemovesTheDialog)
{
    const CloseCase& c = GetParam();
    std::vector<std::string> calls;
    std::shared_ptr<TutorialDialog> dialog;
    if (c.help)
        dialog = display(std::make_shared<HelpTutDialog>(
            [&](bool value) { calls.push_back(std::string("help ") + (value ? "true" : "false")); }));
    else
        dialog = display(std::make_shared<HintTutDialog>([&] { calls.push_back("hint"); }));
    ASSERT_EQ(dialogs->activeCount(), 1);
    EXPECT_TRUE(dialogs->isDarkened());
    newClicks();

    if (c.byBackKey)
        dialog->backButtonHandler();
    else
        tapCentre(*dialog->button());

    EXPECT_EQ(calls, std::vector<std::string>{c.help ? "help true" : "hint"});
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_EQ(dialog->dialogManager(), nullptr); // destroyed by the manager
    // Only the first-play tutorial marks itself, in the record and on disk.
    const nlohmann::json onDisk = storageFile()["userData"];
    EXPECT_EQ(onDisk.contains("onboard_tutorial_close"), c.help);
    EXPECT_EQ(TalvoroGame::userData()->contains("onboard_tutorial_close"), c.help);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialCloseTest,
                         ::testing::Values(CloseCase{"HelpByPlay", true, false}, CloseCase{"HelpByBackKey", true, true},
                                           CloseCase{"HintByContinue", false, false},
                                           CloseCase{"HintByBackKey", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialDialogTest, ASecondFirstPlayTutorialLogsNothingAndDoesNotSaveTheRecord)
{
    (*TalvoroGame::userData())["onboard_tutorial_close"] = true;
    TalvoroGame::saveUserData();
    // Changed in memory only: a save would carry it to the disk.
    (*TalvoroGame::userData())["hints"] = 42;
    auto dialog = display(std::make_shared<HelpTutDialog>());
    tapCentre(*dialog->button());
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_EQ(storageFile()["userData"]["hints"], PlayerRecord::DEFAULT_HINTS);
}

TEST_F(TutorialDialogTest, TutorialsWithoutCallbackCloseWithoutError)
{
    auto help = display(std::make_shared<HelpTutDialog>());
    auto hint = display(std::make_shared<HintTutDialog>());
    EXPECT_EQ(dialogs->queuedDialogs(DialogManager::DIALOG_LAYER).size(), 1u);
    tapCentre(*help->button());
    // The hint tutorial was queued behind it and is shown now.
    ASSERT_EQ(dialogs->currentDialog(), hint);
    hint->backButtonHandler();
    EXPECT_EQ(dialogs->activeCount(), 0);
}

TEST_F(TutorialDialogTest, ASecondCloseInTheSameFrameDoesNotStartTheLevelTwice)
{
    int plays = 0;
    auto help = display(std::make_shared<HelpTutDialog>([&](bool) { ++plays; }));
    newClicks();
    help->backButtonHandler();
    help->backButtonHandler();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(newClicks().size(), 1u);
}

TEST_F(TutorialDialogTest, TheBackKeyDuringAnotherDialogsTransitionIsIgnoredUntilItEnds)
{
    int closed = 0;
    auto hint = display(std::make_shared<HintTutDialog>([&] { ++closed; }));
    auto sliding = std::make_shared<dialogtest::StubDialog>();
    dialogs->displayDialog(sliding, DialogManager::ERROR_LAYER, std::make_shared<DialogSlideTransition>("y", 1.0));
    ASSERT_TRUE(dialogs->isTransitioning());
    hint->backButtonHandler();
    EXPECT_EQ(closed, 0);
    advance(1.5);
    ASSERT_FALSE(dialogs->isTransitioning());
    hint->backButtonHandler();
    EXPECT_EQ(closed, 1);
    dialogs->removeDialog(sliding);
}

} // namespace
