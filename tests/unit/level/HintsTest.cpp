// Besides normal play: a wrong full board blinks and knocks its last tile loose, hint mode places
// a correct tile on a tapped empty slot for one hint, and shaking knocks every placed tile loose.
#include "OutcomeFixture.h"

using namespace leveltest;

namespace {

// The first level of set "1" with "i", "d" and "a" loose (ids 5, 6 and 8).
const LevelEntry THREE_LOOSE = {{"WEE", "Bid", "LaB"}};

// Slot ids read column_row and tile ids count the grid row by row from 1, so in this grid "i" (5)
// belongs on 1_1, "d" (6) on 2_1 and "a" (8) on 1_2. The tests build right and wrong boards from
// these three pairs. An effect volume of -1 means that the sound has not been played since the
// last stopEffects().
class HintsTest : public OutcomeFixture {
protected:
    void SetUp() override
    {
        OutcomeFixture::SetUp();
        // The hint tutorial (which pauses play) only where a test asks for it.
        record()["hintTutorialSeen"] = true;
        scene = enterGrid(THREE_LOOSE);
        stopEffects();
    }
    // Fills the board wrongly: "i" and "d" swapped, "a" (id 8) last onto 1_2.
    void fillWrongly()
    {
        // The order matters: the first two leave 1_2 empty, so the board is full, and found wrong,
        // only with "a". That makes "a" the last tile, the one an ejection knocks loose.
        place(scene, "5", "2_1");
        place(scene, "6", "1_1");
        place(scene, "8", "1_2", false);
    }
    // Always taps in the scene the fixture holds now, which some tests replace by entering the
    // grid again. The base name has to be spelled out because this overload hides it.
    void tapSlot(const std::string& slotID) { OutcomeFixture::tapSlot(scene, slotID); }
    // The hint tutorial is shown: play and the clock stand still until it is closed.
    void expectStoppedUntilTheTutorialCloses()
    {
        EXPECT_FALSE(scene->gameActive());
        EXPECT_TRUE(ui().timerStopped());
        // Two readings a second apart show that the clock really stands still, beyond what its
        // flag says.
        const double timer = ui().timerValue();
        advance(1);
        EXPECT_DOUBLE_EQ(ui().timerValue(), timer);
        // A failed assertion here ends only this helper, not the test that called it, so callers
        // use it as their last step.
        ASSERT_TRUE(hintTutorialCallback);
        // Closing takes two steps: the callback the tutorial was given, then removing the dialog.
        // Play and the clock are checked again only after both.
        hintTutorialCallback();
        dialogs->removeDialog(dialogs->currentDialog());
        EXPECT_TRUE(scene->gameActive());
        EXPECT_FALSE(ui().timerStopped());
    }

    std::shared_ptr<GameScene> scene;
};

} // namespace

// --- Wrong board -----------------------------------------------------------------------------------

TEST_F(HintsTest, AWrongBoardBlinksThenKnocksTheLastTileLooseAndShowsTheHintTutorial)
{
    // Takes back what SetUp() recorded. The level is already running by now, so the record has to
    // be consulted when the board turns out wrong, not when the level is entered.
    record().erase("hintTutorialSeen");
    ui().resetTimer(20);
    fillWrongly();
    EXPECT_FALSE(scene->gameOver());
    EXPECT_EQ(effectVolume("incorrect"), -1) << "0.75 s later";

    // The 0.05 s carries the test just past the start of the blinking. It also counts towards the
    // next wait, so advancing by exactly EJECTION_DELAY below ends just after the ejection.
    advance(GameScene::WRONG_BOARD_DELAY + 0.05);
    EXPECT_DOUBLE_EQ(effectVolume("incorrect"), 0.75);
    EXPECT_TRUE(ui().timerStopped());
    EXPECT_TRUE(scene->boardErrorTween());
    // The board layer is unflattened while its tiles change colour and must be flattened again
    // once the ejection has ended the blinking, as checked below.
    EXPECT_FALSE(scene->boardLayer()->isFlattened());
    for (const char* id : {"5", "6", "8"})
        EXPECT_NE(scene->letter(id)->currentColor(), Letter::TileColorPlaced) << id << " blinks red";
    EXPECT_TRUE(scene->gameActive()) << "the tiles keep floating";

    advance(GameScene::EJECTION_DELAY);
    EXPECT_FALSE(scene->tile("1_2")->placedLetterID());
    EXPECT_FALSE(scene->letter("8")->isPlaced());
    EXPECT_TRUE(scene->letter("8")->body());
    EXPECT_EQ(scene->letter("8")->parent(), scene->physicsLayer().get());
    EXPECT_TRUE(scene->letter("5")->isPlaced()) << "only the last tile leaves";
    EXPECT_EQ(scene->tile("2_1")->placedLetterID(), "5");
    EXPECT_TRUE(scene->boardLayer()->isFlattened());
    EXPECT_EQ(hintTutorials, 1);
    const DialogPtr tutorial = dialogs->currentDialog();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->darken());
    EXPECT_EQ(tutorial->layerTag(), DialogManager::DIALOG_LAYER);
    // The ejection lets the clock go on, but the open tutorial holds it. Only after the dialog is
    // removed does the timer show as running.
    EXPECT_TRUE(ui().timerStopped()) << "paused under the tutorial";
    ASSERT_TRUE(hintTutorialCallback);
    hintTutorialCallback();
    dialogs->removeDialog(tutorial);
    EXPECT_EQ(record()["hintTutorialSeen"], true);
    EXPECT_FALSE(ui().timerStopped()) << "the ejection resumed the timer";

    // once seen, a wrong board ends without it
    place(scene, "8", "1_2", false);
    advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY + 0.1);
    EXPECT_EQ(hintTutorials, 1);
    EXPECT_FALSE(scene->letter("8")->isPlaced());
}

