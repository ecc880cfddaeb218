// The whole game in-process on the headless runtime, sent to the background, brought back, left
// with the back key and closed: what is paused, resumed and written to the storage file, and
// when the application ends.
#include "GameHarness.h"

#include "PlayerRecord.h"
#include "Scenes/GameScene.h"
#include "Scenes/MenuScene.h"
#include "UI/GameUI.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"
#include "Utils/SoundManager.h"
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using coretest::Game;
using nlohmann::json;

namespace {

// The level the tests play: several free tiles, so one placed tile does not win it.
constexpr const char* LEVEL_KEY = "1_5";

json storedFile(const std::filesystem::path& file = LocalStorage::filePath())
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return json::accept(text) ? json::parse(text) : json();
}

// The stored progress of the test level, or null.
json storedProgress(const std::filesystem::path& file = LocalStorage::filePath())
{
    const json stored = storedFile(file);
    const json* progress = stored.contains("userData") ? &stored["userData"] : nullptr;
    if (!progress || !progress->contains(PlayerRecord::LEVEL_PROGRESS))
        return nullptr;
    const json& table = (*progress)[PlayerRecord::LEVEL_PROGRESS];
    return table.contains(LEVEL_KEY) ? table[LEVEL_KEY] : json();
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
    void TearDown() override
    {
        level.reset();
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    // Starts the game as `device` and goes from the main menu's Resume button into the test
    // level, played before (no first-play tutorial), until its game runs.
    void playLevel(const char* device)
    {
        game = std::make_unique<Game>(device, dir.path());
        ASSERT_TRUE(game->runToPlay());
        game->tapPlay();
        json& record = *TalvoroGame::userData();
        record["onboard_tutorial_spawn"] = true;
        record[PlayerRecord::LAST_LEVEL] = LEVEL_KEY;
        TalvoroGame::saveUserData();
        GameUI* ui = TalvoroGame::ui();
        ASSERT_TRUE(game->driver().runUntil(
            [ui] { return ui->resumeBtn() && !TalvoroGame::sceneManager()->isTransitioning(); }, 5));
        game->driver().runSeconds(1.5); // the menu header and the sets panel come in
        const display::Rectangle resume = ui->resumeBtn()->getBounds(game->root());
        game->driver().tap(resume.x + resume.width / 2, resume.y + resume.height / 2);
        ASSERT_TRUE(game->driver().runUntil(
            [this] {
                level = std::dynamic_pointer_cast<GameScene>(TalvoroGame::sceneManager()->currentScene());
                return level && level->gameActive();
            },
            5));
    }

    // Drags a free tile onto an empty slot; answers the slot's id.
    std::string placeOneTile()
    {
        LetterPtr free;
        for (const LetterPtr& letter : level->letters())
            if (!letter->isLocked() && letter->body()) {
                free = letter;
                break;
            }
        TileSlotPtr empty;
        for (const TileSlotPtr& slot : level->tiles())
            if (!slot->isLocked() && !slot->placedLetterID()) {
                empty = slot;
                break;
            }
        if (!free || !empty)
            return {};
        game->driver().drag(free->x(), free->y(), empty->globalX() + empty->width() / 2,
                            empty->globalY() + empty->height() / 2, 0.6);
        game->driver().runSeconds(1.5);
        return empty->placedLetterID() ? empty->id() : std::string();
    }

    headless::TempDir dir{"lifecycle-e2e"};
    std::unique_ptr<Game> game;
    std::shared_ptr<GameScene> level;
};

} // namespace

