// The level screen in the scene stack: the set's music and the tile sounds on the way in and out,
// the first-play tutorial, pausing while dialogs are shown, the back key, and the saved progress
// of an unfinished level written on leaving and restored on return.
#include "OutcomeFixture.h"

#include "Dialogs/HintAwardedDialog.h"

using namespace leveltest;

namespace {

// The first level of set "1" with "i", "d" and "a" loose (ids 5, 6 and 8).
const LevelEntry THREE_LOOSE = {{"WEE", "Bid", "LaB"}};

class HooksTest : public OutcomeFixture {
protected:
    void SetUp() override
    {
        OutcomeFixture::SetUp();
        // The fixture registers the tile sounds for the drag tests; here the level does.
        for (const char* id : TILE_SOUNDS)
            TalvoroGame::sfxManager()->removeSound(id);
    }
    static bool tileSoundsAdded()
    {
        for (const char* id : TILE_SOUNDS)
            if (!TalvoroGame::sfxManager()->soundIsAdded(id))
                return false;
        return true;
    }
    static SoundManager& music() { return *TalvoroGame::musicManager(); }
    // Leaves for a plain scene with a slide, as the way back to the menu does.
    void leave()
    {
        sceneManager->transitionToScene(std::make_shared<BlankScene>(), true,
                                        std::make_shared<SceneSlideTransition>("x", 1.6, true));
        advance(2);
    }
};

} // namespace

TEST_F(HooksTest, MusicAndTileSoundsComeWithTheFirstLevelAndGoWithTheLast)
{
    auto first = enterLevel("1", 0);
    EXPECT_TRUE(music().soundIsPlaying("music_1"));
    EXPECT_DOUBLE_EQ(music().getSoundVolume("music_1"), GameScene::MUSIC_VOLUME);
    EXPECT_TRUE(tileSoundsAdded());
    const audio::SoundChannelPtr channel = music().getSoundChannel("music_1");

    // the next level of the same set: the music plays on
    enterLevel("1", 1);
    EXPECT_EQ(music().getSoundChannel("music_1"), channel);
    EXPECT_TRUE(tileSoundsAdded());

    // a level of another set: its own music
    enterLevel("2", 0);
    EXPECT_FALSE(music().soundIsAdded("music_1"));
    EXPECT_TRUE(music().soundIsPlaying("music_2"));
    EXPECT_TRUE(tileSoundsAdded());

    leave();
    EXPECT_FALSE(music().soundIsAdded("music_2"));
    for (const char* id : TILE_SOUNDS)
        EXPECT_FALSE(TalvoroGame::sfxManager()->soundIsAdded(id)) << id;
}

TEST_F(HooksTest, MutedMusicStaysMutedInALevel)
{
    music().muteAll(true); // the music option is off
    enterLevel("1", 0);
    EXPECT_TRUE(music().isMuted());
    EXPECT_TRUE(music().soundIsPlaying("music_1")) << "it plays on silently, ready for the option";
}

TEST_F(HooksTest, TheFirstLevelEverWaitsForTheFirstPlayTutorial)
{
    record().erase("onboard_tutorial_spawn");
    auto scene = enterGrid(THREE_LOOSE);
    EXPECT_EQ(record()["onboard_tutorial_spawn"], true);
    ASSERT_TRUE(helpTutorial);
    EXPECT_EQ(dialogs->currentDialog(), helpTutorial);
    EXPECT_TRUE(helpTutorial->darken());
    EXPECT_FALSE(scene->gameActive());
    EXPECT_EQ(ui().style(), GameUI::MODE_NULL) << "no game header yet";

    helpTutorialCallback(true);
    dialogs->removeDialog(helpTutorial);
    EXPECT_TRUE(scene->gameActive());
    EXPECT_EQ(ui().style(), GameUI::GAME_MODE);
    EXPECT_FALSE(ui().timerStopped());

    helpTutorial.reset();
    auto later = enterGrid(THREE_LOOSE);
    EXPECT_FALSE(helpTutorial) << "any later level starts at once";
    EXPECT_TRUE(later->gameActive());
}

TEST_F(HooksTest, DialogsPausePlayUnlessHintModeOrAWinKeepItStopped)
{
    auto scene = enterGrid(THREE_LOOSE);
    struct Case {
        const char* what;
        bool hintMode;
        bool resumes;
    };
    const Case cases[] = {{"plain play", false, true}, {"hint mode", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hintMode)
            scene->toggleHintMode();
        auto dialog = std::make_shared<StandInDialog>();
        dialogs->displayDialog(dialog, DialogManager::DIALOG_LAYER);
        EXPECT_FALSE(scene->gameActive());
        EXPECT_TRUE(ui().timerStopped());
        dialogs->removeDialog(dialog);
        EXPECT_EQ(scene->gameActive(), c.resumes);
        EXPECT_EQ(ui().timerStopped(), !c.resumes);
    }
}

