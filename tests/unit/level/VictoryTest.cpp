// The full-board check and the win: when a board counts as full, the comparison with every grid,
// the records of the best time and the six best times, the victory overlay, plate, summary and
// shrinking board, the rating prompt and the one-shot events, the rewards of new pages and
// completed sets, and where the summary's buttons lead.
#include "OutcomeFixture.h"

#include "Dialogs/CongratulationsDialog.h"
#include "Dialogs/HintAwardedDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"

#include <cmath>
#include <numbers>

using namespace leveltest;

namespace {

// The first level of set "1" with "i", "d" and "a" loose (ids 5, 6 and 8).
const LevelEntry THREE_LOOSE = {{"WEE", "Bid", "LaB"}};

// A test seeds the user data, enters a grid, calls `solve` and then moves the clock with
// `advance`. `solve` itself runs only as far as the match, so each test chooses how much of the
// sequence after it to play.
class VictoryTest : public OutcomeFixture {
protected:
    // Solves THREE_LOOSE with the timer at `seconds`.
    void solve(const std::shared_ptr<GameScene>& scene, double seconds = 42.7)
    {
        // The timer is set before the tiles go down because the match stops it, and the stopped
        // time is what gets recorded. Only whole seconds count: 42.7 is recorded as 42.
        ui().resetTimer(seconds);
        // Slot ids give the column and then the row, both from zero, while these tile ids count
        // the cells in reading order from one. So "i", the middle of "Bid", is tile 5 for slot
        // 1_1, and "a", the middle of "LaB", is tile 8 for slot 1_2.
        place(scene, "5", "1_1");
        place(scene, "6", "2_1");
        // This fills the last open slot, so the board is judged here and callers find `gameOver()`
        // already true when `solve` returns.
        place(scene, "8", "1_2", false);
    }
    // Runs the whole victory sequence.
    static constexpr double WHOLE_SEQUENCE = 3.0;
};

} // namespace

TEST_F(VictoryTest, ABoardIsFullOnlyWhenNoTileIsStillInFlight)
{
    auto scene = enterGrid(THREE_LOOSE);
    place(scene, "5", "1_1");
    place(scene, "6", "2_1");
    LetterPtr last = scene->letter("8");
    const display::Point centre = centreOf(*scene->tile("1_2"));
    // The last tile is only launched, not seen through to its landing, so the slot is reserved
    // while the tile still flies. Judging the board at this point would declare a win too early.
    scene->attemptLetterPlacement(last, centre.x, centre.y);
    ASSERT_TRUE(scene->tile("1_2")->placingTile());
    EXPECT_FALSE(scene->gameOver()) << "every slot holds a letter id, but one is only reserved";
    // The wait is bounded at 150 frames of 1/30 s, five seconds, so a tile that never lands fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 150 && !last->isPlaced(); ++i)
        advance(1.0 / 30);
    EXPECT_TRUE(scene->gameOver()) << "the check runs again when the tile arrives";
}