// Android: a level played, sent to the background (deactivate and suspend) and brought back.
// The background writes the storage file but not the level; the music stops and starts again;
// the level stands still meanwhile. Closing the application writes the level's tiles and time.
TEST_F(LifecycleTest, AndroidLevelSuspendedResumedAndClosedKeepsItsProgress)
{
    playLevel("android");
    ASSERT_TRUE(level);
    const std::string slot = placeOneTile();
    ASSERT_FALSE(slot.empty()) << "a tile was placed";
    ASSERT_FALSE(level->gameOver());
    SoundManager* music = TalvoroGame::musicManager();
    const std::string track = "music_" + std::to_string(1);
    ASSERT_TRUE(music->soundIsPlaying(track));
    const int playingBefore = game->app().audio().playingChannels();
    ASSERT_GE(playingBefore, 1);

    game->driver().suspend();
    game->driver().runFrames(2);
    EXPECT_TRUE(game->root()->isSuspended());
    EXPECT_EQ(game->app().audio().playingChannels(), 0) << "every sound paused";
    EXPECT_TRUE(music->soundIsPlaying(track)) << "the paused music keeps its record";
    EXPECT_FALSE(LocalStorage::isDirty()) << "the storage file was written";
    // A phone may end a suspended game without notice: the background saves the level too.
    ASSERT_TRUE(storedProgress().is_object()) << storedFile().dump();
    EXPECT_EQ(storedProgress()["placedTiles"].begin().value(), slot);
    const double timer = TalvoroGame::ui()->timerValue();
    game->driver().runSeconds(3);
    EXPECT_DOUBLE_EQ(TalvoroGame::ui()->timerValue(), timer) << "the level stands still";

    game->driver().resume();
    game->driver().runSeconds(1);
    EXPECT_FALSE(game->root()->isSuspended());
    EXPECT_GE(game->app().audio().playingChannels(), 1) << "the music plays again";
    EXPECT_TRUE(level->gameActive());
    EXPECT_GT(TalvoroGame::ui()->timerValue(), timer) << "the level timer runs again";

    game->driver().quit();
    game->driver().runFrames(2);
    ASSERT_TRUE(game->app().hasEnded());
    const json progress = storedProgress();
    ASSERT_TRUE(progress.is_object()) << storedFile().dump();
    ASSERT_TRUE(progress.contains("placedTiles"));
    const json& placed = progress["placedTiles"];
    ASSERT_EQ(placed.size(), 1u) << placed.dump();
    EXPECT_EQ(placed.begin().value(), slot);
    EXPECT_NEAR(progress["time"].get<double>(), TalvoroGame::ui() ? TalvoroGame::ui()->timerValue() : 0, 0.5);
    EXPECT_GT(progress["time"].get<double>(), timer);
}