TEST_F(HooksTest, TheBackKeyLeavesHintModeThenLeavesPlayThenGoesToTheDialog)
{
    auto scene = enterGrid(THREE_LOOSE);
    scene->toggleHintMode();
    EXPECT_EQ(scene->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_FALSE(scene->hintMode());
    EXPECT_TRUE(scene->gameActive());

    EXPECT_EQ(scene->backButtonHandler(), Scene::BACK_ACTION_EXTERNAL) << "the display goes back to the menu";

    auto dialog = std::make_shared<StandInDialog>();
    dialogs->displayDialog(dialog, DialogManager::DIALOG_LAYER);
    EXPECT_EQ(scene->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_EQ(dialog->backKeys, 1);
}

// The reward toasts of a win show over the next level once its summary has closed: until the last
// one has gone the level's play waits: no drag, no clock, and the back key stays on the level.
TEST_F(HooksTest, PlayWaitsForTheRewardToastsOverTheNextLevel)
{
    auto scene = slideIn(makeGrid(THREE_LOOSE));
    auto toast = std::make_shared<HintAwardedDialog>(2);
    dialogs->displayDialog(toast, DialogManager::DIALOG_LAYER);
    advance(2.0); // the slide has ended; the toast shows for 3.8 s in all
    ASSERT_TRUE(toast->parent());
    EXPECT_FALSE(scene->gameActive());
    EXPECT_TRUE(ui().timerStopped());
    const double timer = ui().timerValue();

    LetterPtr tile = scene->letter("5");
    const float x = tile->x();
    const float y = tile->y();
    press(x, y);
    EXPECT_FALSE(tile->isPickedUp()) << "the toast lets the touch through, the tile ignores it";
    for (int step = 1; step <= 5; ++step) {
        move(x + 20.0f * step, y);
        advance(0.05);
    }
    lift(x + 100, y);
    EXPECT_FLOAT_EQ(tile->x(), x);

    EXPECT_FALSE(ui().backButtonHandler()) << "the application stays";
    advance(0.5);
    EXPECT_EQ(sceneManager->currentScene(), scene) << "the back key stays on the level";
    EXPECT_FALSE(sceneManager->isTransitioning());
    EXPECT_DOUBLE_EQ(ui().timerValue(), timer);

    advance(2.0);
    ASSERT_FALSE(toast->parent()) << "the toast has gone";
    EXPECT_TRUE(scene->gameActive());
    EXPECT_FALSE(ui().timerStopped());
    EXPECT_TRUE(tile->body()) << "play runs";
}

TEST_F(HooksTest, LeavingAnUnfinishedLevelSavesItsTilesAndTimeForTheReturn)
{
    auto scene = enterGrid(THREE_LOOSE);
    place(scene, "5", "2_1"); // "i" on d's slot
    place(scene, "8", "1_2");
    scene->toggleHintMode();
    tapSlot(scene, "1_1"); // the hint takes "i" from d's slot: a hint tile is not saved
    scene->toggleHintMode();
    ASSERT_FALSE(scene->gameOver());
    ui().resetTimer(42.5);
    scene->saveProgress();
    const nlohmann::json& entry = record()["levelProgress"]["1_0"];
    EXPECT_EQ(entry["placedTiles"], nlohmann::json({{"8", "1_2"}}));
    EXPECT_DOUBLE_EQ(entry["time"].get<double>(), 42.5);
    leave();

    ui().resetTimer(0);
    auto again = slideIn(makeGrid(THREE_LOOSE));
    EXPECT_DOUBLE_EQ(again->timeStartValue(), 42.5);
    EXPECT_TRUE(again->letter("8")->isPlaced());
    EXPECT_EQ(again->letter("8")->currentColor(), Letter::TileColorPlaced) << "placed without animation";
    EXPECT_EQ(again->tile("1_2")->placedLetterID(), "8");
    EXPECT_FALSE(again->letter("5")->isPlaced()) << "the former hint tile is free";
    EXPECT_FALSE(again->letter("5")->isLocked());
    again->saveProgress(); // the application exits during the slide: the saved time stands
    EXPECT_DOUBLE_EQ(record()["levelProgress"]["1_0"]["time"].get<double>(), 42.5);
    advance(2);
    EXPECT_DOUBLE_EQ(ui().timerValue(), 42.5);
    EXPECT_FALSE(ui().timerStopped());
    EXPECT_EQ(TalvoroGame::hints(), 4) << "the hint spent stays spent";
}

TEST_F(HooksTest, ATileInFlightIsSavedOnItsSlotAndAWonLevelSavesNothing)
{
    auto scene = enterGrid(THREE_LOOSE);
    place(scene, "5", "1_1");
    place(scene, "6", "2_1");
    const display::Point target = centreOf(*scene->tile("1_2"));
    scene->attemptLetterPlacement(scene->letter("8"), target.x, target.y);
    scene->saveProgress();
    EXPECT_EQ(record()["levelProgress"]["1_0"]["placedTiles"]["8"], "1_2");

    for (int i = 0; i < 150 && !scene->gameOver(); ++i)
        advance(1.0 / 30);
    ASSERT_TRUE(scene->gameOver());
    advance(GameScene::VICTORY_DELAY + 0.1);
    scene->saveProgress();
    EXPECT_FALSE(record()["levelProgress"].contains("1_0"));
}