TEST_F(VictoryTest, AWinStopsPlayAndThenRecordsLocksAndShowsTheOverlay)
{
    // Saved progress is planted so that its removal by the win can be seen. Its time of 40 also
    // differs from the 42 expected later, which shows that the record comes from the timer.
    record()["levelProgress"]["1_0"] = {{"placedTiles", nlohmann::json::object()}, {"time", 40.0}};
    auto scene = enterGrid(THREE_LOOSE);
    solve(scene);
    EXPECT_TRUE(scene->gameOver());
    EXPECT_FALSE(scene->gameActive());
    EXPECT_TRUE(ui().timerStopped());
    EXPECT_FALSE(record()["levelCompleted"].contains("1_0")) << "records wait 0.71 s";

    // The extra 0.01 s carries the clock just past the delay. A longer step would let the overlay
    // turn and grow too far for the checks on its starting rotation and scale.
    advance(GameScene::VICTORY_DELAY + 0.01);
    EXPECT_EQ(record()["levelCompleted"]["1_0"], 42);
    EXPECT_EQ(record()["highScores"]["1_0"], nlohmann::json::array({42}));
    EXPECT_FALSE(record()["levelProgress"].contains("1_0"));
    for (const TileSlotPtr& slot : scene->tiles())
        EXPECT_TRUE(slot->isLocked()) << slot->id();
    for (const LetterPtr& tile : scene->letters()) {
        EXPECT_TRUE(tile->isLocked()) << tile->letterID();
        // The tiles have to be children of the board layer by now, because the later shrinking
        // scales and moves that layer and its children go with it.
        EXPECT_EQ(tile->parent(), scene->boardLayer().get());
    }
    const display::ImagePtr overlay = scene->victoryOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parent(), TalvoroGame::ui());
    EXPECT_FALSE(overlay->touchable());
    // half a turn and scale 0 when it starts; a frame of the turn has run
    EXPECT_LT(overlay->rotation(), -2.5f);
    EXPECT_LT(overlay->scaleX(), 0.3f);
    EXPECT_DOUBLE_EQ(effectVolume("victory"), 0.5);

    // The overlay moves in two stages. It turns and grows for 0.5 s with its centre at 480, half
    // of the 960 units of height, and then rises for 0.75 s until its top edge is 2 units from the
    // top.
    advance(0.5);
    EXPECT_FLOAT_EQ(overlay->scaleX(), 1);
    EXPECT_FLOAT_EQ(overlay->rotation(), 0);
    EXPECT_FLOAT_EQ(overlay->y(), 480);
    advance(0.75);
    EXPECT_FLOAT_EQ(overlay->y(), 2 + overlay->height() / 2);
    EXPECT_EQ(scene->backButtonHandler(), Scene::BACK_ACTION_INTERNAL) << "between the match and the summary";
}

TEST_F(VictoryTest, ThePlateTheSummaryThePromptAndTheShrunkBoardFollow)
{
    auto scene = enterGrid(THREE_LOOSE);
    solve(scene, 61.2);
    // The 1.25 s are the overlay's two stages, 0.5 s and 0.75 s. The last 0.05 s let the plate
    // appear but leave it near the start of its fade.
    advance(GameScene::VICTORY_DELAY + 1.25 + 0.05);

    const display::SpritePtr plate = scene->victoryPopupSprite();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->parent(), TalvoroGame::ui());
    EXPECT_FLOAT_EQ(plate->x(), scene->victoryOverlay()->x());
    EXPECT_LT(plate->alpha(), 0.2f) << "fading in";
    ASSERT_EQ(plate->numChildren(), 3);
    // The title counts levels from one, so index 0 of set "1" reads 1-1. The time below it is cut
    // to whole seconds: 61.2 becomes one minute and one second.
    EXPECT_EQ(std::static_pointer_cast<display::TextField>(plate->getChildAt(1))->text(), "Level 1-1");
    EXPECT_EQ(std::static_pointer_cast<display::TextField>(plate->getChildAt(2))->text(), "00:01:01");
    // This flag numbers the level from one, unlike the "1_0" keys of `levelCompleted` and
    // `highScores`, which use the index from zero.
    EXPECT_EQ(record()["set1_lvl1_complete"], true);

    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].setID, "1");
    EXPECT_EQ(summaries[0].levelIndex, 0u);
    EXPECT_EQ(summaries[0].time, 61);
    // The place is an index into the stored best times, so 0 is the fastest. A time that is not
    // kept gives -1.
    EXPECT_EQ(summaries[0].place, 0);
    EXPECT_TRUE(summaries[0].improved);
    EXPECT_EQ(summary->layerTag(), DialogManager::DIALOG_LAYER);
    EXPECT_FALSE(summary->darken());
    EXPECT_TRUE(std::dynamic_pointer_cast<DialogSlideTransition>(summary->transition()));
    EXPECT_EQ(ratePrompt.events, 1);

    const float overlayHeight = scene->victoryOverlay()->height();
    const float boardX = scene->boardBackground()->x();
    const float boardY = scene->boardBackground()->y();
    // The test unflattens the layer itself, so the last check can pass only if the sequence
    // flattens it again. Dividing by the current scale gives the unscaled size, however far the
    // shrinking has come.
    scene->boardLayer()->unflatten();
    const float width = scene->boardLayer()->width() / scene->boardLayer()->scaleX();
    const float height = scene->boardLayer()->height() / scene->boardLayer()->scaleY();
    advance(0.75);
    EXPECT_FLOAT_EQ(plate->alpha(), 1);
    // The board gets what is left of the 960 units under the overlay, whose lower edge is at 2
    // plus its height, after a gap of 8 and the height of the summary.
    const float room = 960 - (2 + overlayHeight + 8) - SUMMARY_HEIGHT;
    // The board shrinks to fit the room but grows by 15 percent at most. A height of 500 in a room
    // of 400 gives 0.8, while 400 in a room of 500 would give 1.25 and is held at 1.15.
    const float scale = std::min(1.15f, room / height);
    EXPECT_NEAR(scene->boardLayer()->scaleX(), scale, 1e-4);
    // The background's offset is counted on both sides of the width, which centres the board on x
    // = 320. Vertically, subtracting the scaled offset puts the background's y at 12 plus the
    // overlay's height, 10 units below the overlay.
    EXPECT_NEAR(scene->boardLayer()->x(), 320 - (width + 2 * boardX) * scale / 2, 1e-2);
    EXPECT_NEAR(scene->boardLayer()->y(), 12 + overlayHeight - boardY * scale, 1e-2);
    EXPECT_TRUE(scene->boardLayer()->isFlattened());
}