// A phone ends a suspended game without an exit notice: what the suspend wrote is all there is,
// and the next run restores the placed tile and the time from it.
TEST_F(LifecycleTest, AGameKilledWhileSuspendedComesBackWithItsTileAndTime)
{
    for (const char* device : {"android", "ios"}) {
        SCOPED_TRACE(device);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The played run: its end is SIGKILL, so no exit handler and no destructor runs.
            playLevel(device);
            const bool placed = level && !placeOneTile().empty();
            game->driver().runSeconds(2);
            game->driver().suspend();
            game->driver().runFrames(2);
            if (!placed || !game->root()->isSuspended())
                _exit(1);
            raise(SIGKILL);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the played run failed: " << status;

        const bool android = std::string(device) == "android";
        const auto file = dir.path() / "data" / (android ? ".talvoro" : "talvoro") /
                          (android ? ".localstorage.file" : "localstorage.file");
        const json saved = storedProgress(file);
        ASSERT_TRUE(saved.is_object()) << storedFile(file).dump();
        ASSERT_EQ(saved["placedTiles"].size(), 1u) << saved.dump();
        EXPECT_GT(saved["time"].get<double>(), 2);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        playLevel(device);
        ASSERT_TRUE(level);
        const auto placed = saved.at("placedTiles").begin();
        TileSlotPtr restored = level->tile(placed.value().get<std::string>());
        ASSERT_TRUE(restored && restored->placedLetterID());
        EXPECT_EQ(*restored->placedLetterID(), placed.key());
        EXPECT_GE(TalvoroGame::ui()->timerValue(), saved["time"].get<double>());
        level.reset();
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
}

// A tile held when the game loses focus or goes to the background is let go where the finger
// last was, as by a release: it floats again with its bodies at its normal size.
TEST_F(LifecycleTest, ATileHeldWhenTheGameIsInterruptedIsLetGo)
{
    struct Case {
        const char* device;
        bool suspend; // else a window that loses the focus
    };
    for (const Case& c : {Case{"android", true}, Case{"ios", true}, Case{"desktop", false}}) {
        SCOPED_TRACE(c.device);
        playLevel(c.device);
        ASSERT_TRUE(level);
        LetterPtr tile;
        for (const LetterPtr& letter : level->letters())
            if (!letter->isLocked() && letter->body())
                tile = letter;
        ASSERT_TRUE(tile);
        const float restScale = tile->scaleX();
        const float toX = tile->x() < 320 ? tile->x() + 120 : tile->x() - 120;
        game->driver().drag(tile->x(), tile->y(), toX, tile->y(), 3);
        game->driver().runSeconds(1);
        ASSERT_TRUE(tile->isPickedUp());
        ASSERT_FALSE(tile->body());
        ASSERT_GT(tile->scaleX(), restScale);

        if (c.suspend) {
            game->driver().suspend();
            game->driver().runFrames(2);
            game->driver().resume();
        } else {
            for (const Uint8 focus : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = focus;
                event.window.windowID = SDL_GetWindowID(game->app().window());
                SDL_PushEvent(&event);
                game->driver().runFrames(2);
            }
        }
        game->driver().runSeconds(1);
        EXPECT_FALSE(tile->isPickedUp());
        EXPECT_FLOAT_EQ(tile->scaleX(), restScale);
        ASSERT_TRUE(tile->body()) << "the tile floats again";
        // Its picture follows its body, as for every floating tile.
        const double ppm = GameScene::PIXELS_IN_A_METER;
        EXPECT_NEAR(tile->x(), ppm * tile->body()->GetPosition().x, 1.5);
        EXPECT_NEAR(tile->y(), ppm * tile->body()->GetPosition().y, 1.5);
        EXPECT_NE(tile->x(), 0);
        level.reset();
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
    }
}

// The next run of the same device starts the saved level with its tile on its slot and its time.
TEST_F(LifecycleTest, ProgressSavedAtExitComesBackInTheNextRun)
{
    playLevel("android");
    ASSERT_TRUE(level);
    const std::string slot = placeOneTile();
    ASSERT_FALSE(slot.empty());
    game->driver().runSeconds(2);
    game->driver().quit();
    game->driver().runFrames(2);
    const json saved = storedProgress();
    ASSERT_TRUE(saved.is_object());
    level.reset();
    game.reset();
    LocalStorage::reset();
    DeviceCapabilities::reset();

    playLevel("android");
    ASSERT_TRUE(level);
    TileSlotPtr restored = level->tile(slot);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->placedLetterID());
    EXPECT_EQ(*restored->placedLetterID(), saved["placedTiles"].begin().key());
    EXPECT_GE(TalvoroGame::ui()->timerValue(), saved["time"].get<double>());
}

// The Android back key: from a running level the menu comes back on the level's page (the level's
// progress is written and the application stays); from the main menu's sets list the application
// ends, through its
// own exit, with nothing of the level written again.
TEST_F(LifecycleTest, AndroidBackKeyLeavesTheLevelForTheMenuAndTheMenuForTheSystem)
{
    playLevel("android");
    ASSERT_TRUE(level);
    game->driver().runSeconds(1);
    game->driver().keyBack();
    ASSERT_TRUE(game->driver().runUntil(
        [] {
            return dynamic_cast<MenuScene*>(TalvoroGame::sceneManager()->currentScene().get()) &&
                   !TalvoroGame::sceneManager()->isTransitioning();
        },
        5));
    EXPECT_FALSE(game->app().hasEnded());
    const json progress = storedProgress();
    ASSERT_TRUE(progress.is_object()) << "going back to the menu saves the level";
    EXPECT_GT(progress["time"].get<double>(), 0.5);
    level.reset();

    // The menu opens on the level pages of the level's set: the first back key goes to the sets
    // list, the second one leaves.
    game->driver().runSeconds(1.5);
    game->driver().keyBack();
    game->driver().runSeconds(1.5);
    EXPECT_FALSE(game->app().hasEnded()) << "the level pages go back to the sets list";
    json& record = *TalvoroGame::userData();
    record["hints"] = 9; // a change in memory that exit must write
    LocalStorage::setItem("userData", record);
    game->driver().keyBack();
    game->driver().runFrames(2);
    EXPECT_TRUE(game->app().hasEnded()) << "the back key on the sets list closes the application";
    EXPECT_EQ(game->app().exitCode(), 0);
    EXPECT_EQ(storedFile()["userData"]["hints"], 9);
    EXPECT_EQ(storedProgress(), progress) << "the level's progress is as the menu left it";
}

