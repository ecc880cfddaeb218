/*
 * Gives script text to Script::parse and script files to Script::load, then checks the actions
 * returned or the ScriptError thrown. Parsing skips blank and comment lines, checks each command
 * and returns the actions sorted by time, so an action's index need not follow its line number. An
 * error's text starts with the name of the source, and its line() is the number of the bad line,
 * or 0 when the file itself was refused. Tests that write files put the process id in the path, so
 * test processes running side by side do not share them.
 */
#include "platform/runtime/Script.h"

#include "platform/runtime/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using runtime::Script;
using runtime::ScriptAction;
using Kind = runtime::ScriptAction::Kind;

TEST(Script, ReadsEveryAction)
{
    // Ten lines yield eight actions: the comment and the blank line give none, and the extra
    // spaces around "at 2 key back" change nothing.
    const auto actions = Script::parse("# a comment\n"
                                       "at 0 tap 320 480\n"
                                       "\n"
                                       "at 1.5 drag 10 20 30.5 40 0.25\n"
                                       "  at 2   key back  \n"
                                       "at 3 shake\n"
                                       "at 4 suspend\n"
                                       "at 5 resume\n"
                                       "at 6 screenshot out/menu.PNG\n"
                                       "at 7 quit\n");
    // ASSERT stops the test here because the loop below indexes kinds by the number of actions; a
    // ninth action would read past the array.
    ASSERT_EQ(actions.size(), 8u);
    const Kind kinds[] = {Kind::Tap,     Kind::Drag,   Kind::KeyBack,    Kind::Shake,
                          Kind::Suspend, Kind::Resume, Kind::Screenshot, Kind::Quit};
    for (std::size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions[i].kind, kinds[i]) << i;
    EXPECT_FLOAT_EQ(actions[0].x1, 320);
    EXPECT_FLOAT_EQ(actions[0].y1, 480);
    EXPECT_EQ(actions[0].line, 2);
    EXPECT_DOUBLE_EQ(actions[1].time, 1.5);
    EXPECT_FLOAT_EQ(actions[1].x2, 30.5f);
    EXPECT_DOUBLE_EQ(actions[1].seconds, 0.25);
    EXPECT_EQ(actions[6].file, "out/menu.PNG");
}

TEST(Script, OrdersByTimeKeepingTheOrderOfEqualTimes)
{
    // The two taps share time 1 and differ only in their coordinates, so x1 tells whether the sort
    // kept them in the order they were written.
    const auto actions = Script::parse("at 2 quit\nat 1 tap 1 1\nat 1 tap 2 2\nat 0.5 shake\n");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, Kind::Shake);
    EXPECT_FLOAT_EQ(actions[1].x1, 1);
    EXPECT_FLOAT_EQ(actions[2].x1, 2);
    EXPECT_EQ(actions[3].kind, Kind::Quit);
}