TEST_F(VictoryTest, TheRatingPromptCountsOnlyWhereItIsSupported)
{
    ratePrompt.supported = false;
    auto scene = enterGrid(THREE_LOOSE);
    solve(scene);
    advance(WHOLE_SEQUENCE);
    EXPECT_EQ(ratePrompt.events, 0);
    // The summary still comes, so the rest of the sequence must not depend on the prompt being
    // supported.
    EXPECT_EQ(summaries.size(), 1u);
}

TEST_F(VictoryTest, AnAlternativeGridWins)
{
    // The second grid swaps "i" and "a"; given letters are upper case, tile letters lower case.
    const LevelEntry grids = {{"WEE", "Bid", "LaB"}, {"WEE", "Bad", "LiB"}};
    // With "a" in 1_1 and "i" in 1_2 the rows read WEE, Bad, LiB. That differs from the first
    // grid, so a comparison that stopped there would miss the win.
    auto scene = enterGrid(grids);
    place(scene, "5", "1_2"); // "i" where the second grid has it
    place(scene, "8", "1_1"); // "a"
    place(scene, "6", "2_1", false);
    EXPECT_TRUE(scene->checkGameCompleted());
    EXPECT_TRUE(scene->gameOver());
}

TEST_F(VictoryTest, AFullBoardMatchingNoGridIsNotAWin)
{
    auto scene = enterGrid(THREE_LOOSE);
    // Tiles "i" and "d" trade places, so the middle row reads "Bdi". All slots are filled and the
    // letters are the right ones, which shows that a win depends on where they lie.
    place(scene, "5", "2_1");
    place(scene, "6", "1_1");
    place(scene, "8", "1_2", false);
    EXPECT_FALSE(scene->checkGameCompleted());
    EXPECT_FALSE(scene->gameOver());
}