// Saves asked for within a frame are written once, at its end; suspend and exit write what is
// pending at once, also a one-shot flag that waits for the next write.
TEST_F(LifecycleTest, PendingSavesReachTheDiskAtTheFrameEndSuspendAndExit)
{
    enum class Then { FrameEnd, Suspend, Exit };
    struct Case {
        const char* name;
        Then then;
    };
    for (const Case c : {Case{"frame end", Then::FrameEnd}, Case{"suspend", Then::Suspend}, Case{"exit", Then::Exit}}) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        headless::TempDir data{"lifecycle-saves"};
        game = std::make_unique<Game>("android", data.path());
        ASSERT_TRUE(game->runToPlay());
        game->tapPlay();
        ASSERT_FALSE(TalvoroGame::savePending());

        json& record = *TalvoroGame::userData();
        record["hints"] = 11;
        TalvoroGame::saveUserData();
        record["hints"] = 12;
        TalvoroGame::saveUserData();
        TalvoroGame::logOneShotEvent("onboard_pending_check");
        EXPECT_TRUE(TalvoroGame::savePending());
        EXPECT_EQ(storedFile()["userData"]["hints"], PlayerRecord::DEFAULT_HINTS) << "nothing written inside the frame";

        switch (c.then) {
        case Then::FrameEnd:
            game->driver().runFrames(1);
            break;
        case Then::Suspend:
            game->root()->onSuspend();
            break;
        case Then::Exit:
            game->root()->onExit();
            break;
        }
        EXPECT_FALSE(TalvoroGame::savePending());
        const json stored = storedFile()["userData"];
        EXPECT_EQ(stored["hints"], 12);
        EXPECT_EQ(stored["onboard_pending_check"], true);
        game.reset();
    }
}

// A save asked for while the game is suspended is written at once: a suspended game may be ended
// before another frame comes.
TEST_F(LifecycleTest, SavesWhileSuspendedAreWrittenAtOnce)
{
    game = std::make_unique<Game>("android", dir.path());
    ASSERT_TRUE(game->runToPlay());
    game->tapPlay();
    game->root()->onSuspend();
    json& record = *TalvoroGame::userData();
    record["hints"] = 13;
    TalvoroGame::saveUserData();
    EXPECT_FALSE(TalvoroGame::savePending());
    EXPECT_EQ(storedFile()["userData"]["hints"], 13);

    game->root()->onResume();
    record["hints"] = 14;
    TalvoroGame::saveUserData();
    EXPECT_TRUE(TalvoroGame::savePending()) << "after the resume, saves wait for the frame's end again";
    game->driver().runFrames(1);
    EXPECT_EQ(storedFile()["userData"]["hints"], 14);
}

// A save that changes nothing asks for no write; a one-shot flag is written at the frame's end.
TEST_F(LifecycleTest, UnchangedSavesWriteNothingAndAOneShotFlagIsWrittenAtTheFrameEnd)
{
    game = std::make_unique<Game>("android", dir.path());
    ASSERT_TRUE(game->runToPlay());
    game->tapPlay();
    TalvoroGame::saveUserData();
    game->driver().runFrames(1);
    const auto written = std::filesystem::last_write_time(LocalStorage::filePath());
    const json before = storedFile();
    TalvoroGame::saveUserData();
    EXPECT_FALSE(TalvoroGame::savePending());
    game->driver().runFrames(2);
    EXPECT_EQ(storedFile(), before);
    EXPECT_EQ(std::filesystem::last_write_time(LocalStorage::filePath()), written);

    TalvoroGame::logOneShotEvent("onboard_pending_check");
    EXPECT_TRUE(TalvoroGame::savePending());
    game->driver().runFrames(1);
    EXPECT_FALSE(TalvoroGame::savePending());
    EXPECT_EQ(storedFile()["userData"]["onboard_pending_check"], true);
}

