// The level timer and its digits, the hint counters and the two covers.

#include "HudFixture.h"

using hudtest::HudFixture;

namespace {

using TimerTest = HudFixture;

// The timer does not wait for the header to arrive: the 2.5 s counted here include the 1.6 s
// slide-in.
TEST_F(TimerTest, TheTimerRunsWithTheGameHeaderAndShowsWholeSeconds)
{
    ui->showGameScene();
    EXPECT_FALSE(ui->timerStopped());
    advance(2.5);
    // The value is a sum of clock steps, so it is compared with a tolerance.
    EXPECT_NEAR(ui->timerValue(), 2.5, 1e-6);
    EXPECT_EQ(ui->timerText()->text(), "2");

    ui->stopTimer();
    advance(3);
    EXPECT_NEAR(ui->timerValue(), 2.5, 1e-6) << "a stopped timer keeps its value";
    ui->resumeTimer();
    advance(1);
    // The three stopped seconds are not made up: 2.5 + 1 gives 3.5.
    EXPECT_NEAR(ui->timerValue(), 3.5, 1e-6);
    EXPECT_EQ(ui->timerText()->text(), "3");
}

TEST_F(TimerTest, TheDigitsShowTheFlooredValueUpTo999ThenAPlus)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {0.99, "0"}, {59.5, "59"}, {999.999, "999"}, {1000, "999+"}, {123456.7, "999+"}};
    for (const Case& c : cases) {
        // resetTimer rewrites the digits at once, as the clock does not move in this loop. They
        // are cut, not rounded: 59.5 shows 59, and 999.999 still shows 999.
        ui->resetTimer(c.value);
        EXPECT_EQ(ui->timerText()->text(), c.text) << c.value;
        EXPECT_DOUBLE_EQ(ui->timerValue(), c.value) << "the value keeps its fraction";
    }
    // Past 999 the value keeps growing while the digits stay.
    showHeader(GameUI::GAME_MODE);
    ui->resetTimer(999.5);
    advance(2);
    EXPECT_NEAR(ui->timerValue(), 1001.5, 1e-6);
    EXPECT_EQ(ui->timerText()->text(), "999+");
}

TEST_F(TimerTest, ModesResetTheTimerAndItStandsStillWhileTheGameHeaderIsHidden)
{
    showHeader(GameUI::GAME_MODE);
    ui->resetTimer(42.7);
    ui->showMenuScene();
    // Switching to the menu clears and stops the timer at once, before any slide has run.
    EXPECT_DOUBLE_EQ(ui->timerValue(), 0);
    EXPECT_TRUE(ui->timerStopped());
    EXPECT_EQ(ui->timerText()->text(), "0");

    // The game header slides away; a resumed timer does not run while it is hidden.
    ui->hideMenu(0.8, GameUI::MENU_MODE, false, true);
    advance(1);
    // The next check is about a hidden header, so the test stops here if the slide-out has not
    // finished.
    ASSERT_FALSE(ui->gameHeader()->visible());
    ui->resumeTimer();
    advance(3);
    EXPECT_DOUBLE_EQ(ui->timerValue(), 0);

    // A level sets its saved time after the header has come in.
    ui->showGameScene();
    EXPECT_DOUBLE_EQ(ui->timerValue(), 0);
    EXPECT_FALSE(ui->timerStopped());
    // The order matters: showing the game header sets the timer to zero, so a saved time set
    // before it would be lost. From 17.25, one second gives 18.25 and the digits 18.
    ui->resetTimer(17.25);
    advance(1);
    EXPECT_NEAR(ui->timerValue(), 18.25, 1e-6);
    EXPECT_EQ(ui->timerText()->text(), "18");
}

TEST_F(TimerTest, StepToTheNextLevelKeepsTheHeaderAndTheOldTimeUntilTheNewLevelResetsIt)
{
    showHeader(GameUI::GAME_MODE);
    ui->resetTimer(75.9);
    ui->stopTimer(); // the win
    ui->hideMenu(0.8, GameUI::GAME_MODE, true, false);
    advance(1.8);
    EXPECT_EQ(ui->timerText()->text(), "75");
    ui->showGameScene(); // already in game mode: nothing
    EXPECT_DOUBLE_EQ(ui->timerValue(), 75.9);
    // With the mode unchanged, showGameScene neither clears nor restarts the timer, so the new
    // level has to do both itself.
    ui->resetTimer(0);
    ui->resumeTimer();
    EXPECT_EQ(ui->timerText()->text(), "0");
}