TEST_F(VictoryTest, BestTimesAndTheSixBestAreKept)
{
    struct Case {
        const char* what;
        nlohmann::json best;   // levelCompleted entry before, or null
        nlohmann::json scores; // highScores entry before, or null
        double timer;
        int bestAfter;
        nlohmann::json scoresAfter;
        int place;
        bool improved;
    };
    // Times are cut to whole seconds and kept in ascending order, six at most. An equal time goes
    // behind the one already stored: 22.5 counts as 22, lands after the old 22 at index 3 and
    // pushes out 25. The best time improves only when it is beaten, so 30.4 against 30 changes
    // nothing. A 26 behind six faster times is dropped and has place -1.
    const Case cases[] = {
        {"first win", nullptr, nullptr, 42.9, 42, {42}, 0, true},
        {"slower win", 30, {30}, 45.0, 30, {30, 45}, 1, false},
        {"equal time", 30, {30}, 30.4, 30, {30, 30}, 1, false},
        {"new best with six stored", 20, {20, 21, 22, 23, 24, 25}, 10.0, 10, {10, 20, 21, 22, 23, 24}, 0, true},
        {"seventh best", 20, {20, 21, 22, 23, 24, 25}, 26.0, 20, {20, 21, 22, 23, 24, 25}, -1, false},
        {"middle of six", 20, {20, 21, 22, 23, 24, 25}, 22.5, 20, {20, 21, 22, 22, 23, 24}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user data is replaced for each case, so records won in one case cannot count as
        // earlier times in the next.
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}});
        if (!c.best.is_null())
            record()["levelCompleted"]["1_0"] = c.best;
        if (!c.scores.is_null())
            record()["highScores"]["1_0"] = c.scores;
        // Summaries pile up across the loop, and without this the check for exactly one would fail
        // from the second case on.
        summaries.clear();
        auto scene = enterGrid(THREE_LOOSE);
        solve(scene, c.timer);
        advance(WHOLE_SEQUENCE);
        EXPECT_EQ(record()["levelCompleted"]["1_0"], c.bestAfter);
        EXPECT_EQ(record()["highScores"]["1_0"], c.scoresAfter);
        ASSERT_EQ(summaries.size(), 1u);
        EXPECT_EQ(summaries[0].place, c.place);
        EXPECT_EQ(summaries[0].improved, c.improved);
        dialogs->clearDialogs();
    }
}

TEST_F(VictoryTest, NewPagesAndCompletedSetsAreRewardedOnce)
{
    struct Case {
        const char* what;
        int completedBefore; // other levels of set "1" completed before
        unsigned index;      // the level won
        const char* text;    // the toast, or none
    };
    // Rewards fall due when the completed levels of the set reach 16, 32 or 48. With 15 done,
    // winning index 15 makes 16. In the last case index 3 is already among the 16 done, so the
    // count stays at 16 and a replay earns nothing.
    const Case cases[] = {
        {"sixteenth level", 15, 15, GameScene::PAGE_UNLOCKED_TEXT.c_str()},
        {"thirty-second level", 31, 31, GameScene::PAGE_UNLOCKED_TEXT.c_str()},
        {"last level of the set", 47, 47, GameScene::SET_COMPLETE_TEXT.c_str()},
        {"no page boundary", 4, 4, nullptr},
        {"a level won before", 16, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}});
        for (int i = 0; i < c.completedBefore; ++i)
            record()["levelCompleted"]["1_" + std::to_string(i)] = 50;
        auto scene = enterGrid(THREE_LOOSE, "1", c.index);
        solve(scene);
        advance(WHOLE_SEQUENCE);
        // the summary is shown; the rewards wait behind it on layer 3
        const std::vector<DialogPtr> queued = dialogs->queuedDialogs(DialogManager::DIALOG_LAYER);
        if (c.text) {
            // A reward adds two hints to the five the case starts with. The congratulations must
            // be queued ahead of the hint dialog, since they are shown in that order.
            EXPECT_EQ(TalvoroGame::hints(), 7);
            ASSERT_EQ(queued.size(), 2u);
            EXPECT_TRUE(std::dynamic_pointer_cast<CongratulationsDialog>(queued[0]));
            EXPECT_TRUE(std::dynamic_pointer_cast<HintAwardedDialog>(queued[1]));
        } else {
            EXPECT_EQ(TalvoroGame::hints(), 5);
            EXPECT_TRUE(queued.empty());
        }
        // Only the win at index 47, the last of the 48 levels, marks the whole set as complete.
        EXPECT_EQ(record().contains("set1_complete"), c.index == 47);
        dialogs->clearDialogs();
    }
}

