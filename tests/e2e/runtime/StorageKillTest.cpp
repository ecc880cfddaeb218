// The game's executable killed with SIGKILL, as a phone ends a game without notice, and two games
// started on one data folder.
#include "HeadlessApp.h"
#include "RunCommand.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using headless::TempDir;
using nlohmann::json;

namespace {

// Desktop, 640x960: the game's space is the screen's.
constexpr const char* TAP_PLAY = "at 3.3 tap 320 715\n";
// Far enough that the run never ends by itself before the test kills it (an idle headless game
// runs its clock far faster than the wall clock).
constexpr const char* KEEP_RUNNING = "at 1000000 quit\n";

std::filesystem::path storageFile(const TempDir& data)
{
    return data.path() / "data" / "talvoro" / "localstorage.file";
}

json readStorage(const TempDir& data)
{
    std::ifstream in(storageFile(data));
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

/// The game's executable, running headless with a script until it is killed.
class RunningGame {
public:
    RunningGame(const TempDir& data, const std::string& script)
        : mScript(data.path().parent_path() / (data.path().filename().string() + "-script.txt"))
    {
        std::ofstream(mScript) << script;
        const std::string dataDir = data.path().string();
        const std::string scriptPath = mScript.string();
        std::vector<std::string> args = {TALVORO_EXECUTABLE, "--headless", "--size",   "640x960",
                                         "--data-dir",       dataDir,      "--script", scriptPath};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningGame()
    {
        if (mPid > 0)
            killNow();
        std::error_code ignored;
        std::filesystem::remove(mScript, ignored);
    }

    bool started() const { return mPid > 0; }

    /// Waits (at most 20 s) until the condition holds; false when it never did or the game ended.
    bool waitFor(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            if (waitpid(mPid, &mStatus, WNOHANG) == mPid) {
                mPid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    /// SIGKILL: no exit handler, no destructor. Answers whether it was still running until then.
    bool killNow()
    {
        if (mPid <= 0)
            return false;
        ::kill(mPid, SIGKILL);
        waitpid(mPid, &mStatus, 0);
        mPid = -1;
        return WIFSIGNALED(mStatus) && WTERMSIG(mStatus) == SIGKILL;
    }

private:
    std::filesystem::path mScript;
    pid_t mPid = -1;
    int mStatus = 0;
};

// What the player asked to be saved is on disk at the end of that frame: a killed game loses
// neither a one-shot flag nor an option switched in the settings panel.
TEST(StorageKill, WhatASaveAskedForIsOnDiskWhenTheGameIsKilled)
{
    struct Case {
        const char* name;
        std::string script;
        std::function<bool(const json&)> saved;
    };
    const std::vector<Case> cases = {
        {"Play tapped", TAP_PLAY,
         [](const json& file) { return file["userData"].value("onboard_select_play", false); }},
        // Music off, Settings closed by its own button, set 1's pages opened.
        {"music switched off",
         std::string(TAP_PLAY) + "at 5.5 tap 380 48\nat 7 tap 455 295\nat 8 tap 380 48\nat 9.5 tap 320 290\n",
         [](const json& file) { return file.value("musicOption", true) == false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        RunningGame game(data, c.script + KEEP_RUNNING);
        ASSERT_TRUE(game.started());
        const auto onDisk = [&] {
            const json file = readStorage(data);
            return file.is_object() && c.saved(file);
        };
        EXPECT_TRUE(game.waitFor(onDisk)) << readStorage(data).dump();
        ASSERT_TRUE(game.killNow()) << "the game was still running when it was killed";
        EXPECT_TRUE(onDisk()) << readStorage(data).dump();
    }
}

// A second game on the data folder of a running one says so and ends before it touches a file.
TEST(StorageKill, ASecondGameOnTheSameDataFolderIsRefused)
{
    TempDir data;
    RunningGame first(data, std::string(TAP_PLAY) + KEEP_RUNNING);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor([&] {
        return readStorage(data).is_object() && readStorage(data)["userData"].contains("onboard_select_play");
    }));
    // The menu has settled (an idle menu writes nothing) before the folder is looked at.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto listing = [&] {
        std::vector<std::pair<std::string, std::filesystem::file_time_type>> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
            entries.emplace_back(entry.path().string(), entry.last_write_time());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const auto before = listing();
    const std::string bytes = readStorage(data).dump();

    const headless::RunResult second = headless::runCommand(
        std::string(TALVORO_EXECUTABLE) + " --headless --frames 200 --data-dir " + data.path().string());

    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("another game is running on the data folder " + data.path().string()),
              std::string::npos)
        << second.output;
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
    EXPECT_EQ(readStorage(data).dump(), bytes);
    EXPECT_EQ(listing(), before) << "the second game touched nothing";
    EXPECT_TRUE(first.killNow());

    // Once the first game is gone, the folder is free again.
    const headless::RunResult after = headless::runCommand(
        std::string(TALVORO_EXECUTABLE) + " --headless --frames 50 --data-dir " + data.path().string());
    EXPECT_EQ(after.exitCode, 0) << after.output;
}

} // namespace