TEST_F(TimerTest, BothHintCountersFollowTheHintsUpdatedEvent)
{
    TalvoroGame::setHints(12);
    EXPECT_EQ(ui->hintsText()->text(), "12");
    EXPECT_EQ(ui->gameHintsText()->text(), "12");
    TalvoroGame::setHints(0);
    EXPECT_EQ(ui->hintsText()->text(), "0");
    EXPECT_EQ(ui->gameHintsText()->text(), "0");

    // Before initialize there are no counters; the event does nothing.
    GameUI bare(sceneManager.get());
    // The event is sent straight to a display that was not initialized, since setHints would not
    // show that this one received it.
    EXPECT_NO_THROW(bare.dispatchEventWith(GameUI::HINTS_UPDATED_EVENT));
}

using CoverTest = HudFixture;

TEST_F(CoverTest, TheDarkeningCoverIsCountedAndNeverGoesBelowZero)
{
    const auto& cover = ui->opaqueBackground();
    EXPECT_FLOAT_EQ(cover->width(), 640);
    EXPECT_FLOAT_EQ(cover->height(), 960);
    EXPECT_FLOAT_EQ(cover->alpha(), 0.7f);
    EXPECT_EQ(cover->color(), 0x000000u);

    // The count goes 2, then 1 with the cover still up, then 0 with it hidden. The two extra calls
    // must leave it at 0: if it fell to -2, the next raise would only reach -1 and the cover would
    // stay hidden.
    ui->enableOpaqueBackground();
    ui->enableOpaqueBackground();
    ui->disableOpaqueBackground();
    EXPECT_TRUE(cover->visible());
    ui->disableOpaqueBackground();
    EXPECT_FALSE(cover->visible());
    ui->disableOpaqueBackground();
    ui->disableOpaqueBackground();
    EXPECT_EQ(ui->darkenCount(), 0);
    ui->enableOpaqueBackground();
    EXPECT_TRUE(cover->visible()) << "the next raise shows it again";
}

TEST_F(CoverTest, TheLoadingCoverGoesOnTopUntilEveryHolderHasLoweredIt)
{
    const auto& quad = ui->loadingBackground();
    const auto& text = ui->loadingText();
    EXPECT_EQ(text->text(), "LOADING...");
    // With x at 40, a box of 560 ends at 600, which leaves 40 free on each side.
    EXPECT_FLOAT_EQ(text->boxWidth(), 640 - 80);
    EXPECT_FLOAT_EQ(text->x(), 40);
    EXPECT_FLOAT_EQ(text->y(), 960 / 2 - 40);
    EXPECT_EQ(text->color(), 0xFFFFFFu);
    EXPECT_FALSE(text->touchable());

    // Something another screen put on top (the victory pop-up) stays under the cover.
    auto overlay = std::make_shared<display::Sprite>();
    ui->addChild(overlay);
    ui->enableLoadingBackground();
    ui->enableLoadingBackground();
    // Three children come from initialize, then the overlay, the quad and the text. Raising the
    // cover twice adds its two parts only once.
    ASSERT_EQ(ui->numChildren(), 6);
    EXPECT_EQ(ui->getChildAt(4), quad);
    EXPECT_EQ(ui->getChildAt(5), text);
    ui->disableLoadingBackground();
    EXPECT_EQ(quad->parent(), ui.get()) << "two sheets: up until both have lowered it";
    ui->disableLoadingBackground();
    EXPECT_EQ(quad->parent(), nullptr);
    EXPECT_EQ(text->parent(), nullptr);
    // One call too many: the count must stay at 0 so that a single raise brings the cover back.
    ui->disableLoadingBackground();
    EXPECT_EQ(ui->loadingCount(), 0);
    ui->enableLoadingBackground();
    EXPECT_EQ(ui->getChildAt(ui->numChildren() - 1), text) << "the same parts come back";
    EXPECT_EQ(ui->loadingBackground(), quad);
}

TEST_F(CoverTest, TheLoadingCoverTakesTheTapsMeantForTheHeader)
{
    // With no last level, Resume only plays its sound and starts no scene change, so the second
    // tap is not refused because of one.
    TalvoroGame::userData()->erase(PlayerRecord::LAST_LEVEL);
    showHeader(GameUI::MENU_MODE);
    ui->enableLoadingBackground();
    tapCentre(*ui->resumeBtn());
    EXPECT_TRUE(takeSounds().empty());
    ui->disableLoadingBackground();
    // The same tap now gets through, which shows that the earlier silence came from the cover and
    // not from the button.
    tapCentre(*ui->resumeBtn());
    EXPECT_EQ(takeSounds().count("slide_right"), 1u);
}

} // namespace