TEST_F(VictoryTest, ContinueGoesToTheNextLevelOrBackToTheMenuPage)
{
    struct Case {
        const char* what;
        unsigned index;
        int completedBefore;
        bool returnToMenu;
        bool nextLevel;
        int menuPage;
    };
    // A page holds 16 levels, and the menu opens on the page of the level just won: index 47 gives
    // 47 / 16 = 2. After index 15 the next level is the first of page 1, which opens once 16
    // levels are done. One win is too few, but 15 earlier ones plus this win are enough. A
    // `menuPage` of -1 means that the menu is not built.
    const Case cases[] = {
        {"next level on an open page", 3, 0, false, true, -1},      {"the menu button", 3, 0, true, false, 0},
        {"next level's page not open yet", 15, 0, false, false, 0}, {"next level's page open", 15, 15, false, true, -1},
        {"after the last level", 47, 0, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}});
        for (int i = 0; i < c.completedBefore; ++i)
            record()["levelCompleted"]["1_" + std::to_string(i)] = 50;
        std::optional<std::string> menuSet;
        int menuPage = -1;
        GameUI::SceneFactories factories;
        // This stands in for the real menu and notes which set and page were asked for. If it is
        // not called, `menuPage` keeps its -1, which is how the cases that go to the next level
        // are told apart.
        factories.menuScene = [&](const std::optional<std::string>& toSet, int toPage) {
            menuSet = toSet;
            menuPage = toPage;
            return std::make_shared<BlankScene>();
        };
        ui().setSceneFactories(factories);
        summaries.clear();
        auto scene = enterGrid(THREE_LOOSE, "1", c.index);
        solve(scene);
        advance(WHOLE_SEQUENCE);
        ASSERT_EQ(summaries.size(), 1u);
        // Calling the stored callback does the work of the summary's button. If the second call
        // below were obeyed, the game would move on twice, and the level index would no longer be
        // just one higher.
        summaries[0].callback(c.returnToMenu);
        EXPECT_TRUE(sceneManager->isTransitioning());
        summaries[0].callback(c.returnToMenu); // refused during the slide
        advance(2);
        auto next = std::dynamic_pointer_cast<GameScene>(sceneManager->currentScene());
        if (c.nextLevel) {
            ASSERT_TRUE(next);
            EXPECT_EQ(next->levelIndex(), c.index + 1);
            EXPECT_EQ(menuPage, -1);
        } else {
            EXPECT_FALSE(next);
            EXPECT_EQ(menuSet, std::optional<std::string>("1"));
            EXPECT_EQ(menuPage, c.menuPage);
            EXPECT_FALSE(record()["levelProgress"].contains(scene->levelKey())) << "a won level saves nothing";
        }
        dialogs->clearDialogs();
    }
}

TEST_F(VictoryTest, LeavingBeforeTheWinIsShownStillRecordsAndRewardsIt)
{
    // Fifteen earlier wins make this the sixteenth, so leaving has a page reward to hand out as
    // well as a time to record.
    for (int i = 0; i < 15; ++i)
        record()["levelCompleted"]["1_" + std::to_string(i)] = 50;
    GameUI::SceneFactories factories;
    factories.menuScene = [](const std::optional<std::string>&, int) { return std::make_shared<BlankScene>(); };
    ui().setSceneFactories(factories);
    auto scene = enterGrid(THREE_LOOSE, "1", 15);
    solve(scene, 33.3);
    // No time passes between the match and this call, so the victory step has not run. The record
    // and the hints checked next can only have been written by leaving.
    ui().slideLeftToMainMenu("1", 0); // the back arrow, within 0.71 s of the match
    EXPECT_EQ(record()["levelCompleted"]["1_15"], 33);
    EXPECT_EQ(TalvoroGame::hints(), 7) << "the sixteenth level's page reward";
    // Three seconds is longer than the whole sequence, so a summary still scheduled by the old
    // scene would have turned up by now.
    advance(3);
    EXPECT_TRUE(summaries.empty()) << "no summary for a level that has gone";
    EXPECT_FALSE(record()["levelProgress"].contains("1_15"));
}

