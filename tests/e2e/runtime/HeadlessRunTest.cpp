#include "HeadlessApp.h"
#include "RunCommand.h"
#include "Utils/LocalStorage.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

using headless::RunResult;
using headless::TempDir;

namespace {

// Runs the game's executable with arguments (no shell quoting needed: our paths have none).
RunResult runGame(const std::string& arguments)
{
    return headless::runCommand(std::string(TALVORO_EXECUTABLE) + " " + arguments);
}

std::filesystem::path writeScript(const TempDir& dir, const std::string& text)
{
    const auto file = dir.path() / "script.txt";
    std::ofstream(file) << text;
    return file;
}

// The player record in the storage file of a run's data folder, or null.
nlohmann::json storedRecord(const TempDir& dir)
{
    std::ifstream in(dir.path() / "data" / "talvoro" / "localstorage.file", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    return stored.is_object() && stored.contains("userData") ? stored["userData"] : nlohmann::json();
}

} // namespace

TEST(HeadlessRun, ScreenshotAtHalfASecondAndQuitAtOne)
{
    TempDir dir;
    const auto shot = dir.path() / "shot.png";
    const auto script = writeScript(dir, "at 0.5 screenshot " + shot.string() + "\nat 1 quit\n");
    const auto run =
        runGame("--headless --size 540x960 --data-dir " + dir.path().string() + " --script " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* png = IMG_Load(shot.string().c_str());
    ASSERT_NE(png, nullptr) << "no PNG of the window: " << run.output;
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
}

TEST(HeadlessRun, ABadScriptLineExitsNonZeroAndNamesIt)
{
    TempDir dir;
    const auto script = writeScript(dir, "at 0.5 tap 10 10\nat 0.7 fly away\nat 1 quit\n");
    const auto run = runGame("--headless --data-dir " + dir.path().string() + " --script " + script.string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(script.string() + ":2:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("fly"), std::string::npos) << run.output;
}

TEST(HeadlessRun, BadOptionsExitNonZeroWithTheReason)
{
    for (const char* args : {"--size 10", "--device toaster", "--no-such-option"}) {
        const auto run = runGame(std::string("--headless ") + args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_FALSE(run.output.empty()) << args;
    }
    // Windows with no room for a screen of the game end at once, before a window is opened.
    for (const char* size : {"1x2000", "1x16384", "16384x1"}) {
        const auto run = runGame(std::string("--headless --size ") + size);
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_NE(run.output.find("too small"), std::string::npos) << run.output;
    }
    const auto help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("4:5"), std::string::npos) << "the shapes the game is laid out for";
}

TEST(HeadlessRun, AScriptWithoutQuitEndsAfterItsLastAction)
{
    TempDir dir;
    const auto script = writeScript(dir, "at 0.2 tap 320 320\n");
    const auto run = runGame("--headless --data-dir " + dir.path().string() + " --script " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(HeadlessRun, FramesEndsTheRun)
{
    TempDir dir;
    const auto run = runGame("--headless --frames 5 --data-dir " + dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(HeadlessRun, AScriptThatCannotBeReadExitsWithTwoAndNamesIt)
{
    TempDir dir;
    for (const auto& script : {dir.path(), dir.path() / "missing.txt"}) {
        const auto run = runGame("--headless --data-dir " + dir.path().string() + " --script " + script.string());
        EXPECT_EQ(run.exitCode, 2) << script << run.output;
        EXPECT_NE(run.output.find(script.string()), std::string::npos) << run.output;
    }
}

// The back key right after a tap on Play exits the game: the tap still queued behind it meets
// nothing that exit took down, and the game ends as it should.
TEST(HeadlessRun, TheBackKeyJustAfterATapOnPlayExitsCleanly)
{
    TempDir dir;
    const auto script = writeScript(dir, "at 3.35 tap 320 715\nat 3.385 key back\n");
    for (const char* device : {"android", "kindle", "nook"}) {
        TempDir data;
        const auto run = runGame(std::string("--headless --size 640x960 --device ") + device + " --data-dir " +
                                 data.path().string() + " --script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << device << ": " << run.output;
        EXPECT_EQ(run.output.find("Sound Manager"), std::string::npos) << device << ": " << run.output;
    }
}

// Progress that cannot be saved is told on stderr without the trace, once for a run of failures.
TEST(HeadlessRun, AFolderThatCannotBeWrittenIsToldOnce)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "talvoro") << "a file where the game's folder belongs";
    const auto run = runGame("--headless --frames 400 --data-dir " + dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string told = LocalStorage::SAVE_FAILED;
    const std::size_t first = run.output.find(told);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(told, first + 1), std::string::npos) << run.output;
}

// A new player opens the first level (Play, Resume, the tutorial's PLAY) and drags its last free
// tile onto its slot. Leaving while the tile flies saves a full board, and play on it after
// Resume wins the level; closing the game within the 0.71 s before the win is shown still
// records it.
TEST(HeadlessRun, TheFirstLevelIsWonOnARestoredFullBoardAndWhenClosedAtTheMatch)
{
    const std::string start = "at 2.5 tap 320 700\nat 5 tap 551 47\nat 8 tap 320 790\n";
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"left while the tile flies, then resumed",
         start + "at 9.5 drag 198 818 320 381 0.4\nat 9.95 tap 44 44\nat 13 tap 551 47\nat 30 quit\n"},
        {"closed just after the match", start + "at 9.5 drag 198 818 320 381 5\nat 14.7 quit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto script = writeScript(dir, c.script);
        const auto run =
            runGame("--headless --size 640x960 --data-dir " + dir.path().string() + " --script " + script.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json record = storedRecord(dir);
        ASSERT_TRUE(record.is_object()) << run.output;
        EXPECT_TRUE(record["levelCompleted"].contains("1_0")) << record.dump();
        EXPECT_TRUE(record["highScores"].contains("1_0")) << record.dump();
        EXPECT_FALSE(record.contains("levelProgress") && record["levelProgress"].contains("1_0")) << record.dump();
    }
}
