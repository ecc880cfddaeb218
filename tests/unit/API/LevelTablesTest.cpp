/*
 * Tests the parser that turns JSON text into the levels of each set, and the level text built into
 * the program. Well-formed text must give a map from set id to levels, and malformed text must
 * throw an error that names the place. The last test ties three things together: the built-in
 * text, the file in the source tree and the levels that Config hands out.
 */
#include "API/LevelTables.h"
#include "API/Config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

TEST(LevelTables, OneGridOrAnArrayOfGrids)
{
    // The first level is a bare grid and becomes an entry with one grid; the second is an array of
    // two grids. Upper and lower case must survive parsing.
    auto sets = LevelTables::parse(R"({"1": [["CAt", "dOG"], [["ab", "Cd"], ["ba", "Cd"]]]})");
    ASSERT_EQ(sets.size(), 1u);
    const auto& levels = sets.at("1");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], (LevelEntry{{"CAt", "dOG"}}));
    EXPECT_EQ(levels[1], (LevelEntry{{"ab", "Cd"}, {"ba", "Cd"}}));
}

// Bad text gets a message that says where and what, never a half-read table.
TEST(LevelTables, MalformedTextIsRejectedWithItsPlace)
{
    struct Case {
        const char* text;
        // A part of the message that must appear. Levels and grids count from 0, so a fault in the
        // second level of set 2 is reported as "set 2 level 1".
        const char* where;
    };
    // The two large numbers fail at different stages: 1e999 exceeds the range of a double and is
    // an error of the text, while 1e99 can be read but is no row of a grid.
    const Case cases[] = {
        {"{\"1\": [", "text"},
        {"[]", "text"},
        {R"({"1": {"a": 1}})", "set 1"},
        {R"({"1": [[]]})", "set 1 level 0"},
        {R"({"1": ["abc"]})", "set 1 level 0"},
        {R"({"2": [["abc"], ["ab", 3]]})", "set 2 level 1"},
        {R"({"1": [[["abc"]]]})", "set 1 level 0"},
        {R"({"1": [[["abc"], "abc"]]})", "set 1 level 0 grid 1"},
        {R"({"1": [[["abc"], []]]})", "set 1 level 0 grid 1"},
        {R"({"1": [1e999]})", "text"},
        {R"({"1": [[1e99, 2]]})", "set 1 level 0 grid 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LevelTables::parse(c.text);
            // Reached only when parse returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

// The game's levels are those of the committed file, not an older copy.
TEST(LevelTables, CompiledInLevelsAreTheCommittedOnes)
{
    std::ifstream in(std::string(TALVORO_SOURCE_DIR) + "/content/levels.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The whole text is compared, so even a change of spacing in the file needs a rebuild.
    EXPECT_EQ(LevelTables::embeddedText(), text.str());
    auto sets = LevelTables::parse(text.str());
    for (const auto& [id, set] : Config::allSetData()) {
        ASSERT_TRUE(sets.contains(id)) << id;
        EXPECT_EQ(set.levels, sets.at(id)) << id;
    }
}

} // namespace