// Progress saved with the last tile in flight comes back as a full board: play starting on it
// judges it as that tile's arrival would have, at once or, under a dialog, when the dialog goes.
TEST_F(VictoryTest, ABoardRestoredFullIsJudgedWhenPlayStarts)
{
    struct Case {
        const char* what;
        nlohmann::json placedTiles;
        bool dialogAtStart;
        bool wins;
    };
    // `placedTiles` maps a tile id to its slot id. The wrong board swaps "i" and "d", so it is
    // just as full but matches no grid.
    const nlohmann::json right = {{"5", "1_1"}, {"6", "2_1"}, {"8", "1_2"}};
    const nlohmann::json wrong = {{"5", "2_1"}, {"6", "1_1"}, {"8", "1_2"}};
    const Case cases[] = {
        {"the right letters", right, false, true},
        {"the wrong letters", wrong, false, false},
        {"the right letters under a dialog", right, true, true},
        {"the wrong letters under a dialog", wrong, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}, {"hintTutorialSeen", true}});
        // The progress has to be in the record before the scene is made, because the board is
        // restored from it. The saved 12.5 s also go back on the timer and are recorded as 12.
        record()["levelProgress"]["1_0"] = {{"placedTiles", c.placedTiles}, {"time", 12.5}};
        // Sounds left from an earlier case are stopped, since the check under the dialog takes a
        // volume of -1 to mean that "incorrect" has not been played.
        stopEffects();
        TalvoroGame::sfxManager()->stopSound("incorrect");
        auto scene = slideIn(makeGrid(THREE_LOOSE));
        auto dialog = std::make_shared<StandInDialog>();
        if (c.dialogAtStart)
            dialogs->displayDialog(dialog, DialogManager::DIALOG_LAYER);
        advance(2.0); // the slide has ended
        if (c.dialogAtStart) {
            EXPECT_FALSE(scene->gameOver()) << "play waits for the dialog";
            EXPECT_EQ(effectVolume("incorrect"), -1);
            // Removing the dialog starts play, and the board is judged within this call: the
            // checks for a win follow without any time passing.
            dialogs->removeDialog(dialog);
        }
        if (c.wins) {
            EXPECT_TRUE(scene->gameOver());
            EXPECT_TRUE(ui().timerStopped());
            advance(GameScene::VICTORY_DELAY + 0.05);
            EXPECT_EQ(record()["levelCompleted"]["1_0"], 12) << "the saved time";
            EXPECT_EQ(record()["highScores"]["1_0"], nlohmann::json::array({12}));
            EXPECT_FALSE(record()["levelProgress"].contains("1_0"));
        } else {
            EXPECT_FALSE(scene->gameOver());
            // A wrong board is answered in two steps, first the sound and then, after a further
            // delay, the ejection. Only the tile in the last slot goes; the other two stay and the
            // timer keeps running.
            advance(GameScene::WRONG_BOARD_DELAY + 0.05);
            EXPECT_DOUBLE_EQ(effectVolume("incorrect"), 0.75);
            advance(GameScene::EJECTION_DELAY);
            EXPECT_FALSE(scene->tile("1_2")->placedLetterID()) << "the last slot's tile is knocked loose";
            EXPECT_FALSE(scene->letter("8")->isPlaced());
            EXPECT_TRUE(scene->letter("5")->isPlaced());
            EXPECT_TRUE(scene->letter("6")->isPlaced());
            EXPECT_FALSE(ui().timerStopped());
        }
        dialogs->clearDialogs();
    }
}

