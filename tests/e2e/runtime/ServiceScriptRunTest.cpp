// The game's executable run headless with the developers' service fakes (`--services fake`) and
// the scripts in scripts/: a level is won, the summary's service panel and the settings panel's
// service row are used, and the loading cover is raised and lowered in balance. The trace shows
// every call the fakes received, each raise and lowering of the cover, and the links the run
// would have opened.
#include "HeadlessApp.h"
#include "RunCommand.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using headless::RunResult;
using headless::Screenshot;
using headless::TempDir;

namespace {

std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Settings of a product with every service (made-up values, the file the README's example uses):
// the Google identifiers, push and a rating prompt. The hosts point at a closed local port, so the
// token request fails at once.
const std::string SETTINGS_FILE = std::string(TALVORO_SCRIPTS_DIR) + "/settings.json";

// The values of those settings that the service fakes receive; the trace names them instead.
const char* const SETTING_VALUES[] = {"123456789",
                                      "ach1",
                                      "lb1",
                                      "achAll",
                                      "abcdefghijklmnopqrstuv",
                                      "ABCDEFGHIJKLMNOPQRSTUV",
                                      "ABCDEFGHIJ0123456789",
                                      "ZYXWVUTSRQ9876543210"};

// The lines of the trace that start with `prefix`, without it.
std::vector<std::string> traced(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(prefix);
        if (at != std::string::npos)
            lines.push_back(line.substr(at + prefix.size()));
    }
    return lines;
}

struct ScriptCase {
    const char* device;
    const char* script;
    // Calls the fakes must have received, in this order (others may come between).
    std::vector<std::string> calls;
    // Two screenshots of the same moment of the summary: with the cover held and after.
    const char* coverShot;
    const char* clearShot;
};

class ServiceScriptRun : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ServiceScriptRun, ALevelIsWonAndTheServicesAreUsedWithTheCoverInBalance)
{
    const ScriptCase& c = GetParam();
    TempDir dir;
    const std::string script = std::regex_replace(read(std::filesystem::path(TALVORO_SCRIPTS_DIR) / c.script),
                                                  std::regex("SHOTS/"), dir.path().string() + "/");
    std::ofstream(dir.path() / "script.txt") << script;
    const RunResult result = headless::runCommand("TALVORO_SETTINGS_FILE=" + SETTINGS_FILE + " " + TALVORO_EXECUTABLE +
                                                  " --headless --trace --size 540x960 --services fake --device " +
                                                  c.device + " --data-dir " + (dir.path() / "data").string() +
                                                  " --script " + (dir.path() / "script.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::vector<std::string> calls = traced(result.output, "Service fakes: ");
    std::size_t next = 0;
    for (const std::string& call : calls)
        if (next < c.calls.size() && call == c.calls[next])
            ++next;
    EXPECT_EQ(next, c.calls.size()) << "missing from the fakes' calls: " << c.calls[std::min(next, c.calls.size() - 1)]
                                    << "\n"
                                    << result.output;
    for (const char* value : SETTING_VALUES)
        EXPECT_EQ(result.output.find(value), std::string::npos) << "a setting's value is traced: " << value;

    // Every raise is matched by one lowering, and the cover is down at the end.
    const std::vector<std::string> raised = traced(result.output, "Loading cover raised, held ");
    const std::vector<std::string> lowered = traced(result.output, "Loading cover lowered, held ");
    EXPECT_GE(raised.size(), 2u);
    EXPECT_EQ(raised.size(), lowered.size()) << result.output;
    ASSERT_FALSE(lowered.empty());
    EXPECT_EQ(lowered.back(), "0");

    // A tile of the won board: under the cover it is darkened to about a third.
    const Screenshot covered(dir.path() / c.coverShot);
    const Screenshot clear(dir.path() / c.clearShot);
    ASSERT_TRUE(covered.valid() && clear.valid());
    const int under = headless::brightness(covered.at(90, 260));
    const int bare = headless::brightness(clear.at(90, 260));
    EXPECT_GT(bare, 100);
    EXPECT_NEAR(under, bare * 0.3, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ServiceScriptRun,
    ::testing::Values(
        ScriptCase{"ios",
                   "ios-services.txt",
                   {"ratePrompt.create(appStoreId)", "gameCenter.initialize()", "push.registerForPush()",
                    "gameCenter.authenticateLocalPlayer()", "ratePrompt.incrementEventCount()",
                    "gameCenter.authenticateLocalPlayer()", "gameCenter.authenticateLocalPlayer()",
                    "gameCenter.reportAchievement(grp.beat_set_1,0.02,0,1,I am 2% through set 1! Can you get "
                    "further?!?)",
                    "gameCenter.showStandardAchievements()"},
                   "ios-4-cover.png",
                   "ios-5-cover-gone.png"},
        ScriptCase{"android",
                   "android-services.txt",
                   {"ratePrompt.create(appStoreId)", "push.registerForPush(senderId)", "playGames.create()",
                    "ratePrompt.incrementEventCount()", "playGames.signIn()", "playGames.signOut()",
                    "playGames.signIn()", "playGames.signIn()", "playGames.showAchievements()"},
                   "and-3-cover.png",
                   "and-4-signed-in.png"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.device); });

TEST(ServiceScriptRun, TheLinksARunWouldOpenAreTracedNotOpened)
{
    TempDir dir;
    std::ofstream(dir.path() / "script.txt") << "at 0 service invoke notification https://example.org/news\n"
                                                "at 0.5 service invoke notification javascript:alert(1)\n"
                                                "at 1 quit\n";
    const RunResult result =
        headless::runCommand("TALVORO_SETTINGS_FILE=" + SETTINGS_FILE + " " + TALVORO_EXECUTABLE +
                             " --headless --trace --services fake --device ios --data-dir " +
                             (dir.path() / "data").string() + " --script " + (dir.path() / "script.txt").string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(traced(result.output, "Runtime: open URL "), std::vector<std::string>{"https://example.org/news"});
}

TEST(ServiceScriptRun, TheTraceNamesTheSettingsTheFakesGetButNeverShowsTheirValues)
{
    struct Case {
        const char* device;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"ios", {"ratePrompt.create(appStoreId)", "analytics.startSession(key)"}},
                          Case{"android",
                               {"ratePrompt.create(appStoreId)", "push.registerForPush(senderId)",
                                "sharing.initSocialNetwork(appId,free)", "analytics.startSession(key)"}}}) {
        SCOPED_TRACE(c.device);
        TempDir dir;
        std::ofstream(dir.path() / "script.txt") << "at 1 suspend\nat 2 resume\nat 3 quit\n";
        const RunResult result =
            headless::runCommand("TALVORO_SETTINGS_FILE=" + SETTINGS_FILE + " " + TALVORO_EXECUTABLE +
                                 " --headless --trace --services fake --device " + c.device + " --data-dir " +
                                 (dir.path() / "data").string() + " --script " + (dir.path() / "script.txt").string());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const std::vector<std::string> calls = traced(result.output, "Service fakes: ");
        for (const std::string& call : c.calls)
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call << "\n" << result.output;
        for (const char* value : SETTING_VALUES)
            EXPECT_EQ(result.output.find(value), std::string::npos) << "a setting's value is traced: " << value;
    }
}

TEST(ServiceScriptRun, AServiceLineThatCannotRunStopsTheRunBeforeItStarts)
{
    struct Case {
        const char* options;
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"", "at 1 service google-sign-in fail\n", "script.txt:1: a service action needs --services fake"},
          Case{"--services fake", "# outcomes\nat 1 service google-sign-in maybe\n",
               "script.txt:2: service outcome \"google-sign-in maybe\": expected google-sign-in succeed|fail"},
          Case{"--services fake", "at 1 service fly\n", "script.txt:1: service outcome: unknown \"fly\""}}) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        std::ofstream(dir.path() / "script.txt") << c.script;
        const RunResult result =
            headless::runCommand(std::string(TALVORO_EXECUTABLE) + " --headless " + c.options + " --data-dir " +
                                 (dir.path() / "data").string() + " --script " + (dir.path() / "script.txt").string());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// The outcomes file is read before the run: an unsupported Game Center is never initialised, and
// a bad line names the file and the line.
TEST(ServiceScriptRun, TheOutcomesFileIsReadBeforeTheRun)
{
    TempDir dir;
    std::ofstream(dir.path() / "script.txt") << "at 1 quit\n";
    const std::string base = std::string(TALVORO_EXECUTABLE) + " --headless --trace --services fake --device ios" +
                             " --data-dir " + (dir.path() / "data").string() + " --script " +
                             (dir.path() / "script.txt").string() + " --services-file " +
                             (dir.path() / "outcomes.txt").string();
    std::ofstream(dir.path() / "outcomes.txt") << "# this device has no Game Center\nunsupported game-center\n";
    RunResult result = headless::runCommand(base);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("gameCenter."), std::string::npos) << result.output;

    std::ofstream(dir.path() / "outcomes.txt") << "unsupported game-center\nhold maybe\n";
    result = headless::runCommand(base);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("outcomes.txt:2: service outcome \"hold maybe\""), std::string::npos) << result.output;

    // A path that is not a regular file is an error at once, never a wait.
    std::filesystem::remove(dir.path() / "outcomes.txt");
    ASSERT_EQ(::mkfifo((dir.path() / "outcomes.txt").c_str(), 0600), 0);
    result = headless::runCommand(base);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("outcomes.txt: cannot read the service outcomes: not a regular file"),
              std::string::npos)
        << result.output;
}

} // namespace