TEST(Script, ABadLineIsAnErrorThatNamesIt)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // A number must be used up whole, be finite and stay within its bound: "1s" leaves a letter
    // over, and 1000000.5 is just above the limit. The long tap coordinate would fit a double but
    // exceeds the largest float, about 3.4e38. A surplus argument is refused like a missing one.
    const Case cases[] = {
        {"tap 1 2", Script::NO_AT},
        {"at 1", Script::NO_AT},
        {"at soon tap 1 2", Script::BAD_TIME},
        {"at -1 quit", Script::BAD_TIME},
        {"at nan quit", Script::BAD_TIME},
        {"at 1s quit", Script::BAD_TIME},
        {"at 1e300 quit", Script::BAD_TIME},
        {"at 1000000.5 quit", Script::BAD_TIME},
        {"at 1 jump", Script::UNKNOWN_ACTION},
        {"at 1 tap 1", Script::BAD_ARGUMENTS},
        {"at 1 tap 1 2 3", Script::BAD_ARGUMENTS},
        {"at 1 tap x 2", Script::BAD_ARGUMENTS},
        {"at 1 tap 320 6011111111111111111111111111111111111111111110", Script::BAD_ARGUMENTS},
        {"at 1 drag 1 2 3 4 1e300", Script::BAD_ARGUMENTS},
        {"at 1 drag 1 2 3 4", Script::BAD_ARGUMENTS},
        {"at 1 drag 1 2 3 4 -1", Script::BAD_ARGUMENTS},
        {"at 1 key home", Script::BAD_ARGUMENTS},
        {"at 1 key", Script::BAD_ARGUMENTS},
        {"at 1 screenshot", Script::BAD_ARGUMENTS},
        {"at 1 screenshot shot.jpg", Script::BAD_ARGUMENTS},
        {"at 1 screenshot a.png b.png", Script::BAD_ARGUMENTS},
        {"at 1 quit now", Script::BAD_ARGUMENTS},
    };
    for (const Case& c : cases) {
        // The bad line is placed third, after a good line and a blank one, so the expected number
        // 3 holds only if blank lines are counted.
        const std::string text = std::string("at 0 shake\n\n") + c.line + "\nat 9 quit\n";
        try {
            Script::parse(text, "play.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const runtime::ScriptError& e) {
            EXPECT_EQ(e.line(), 3) << c.line;
            const std::string what = e.what();
            // rfind with position 0 can match only at the start, which makes this a test for a
            // prefix.
            EXPECT_EQ(what.rfind("play.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(Script, AMissingFileOrAFolderIsAnErrorThatNamesIt)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (const std::filesystem::path& file : {std::filesystem::path("/nonexistent/script.txt"), folder}) {
        try {
            Script::load(file);
            ADD_FAILURE() << file;
        } catch (const runtime::ScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(Script::CANNOT_READ), std::string::npos) << what;
            EXPECT_EQ(what.rfind(file.string(), 0), 0u) << what;
        }
    }
}

TEST(Script, TimesUpToTheBoundAreRead)
{
    const auto actions = Script::parse("at 1000000 quit\n");
    ASSERT_EQ(actions.size(), 1u);
    // The bound itself is allowed: 1000000 is read, while 1000000.5 is among the bad times above.
    EXPECT_DOUBLE_EQ(actions[0].time, Script::MAX_NUMBER);
}

TEST(Script, AFileThatIsNotARegularScriptOfSaneSizeIsAnErrorThatNamesItAndWhy)
{
    const std::filesystem::path dir = testing::TempDir() + "talvoro-script-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // Opening a FIFO for reading normally blocks until a writer appears, so load has to recognise
    // it without waiting or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    // Sparse: one byte past the bound costs no disk.
    std::ofstream(dir / "large.txt") << "at 0 quit\n";
    std::filesystem::resize_file(dir / "large.txt", Script::MAX_BYTES + 1);
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    // /dev/zero has no end, so it must be refused by its type and not by reading until a size
    // limit is met. A folder gets the system's own reason instead of NOT_REGULAR.
    const Case cases[] = {
        {dir / "nope.txt", "No such file or directory"},
        {"/nonexistent/script.txt", "No such file or directory"},
        {dir, "Is a directory"},
        {dir / "fifo.txt", runtime::RegularFile::NOT_REGULAR},
        {"/dev/zero", runtime::RegularFile::NOT_REGULAR},
        {dir / "large.txt", runtime::RegularFile::TOO_LARGE},
    };
    for (const Case& c : cases) {
        try {
            Script::load(c.file);
            ADD_FAILURE() << c.file;
        } catch (const runtime::ScriptError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.file.string() + ": " + Script::CANNOT_READ + ": " + c.reason, 0), 0u) << what;
            EXPECT_EQ(e.line(), 0) << what;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(Script, AFileIsReadWhole)
{
    const std::filesystem::path file = testing::TempDir() + "talvoro-script-" + std::to_string(::getpid()) + ".txt";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // load runs. The last line has no newline and must still be read.
    std::ofstream(file) << "at 1 quit\nat 0.5 tap 1 2";
    const auto actions = Script::load(file);
    std::filesystem::remove(file);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, Kind::Tap);
    EXPECT_EQ(actions[1].line, 1);
}