// The root's exit and suspend keep the level shown (`saveLevelProgress`) before they write the
// storage file. A win whose records or rewards the sequence has not written yet is written then,
// and a game that goes on (a suspend) shows it without writing it again.
TEST_F(VictoryTest, AWinPendingWhenTheGameEndsIsWrittenAndRewardedOnce)
{
    struct Case {
        const char* what;
        double after; // seconds from the match to the end
    };
    // At 0.3 s the victory step has not run, so saving has to write the records itself. At 1.5 s
    // past the delay the records are already in, and saving must not add them again.
    const Case cases[] = {
        {"before the victory step", 0.3},
        {"while the summary comes in", GameScene::VICTORY_DELAY + 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TalvoroGame::setUserData({{"onboard_tutorial_spawn", true}, {"hints", 5}});
        for (int i = 0; i < 15; ++i)
            record()["levelCompleted"]["1_" + std::to_string(i)] = 50;
        summaries.clear();
        auto scene = enterGrid(THREE_LOOSE, "1", 15);
        solve(scene, 33.3);
        advance(c.after);
        ui().saveLevelProgress();
        // The second call must change nothing. Written twice, the win would leave two 33s in
        // `highScores` and nine hints instead of seven.
        ui().saveLevelProgress();
        EXPECT_EQ(record()["levelCompleted"]["1_15"], 33);
        EXPECT_EQ(record()["highScores"]["1_15"], nlohmann::json::array({33}));
        EXPECT_FALSE(record()["levelProgress"].contains("1_15"));
        EXPECT_EQ(TalvoroGame::hints(), 7) << "the sixteenth level's page reward";

        advance(WHOLE_SEQUENCE);
        EXPECT_EQ(record()["highScores"]["1_15"], nlohmann::json::array({33})) << "written once";
        EXPECT_EQ(TalvoroGame::hints(), 7) << "rewarded once";
        ASSERT_EQ(summaries.size(), 1u);
        EXPECT_EQ(summaries[0].time, 33);
        // The summary reports the win as it stood against the earlier records. Judged again after
        // saving, 33 would only equal the stored best and would no longer count as improved.
        EXPECT_EQ(summaries[0].place, 0);
        EXPECT_TRUE(summaries[0].improved);
        const std::vector<DialogPtr> queued = dialogs->queuedDialogs(DialogManager::DIALOG_LAYER);
        ASSERT_EQ(queued.size(), 2u) << "the reward is still announced, once";
        EXPECT_TRUE(std::dynamic_pointer_cast<CongratulationsDialog>(queued[0]));
        EXPECT_TRUE(std::dynamic_pointer_cast<HintAwardedDialog>(queued[1]));
        dialogs->clearDialogs();
    }
}

// Between the match and the victory step (0.71 s) the board is already final: a placed tile is
// not dragged off, a shake knocks nothing loose, and the step locks every tile on its slot.
TEST_F(VictoryTest, FromTheMatchOnNoTileIsPickedUpOrShakenLoose)
{
    auto scene = enterGrid(THREE_LOOSE);
    solve(scene);
    ASSERT_TRUE(scene->gameOver());
    const display::Point centre = centreOf(*scene->tile("1_1"));
    // This is a whole drag, from the centre of the slot to a point 150 to the right and 200 down.
    // A tile that could still be picked up would end away from 1_1.
    press(centre.x, centre.y);
    move(centre.x + 61, centre.y);
    move(centre.x + 150, centre.y + 200);
    lift(centre.x + 150, centre.y + 200);
    EXPECT_TRUE(scene->letter("5")->isPlaced());
    EXPECT_EQ(scene->tile("1_1")->placedLetterID(), "5");

    scene->shakeBoard();
    for (const TileSlotPtr& slot : scene->tiles())
        EXPECT_TRUE(slot->placedLetterID()) << slot->id();

    advance(GameScene::VICTORY_DELAY + 0.05);
    for (const TileSlotPtr& slot : scene->tiles()) {
        // The slot must hold a tile before its id is dereferenced on the next line, so this check
        // ends the test instead of carrying on.
        ASSERT_TRUE(slot->placedLetterID()) << slot->id();
        const LetterPtr tile = scene->letter(*slot->placedLetterID());
        EXPECT_TRUE(tile->isLocked()) << slot->id();
        EXPECT_FLOAT_EQ(tile->x(), centreOf(*slot).x) << slot->id();
        EXPECT_FLOAT_EQ(tile->y(), centreOf(*slot).y) << slot->id();
    }
}