// Play and the clock wait while the hint tutorial is shown: leaving hint mode under it, or a
// second wrong board meanwhile, does not start them, and one hint tutorial is shown at a time.
TEST_F(HintsTest, LeavingHintModeUnderTheHintTutorialKeepsPlayAndTheClockStopped)
{
    record().erase("hintTutorialSeen");
    // "i" and "a" are swapped here, so the hint for 2_1 places "d" correctly and still completes a
    // wrong board.
    place(scene, "5", "1_2");
    place(scene, "8", "1_1");
    scene->toggleHintMode();
    tapSlot("2_1"); // "d" by hint fills the board wrongly; hints remain, so hint mode stays
    ASSERT_TRUE(scene->hintMode());
    // The tutorial is due even though hint mode is still on, a state in which a wrong board ejects
    // nothing (see AWrongBoardFilledByAHintIsShakenWhenHintModeHasEnded).
    advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY + 0.1);
    ASSERT_EQ(hintTutorials, 1);

    // In hint mode the back button is used up by leaving that mode. Leaving it normally restarts
    // play and the clock, which must not happen under the open tutorial.
    EXPECT_EQ(scene->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_FALSE(scene->hintMode());
    expectStoppedUntilTheTutorialCloses();
}

TEST_F(HintsTest, AWrongBoardDroppedAgainWhileTheFirstBlinksBringsNoSecondTutorial)
{
    record().erase("hintTutorialSeen");
    fillWrongly();
    // "a" off its slot and back before the first ejection: a second check of a wrong board
    const display::Point centre = centreOf(*scene->tile("1_2"));
    press(centre.x, centre.y);
    // A placed tile comes off its slot only beyond 60 units, so 61 is just enough. Five units from
    // the centre is close enough for the release to find the slot again.
    move(centre.x + 61, centre.y);
    move(centre.x + 5, centre.y);
    lift(centre.x + 5, centre.y);
    // Stops at the first frame in which the tile has landed, with 150 frames (5 s) as the limit.
    // The flight has to end before the first ejection, which the tutorial count below confirms.
    for (int i = 0; i < 150 && !scene->letter("8")->isPlaced(); ++i)
        advance(1.0 / 30);
    ASSERT_TRUE(scene->letter("8")->isPlaced());
    ASSERT_EQ(hintTutorials, 0) << "the first ejection is still to come";

    advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY + 0.1); // both ejections
    EXPECT_EQ(hintTutorials, 1);
    EXPECT_TRUE(dialogs->queuedDialogs(DialogManager::DIALOG_LAYER).empty()) << "no second tutorial waits";
    expectStoppedUntilTheTutorialCloses();
}

