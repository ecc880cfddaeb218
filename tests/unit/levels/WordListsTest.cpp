/*
 * Writes small word files and a sources list into a scratch directory, loads them through
 * WordSources::read and WordLists::read, and checks the answers grouped by length, the accepted
 * words and the text of the errors. The fixture makes the directory before a test and removes it
 * afterwards, so a test has to write each file it wants found.
 */
#include "WordLists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace levelmaker;

namespace {

class WordListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One directory a test: ctest runs the tests of this file side by side.
        mDir = std::filesystem::path(TALVORO_BINARY_DIR) / "word-lists-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything reads it; writing the same name again replaces the old text.
        std::ofstream(mDir / name) << text;
        return (mDir / name).string();
    }

    std::filesystem::path mDir;
};

TEST_F(WordListsTest, AnswersAreEverydayAcceptWordsWithoutInflectionsOrExclusions)
{
    // cats, boxes, faded, ebbed and ponies stand beside their base words and drop out of the
    // answers. seed, speed, glass and bus merely look inflected: no "see", "spee", "glas" or "bu"
    // is listed, so they stay.
    write("accept.txt", "cat\ncats\ndog\ndogs\nbox\nboxes\nfade\nfaded\nseed\nspeed\nebb\nebbed\npony\nponies\n"
                        "glass\nbus\nsad\nmad\nrun\nran\ntoo\nlongword\n");
    write("answers.txt", "Cat\ncat\ncats\ndog\ndogs\nboxes\nfaded\nseed\nspeed\nebbed\nponies\nglass\nbus\n"
                         "sad\nmad\nrun\nran\nzzz\ndon't\ncaf\xe9\nab\nlongword\ntoo\r\n");
    // Excluding run leaves ran among the answers: an exclusion takes out the word itself, not its
    // other forms.
    write("excluded.txt", "# comment line\nsad mad # two on a line\n\n  run\n");
    write("sources.txt", "answers answers.txt\naccept accept.txt\nexclude excluded.txt\n");
    WordLists lists = WordLists::read(WordSources::read((mDir / "sources.txt").string()));
    EXPECT_EQ(lists.answersByLength[3], (std::vector<std::string>{"bus", "cat", "dog", "ran", "too"}));
    EXPECT_EQ(lists.answersByLength[4], (std::vector<std::string>{"seed"}));
    EXPECT_EQ(lists.answersByLength[5], (std::vector<std::string>{"glass", "speed"}));
    EXPECT_TRUE(lists.accept.contains("cats"));
    EXPECT_FALSE(lists.accept.contains("longword"));
}

TEST_F(WordListsTest, BadSourcesAreNamedInTheMessage)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"answers\n", "sources.txt:1"},
        {"# fine\nwords a.txt\n", "sources.txt:2"},
        {"accept missing.txt\n", "missing.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write("sources.txt", c.text);
        try {
            WordLists::read(WordSources::read((mDir / "sources.txt").string()));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