// The back key before the main menu exists closes the application, and nothing is written while
// the storage file is not loaded.
TEST_F(LifecycleTest, BackKeyBeforeTheMenuClosesTheApplication)
{
    struct Case {
        const char* name;
        bool toPlay; // wait for the Play button first
    };
    for (const Case c : {Case{"loading", false}, Case{"Play button", true}}) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        headless::TempDir data{"lifecycle-back"};
        game = std::make_unique<Game>("android", data.path());
        if (c.toPlay)
            ASSERT_TRUE(game->runToPlay());
        else
            game->driver().runFrames(1);
        game->driver().keyBack();
        game->driver().runFrames(2);
        EXPECT_TRUE(game->app().hasEnded());
        EXPECT_EQ(std::filesystem::exists(LocalStorage::filePath()), c.toPlay)
            << "the storage file exists only once loading has set it up";
        game.reset();
    }
}

// A suspend after the exit only ends the analytics session: nothing is paused or saved and the
// root does not count as suspended. Before that, an activate without a suspend changes nothing.
TEST_F(LifecycleTest, ResumeWithoutSuspendAndSuspendAfterExitChangeNothing)
{
    playLevel("ios");
    ASSERT_TRUE(level);
    const int playing = game->app().audio().playingChannels();
    ASSERT_GE(playing, 1);
    // iOS: a deactivate without a suspend stops the display list only.
    game->app().setActive(false);
    EXPECT_FALSE(game->root()->isSuspended());
    EXPECT_EQ(game->app().audio().playingChannels(), playing);
    game->app().setActive(true);
    EXPECT_FALSE(game->root()->isSuspended());
    EXPECT_EQ(game->app().audio().playingChannels(), playing);

    game->root()->onExit();
    EXPECT_TRUE(storedProgress().is_object()) << "exit saves the level shown";
    (*TalvoroGame::userData())["hints"] = 42;
    LocalStorage::setItem("userData", *TalvoroGame::userData());
    game->root()->onSuspend();
    EXPECT_FALSE(game->root()->isSuspended());
    EXPECT_TRUE(LocalStorage::isDirty()) << "nothing written after the exit";
    EXPECT_NE(storedFile()["userData"]["hints"], 42);
    EXPECT_EQ(game->app().audio().playingChannels(), 0) << "the sound managers are released";
}

// Background and foreground with the rating prompt and analytics: the session ends when the
// application goes (Android at the deactivate, iOS at the suspend); at the activate the prompt's
// launch hook runs first, while the root still counts as suspended, then a session starts again.
TEST_F(LifecycleTest, ForegroundAfterASuspendLaunchesThePromptThenRestartsTheSession)
{
    for (const char* device : {"android", "ios"}) {
        SCOPED_TRACE(device);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        headless::TempDir data{"lifecycle-session"};
        GameSettings settings;
        settings.appStoreId = "123456";
        settings.analyticsKeyAndroid = "ANDROIDKEY";
        settings.analyticsKeyIOS = "IOSKEY0123456789ABCD";
        game = std::make_unique<Game>(device, data.path(), true, settings);
        ASSERT_TRUE(game->runToPlay());
        game->tapPlay();
        const std::string key = std::string(device) == "ios" ? "IOSKEY0123456789ABCD" : "ANDROIDKEY";
        auto lifecycleCalls = [this] {
            std::vector<std::string> calls;
            for (const std::string& call : game->fakes.log.calls())
                if (call.starts_with("analytics.startSession") || call.starts_with("analytics.endSession") ||
                    call.starts_with("ratePrompt.applicationLaunched"))
                    calls.push_back(call);
            return calls;
        };
        bool suspendedAtLaunch = false;
        game->fakes.log.clear();

        game->driver().suspend();
        game->driver().runFrames(2);
        EXPECT_TRUE(game->root()->isSuspended());
        EXPECT_EQ(lifecycleCalls(), std::vector<std::string>{"analytics.endSession()"});

        game->fakes.log.clear();
        // Registered after the game's own handlers: sees the state the activate leaves.
        const runtime::ListenerId probe =
            game->app().onActivate([&] { suspendedAtLaunch = game->root()->isSuspended(); });
        game->driver().resume();
        game->driver().runFrames(2);
        game->app().removeListener(probe);
        EXPECT_FALSE(suspendedAtLaunch) << "the flag is cleared by the end of the activate";
        EXPECT_FALSE(game->root()->isSuspended());
        EXPECT_EQ(lifecycleCalls(), (std::vector<std::string>{"ratePrompt.applicationLaunched()",
                                                              "analytics.startSession(" + key + ")"}));
        game.reset();
    }
}