TEST_F(HintsTest, TheEjectionLeavesATileThePlayerPutOnThatSlotMeanwhile)
{
    fillWrongly();
    advance(0.2);
    scene->shakeBoard();      // every tile is loose again
    // With "d" and "a" still loose the board is not full, so no new check begins. The ejection
    // still pending from the first board was meant for "a" and must not empty the slot under "i".
    place(scene, "5", "1_2"); // "i" goes where "a" stood
    advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY);
    EXPECT_EQ(scene->tile("1_2")->placedLetterID(), "5");
    EXPECT_TRUE(scene->letter("5")->isPlaced());
    EXPECT_FALSE(scene->letter("8")->isPlaced());
}

TEST_F(HintsTest, AWinDuringTheBlinkingIsNotUndoneByTheEjection)
{
    fillWrongly();
    advance(0.2);
    scene->shakeBoard();
    place(scene, "5", "1_1");
    place(scene, "6", "2_1");
    // The same tile is back on the same slot, so comparing tile and slot would not hold off the
    // pending ejection; the won game has to. The timer is checked too because an ejection would
    // set it going again.
    place(scene, "8", "1_2", false);
    ASSERT_TRUE(scene->gameOver());
    advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY);
    EXPECT_TRUE(scene->tile("1_2")->placedLetterID());
    EXPECT_TRUE(ui().timerStopped());
}

// --- Hints ---------------------------------------------------------------------------------------------

TEST_F(HintsTest, HintModeStopsPlayAndHaloesTheEmptySlots)
{
    place(scene, "5", "1_1");
    scene->toggleHintMode();
    EXPECT_TRUE(scene->hintMode());
    EXPECT_FALSE(scene->gameActive());
    EXPECT_TRUE(ui().timerStopped());
    EXPECT_TRUE(scene->boardBackground()->touchable());
    // The comparison works both ways: an empty slot without a halo fails, and so does a filled
    // slot with one.
    for (const TileSlotPtr& slot : scene->tiles())
        EXPECT_EQ(slot->haloImage() != nullptr, !slot->placedLetterID()) << slot->id();
    EXPECT_EQ(scene->tile("2_1")->haloImage()->parent(), scene->physicsLayer().get());

    scene->toggleHintMode();
    EXPECT_FALSE(scene->hintMode());
    EXPECT_TRUE(scene->gameActive());
    EXPECT_FALSE(ui().timerStopped());
    EXPECT_FALSE(scene->boardBackground()->touchable());
    for (const TileSlotPtr& slot : scene->tiles())
        EXPECT_FALSE(slot->haloImage()) << slot->id();
}

TEST_F(HintsTest, ATapOnAnEmptySlotFixesTheCorrectTileThereForOneHint)
{
    scene->toggleHintMode();
    tapSlot("2_1");
    LetterPtr d = scene->letter("6");
    EXPECT_EQ(scene->tile("2_1")->placedLetterID(), "6");
    EXPECT_TRUE(scene->tile("2_1")->isLocked());
    EXPECT_FALSE(scene->tile("2_1")->haloImage());
    EXPECT_TRUE(d->isLocked());
    EXPECT_FALSE(d->body());
    EXPECT_FLOAT_EQ(d->x(), centreOf(*scene->tile("2_1")).x);
    EXPECT_EQ(scene->physicsLayer()->getChildIndex(d.get()), 0);
    // The fixture starts with five hints. Both the running game and the saved record must show the
    // one spent.
    EXPECT_EQ(TalvoroGame::hints(), 4);
    EXPECT_EQ(record()["hints"], 4);
    EXPECT_DOUBLE_EQ(effectVolume("hint_sound"), 0.5);
    EXPECT_TRUE(scene->hintMode()) << "hints remain";
}

TEST_F(HintsTest, TapsThatFindNoEmptySlotCostNothing)
{
    place(scene, "5", "1_1");
    scene->toggleHintMode();
    const TileSlotPtr a = scene->tile("0_0");
    const TileSlotPtr b = scene->tile("1_0");
    tapSlot("1_1");                                                        // a placed tile
    tapSlot("0_0");                                                        // a given tile
    // Midway between the right edge of the first slot and the left edge of the second: with edges
    // at 200 and 210, say, the tap lands at 205 and touches neither.
    tap({(a->globalX() + a->width() + b->globalX()) / 2, centreOf(*a).y}); // between two slots
    EXPECT_EQ(TalvoroGame::hints(), 5);
    EXPECT_FALSE(scene->letter("6")->isLocked());
    EXPECT_FALSE(scene->letter("8")->isLocked());
}

TEST_F(HintsTest, WithNoHintsLeftATapPlacesNothing)
{
    TalvoroGame::setHints(0);
    scene->toggleHintMode();
    tapSlot("2_1");
    EXPECT_FALSE(scene->tile("2_1")->placedLetterID());
    EXPECT_EQ(TalvoroGame::hints(), 0);
    // Hint mode is off at the end; the test leaves open whether the toggle was refused or the tap
    // ended it.
    EXPECT_FALSE(scene->hintMode());
}

TEST_F(HintsTest, AHintTakesTheRightTileFromAnotherSlotOrFromItsFlight)
{
    // "i" (the only one) stands on d's slot: the hint for 1_1 takes it and empties 2_1
    place(scene, "5", "2_1");
    scene->toggleHintMode();
    tapSlot("1_1");
    EXPECT_EQ(scene->tile("1_1")->placedLetterID(), "5");
    EXPECT_FALSE(scene->tile("2_1")->placedLetterID());
    // The slot that lost its tile counts as empty at once, so it gets a halo while hint mode is
    // still on.
    EXPECT_TRUE(scene->tile("2_1")->haloImage());
    EXPECT_TRUE(scene->letter("5")->isLocked());
    scene->toggleHintMode();

    // "a" flies to d's slot: the hint for 1_2 takes it and frees that slot completely
    LetterPtr a = scene->letter("8");
    const display::Point target = centreOf(*scene->tile("2_1"));
    // Starts the flight directly, without touches. No time passes before the hint, so "a" is still
    // in the air when it is taken.
    scene->attemptLetterPlacement(a, target.x, target.y);
    ASSERT_TRUE(scene->tile("2_1")->placingTile());
    scene->toggleHintMode();
    tapSlot("1_2");
    // A slot carries the tile's id from the start of the flight, so the id and the placing flag
    // both have to be cleared.
    EXPECT_FALSE(scene->tile("2_1")->placedLetterID());
    EXPECT_FALSE(scene->tile("2_1")->placingTile());
    EXPECT_FALSE(a->isGuiding());
    EXPECT_TRUE(a->isLocked());
    EXPECT_EQ(TalvoroGame::hints(), 3);
}

TEST_F(HintsTest, TheLastHintEndsHintModeBeforeItsBoardWins)
{
    place(scene, "5", "1_1");
    place(scene, "6", "2_1");
    TalvoroGame::setHints(1);
    scene->toggleHintMode();
    tapSlot("1_2");
    EXPECT_EQ(TalvoroGame::hints(), 0);
    EXPECT_FALSE(scene->hintMode());
    EXPECT_TRUE(scene->gameOver());
    // Leaving hint mode usually makes the game active again. Here it is followed by a win, and the
    // level must end up stopped.
    EXPECT_FALSE(scene->gameActive()) << "a won level does not return to play";
    EXPECT_TRUE(ui().timerStopped());
}

TEST_F(HintsTest, AWrongBoardFilledByAHintIsShakenWhenHintModeHasEnded)
{
    struct Case {
        const char* what;
        int hints;
        bool shaken;
    };
    // The tap spends one hint: 3 leaves 2 and hint mode stays on, 1 leaves 0 and ends it.
    const Case cases[] = {
        {"hints remain: hint mode stays on and nothing is ejected", 3, false},
        {"the last hint: hint mode ends and the ejection shakes the board", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh level, since the one before leaves a locked hint tile on the
        // board.
        scene = enterGrid(THREE_LOOSE);
        place(scene, "5", "2_1"); // "i" and "d" swapped
        place(scene, "6", "1_1");
        TalvoroGame::setHints(c.hints);
        scene->toggleHintMode();
        tapSlot("1_2");
        EXPECT_EQ(scene->hintMode(), !c.shaken);
        advance(GameScene::WRONG_BOARD_DELAY + GameScene::EJECTION_DELAY + 0.1);
        EXPECT_EQ(scene->letter("5")->isPlaced(), !c.shaken);
        EXPECT_EQ(scene->letter("6")->isPlaced(), !c.shaken);
        // The shake began only about 0.1 s ago, well within its two-second lockout, so the flag
        // still shows it. The last tile placed is locked by the hint and cannot be ejected, so the
        // other two come off instead.
        EXPECT_EQ(scene->shaking(), c.shaken);
        EXPECT_TRUE(scene->letter("8")->isLocked()) << "the hint tile stays";
        EXPECT_EQ(ui().timerStopped(), !c.shaken);
    }
}

// --- Shaking -------------------------------------------------------------------------------------------

TEST_F(HintsTest, ReadingsShakeWhenTwoAxesGoBeyondTheThreshold)
{
    struct Case {
        double x, y, z;
        bool shakes;
    };
    // Only the size of a reading counts, not its sign: 0, 1, -0.96 has two axes beyond the
    // threshold, while three axes at exactly 0.95 have none.
    const Case cases[] = {
        {1.2, -1.1, 0, true},
        {0, 1, -0.96, true},
        {0, 0, -1, false},         // lying flat
        {0.95, 0.95, 0.95, false}, // not beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        // Clears the lockout of the case before, which would otherwise refuse this shake and leave
        // the flag set.
        scene->setShaking(false);
        scene->onAccelerometerUpdateEvent({c.x, c.y, c.z, 0});
        EXPECT_EQ(scene->shaking(), c.shakes);
    }
}

TEST_F(HintsTest, AShakeKnocksThePlacedTilesLooseAndLocksOutTheNextForTwoSeconds)
{
    place(scene, "5", "1_1");
    place(scene, "6", "2_1");
    scene->toggleHintMode();
    // A shake refused in hint mode must not start the lockout either: the one made right after
    // leaving the mode has to work.
    scene->shakeBoard();
    EXPECT_FALSE(scene->shaking()) << "no shake in hint mode";
    EXPECT_TRUE(scene->letter("5")->isPlaced());
    scene->toggleHintMode();
    stopEffects();

    scene->shakeBoard();
    EXPECT_TRUE(scene->shaking());
    EXPECT_DOUBLE_EQ(effectVolume("tile_shake"), 0.75);
    for (const char* id : {"5", "6"}) {
        EXPECT_FALSE(scene->letter(id)->isPlaced()) << id;
        EXPECT_TRUE(scene->letter(id)->body()) << id;
        EXPECT_EQ(scene->letter(id)->parent(), scene->physicsLayer().get()) << id;
    }
    EXPECT_FALSE(scene->tile("1_1")->placedLetterID());
    EXPECT_FALSE(scene->tile("2_1")->placedLetterID());
    EXPECT_TRUE(scene->letter("1")->isLocked()) << "given tiles stay";

    // Half a second plus the placement stays within the two-second lockout, so the next shake
    // still meets it.
    advance(0.5);
    place(scene, "5", "1_1");
    stopEffects();
    scene->shakeBoard();
    EXPECT_EQ(effectVolume("tile_shake"), -1) << "locked out: not even a sound";
    EXPECT_TRUE(scene->letter("5")->isPlaced());
    // A whole lockout on top of the time already gone leads past its end, whatever the placement
    // took.
    advance(GameScene::SHAKE_LOCKOUT);
    EXPECT_FALSE(scene->shaking());
    scene->shakeBoard();
    EXPECT_FALSE(scene->letter("5")->isPlaced());
}

TEST_F(HintsTest, TheLevelListensToTheAccelerometerOnlyWithTheShakeOption)
{
    runtime::Accelerometer accelerometer;
    accelerometer.setSimulated(true);
    // Works on a copy of the current hooks so that the others stay as the fixture set them. It has
    // to be in place before a level is entered, as the loop below does.
    GameScene::Hooks hooks = GameScene::hooks();
    hooks.accelerometer = &accelerometer;
    GameScene::setHooks(hooks);

    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        LocalStorage::setItem("shakeOption", option);
        scene = enterGrid(THREE_LOOSE);
        EXPECT_EQ(scene->listensToAccelerometer(), option);
        place(scene, "5", "1_1");
        // Two axes at 1.5 are enough for a shake, so "i" stays on its slot only in the level that
        // does not listen.
        accelerometer.feed(1.5, 1.5, 0);
        accelerometer.poll(static_cast<double>(nowMs));
        EXPECT_EQ(scene->letter("5")->isPlaced(), !option);
    }
    EXPECT_DOUBLE_EQ(accelerometer.requestedUpdateInterval(), 100);
    // The last level entered is still listening. It has to stop before the local accelerometer
    // goes out of scope, because the fixture's pointer keeps the scene itself alive for longer.
    sceneManager->loadNewScene(std::make_shared<BlankScene>());
    EXPECT_FALSE(scene->listensToAccelerometer()) << "a level that has gone stops listening";
}
