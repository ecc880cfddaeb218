#include "API/Config.h"
#include "API/LevelTables.h"

#include "ArrangementCounter.h"
#include "LevelRules.h"
#include "LevelWriter.h"
#include "WordLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using namespace levelmaker;

namespace {

const std::string kContent = std::string(TALVORO_SOURCE_DIR) + "/content";

Tables committedTables()
{
    std::ifstream in(kContent + "/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    return LevelTables::parse(text.str());
}

std::string describe(const std::vector<Problem>& problems)
{
    std::string text;
    for (const auto& p : problems) {
        text += std::string(ruleName(p.rule)) + ": " + p.message + "\n";
    }
    return text;
}

/// The first level of the set with more than one grid, or with exactly `grids` when given.
std::size_t multiGridLevel(const std::vector<Level>& levels, std::size_t grids = 0)
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (grids == 0 ? levels[i].size() > 1 : levels[i].size() == grids) {
            return i;
        }
    }
    throw std::logic_error("no such level");
}

std::size_t levelWithFree(const std::vector<Level>& levels, int free)
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (freeLetters(levels[i].front()) == free) {
            return i;
        }
    }
    throw std::logic_error("no such level");
}

/// Makes one free cell of a grid given (upper case).
void giveFirstFreeCell(Grid& grid)
{
    for (auto& row : grid) {
        for (char& c : row) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
                return;
            }
        }
    }
}

TEST(CommittedLevels, MeetEveryRule)
{
    auto problems = checkTables(committedTables());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(CommittedLevels, NoLevelHasMoreFreeLettersThanItsSetHasSpawnPoints)
{
    auto tables = committedTables();
    for (const auto& [id, set] : Config::allSetData()) {
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            EXPECT_LE(static_cast<std::size_t>(freeLetters(set.levels[i].front())), set.spawnLocations.size())
                << "set " << id << " level " << i;
        }
    }
}

// The rules check grids against the board shape the game lays out.
TEST(CommittedLevels, RulesUseTheShapesOfTheSetRecords)
{
    for (const auto& [id, set] : Config::allSetData()) {
        const SetRules* rules = rulesFor(id);
        ASSERT_NE(rules, nullptr) << id;
        EXPECT_EQ(static_cast<std::size_t>(rules->rows), set.pattern.size()) << id;
        EXPECT_EQ(static_cast<std::size_t>(rules->cols), set.pattern.front().size()) << id;
    }
    EXPECT_EQ(setRules().size(), Config::allSetData().size());
}

// The two extremes must be there: a set "3" level with all sixteen cells free and a set "1"
// level with a single free letter.
TEST(CommittedLevels, HoldTheAllFreeAndTheSingleFreeLevel)
{
    auto tables = committedTables();
    EXPECT_NO_THROW(levelWithFree(tables.at("3"), 16));
    EXPECT_NO_THROW(levelWithFree(tables.at("1"), 1));
}

// The maker writes a level with one grid as that grid and one with several as an array of
// grids; the game reads back exactly what it wrote.
TEST(CommittedLevels, AreWrittenInTheMakersForm)
{
    std::ifstream in(kContent + "/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(writeLevels(committedTables()), text.str());
}

struct BrokenCase {
    const char* name;
    Rule rule;
    std::function<void(Tables&)> breakIt;
};

// One hand-broken copy of the tables for each kind of rule; each must be caught as that rule.
TEST(BrokenLevels, EachBrokenRuleIsReported)
{
    const BrokenCase cases[] = {
        {"a set is missing", Rule::Sets, [](Tables& t) { t.erase("4"); }},
        {"an unknown set", Rule::Sets, [](Tables& t) { t["6"] = t["1"]; }},
        {"a level is missing", Rule::LevelCount, [](Tables& t) { t["2"].pop_back(); }},
        {"a row is missing", Rule::Shape, [](Tables& t) { t["2"][5].front().pop_back(); }},
        {"a row is too long", Rule::Shape, [](Tables& t) { t["5"][3].front()[1] += "a"; }},
        {"a cell holds 0", Rule::Letters, [](Tables& t) { t["1"][3].front()[1][1] = '0'; }},
        {"a cell holds a digit", Rule::Letters, [](Tables& t) { t["4"][9].front()[0][2] = '7'; }},
        {"another grid gives a free cell", Rule::SameTiles,
         [](Tables& t) { giveFirstFreeCell(t["3"][multiGridLevel(t["3"])][1]); }},
        {"another grid changes a letter", Rule::SameTiles,
         [](Tables& t) {
             auto& grid = t["2"][multiGridLevel(t["2"])][1];
             for (auto& row : grid) {
                 for (char& c : row) {
                     if (c >= 'a' && c <= 'y') {
                         ++c;
                         return;
                     }
                 }
             }
         }},
        {"another grid changes too many cells", Rule::Difference,
         [](Tables& t) {
             // The free letters of the 23-free level written backwards: same letters, most cells
             // changed.
             Level& level = t["5"][levelWithFree(t["5"], 23)];
             Grid grid = level.front();
             std::string free;
             for (const auto& row : grid) {
                 for (char c : row) {
                     if (c >= 'a' && c <= 'z') {
                         free += c;
                     }
                 }
             }
             std::reverse(free.begin(), free.end());
             std::size_t k = 0;
             for (auto& row : grid) {
                 for (char& c : row) {
                     if (c >= 'a' && c <= 'z') {
                         c = free[k++];
                     }
                 }
             }
             level[1] = grid;
         }},
        {"two grids are equal", Rule::Duplicate,
         [](Tables& t) {
             Level& level = t["5"][multiGridLevel(t["5"])];
             level[1] = level[0];
         }},
        {"a level loses its other grids", Rule::MultiGridLevels,
         [](Tables& t) { t["4"][multiGridLevel(t["4"])].resize(1); }},
        {"the level with most grids loses one", Rule::MostGrids,
         [](Tables& t) { t["1"][multiGridLevel(t["1"], 12)].pop_back(); }},
        {"the level with most free letters loses one", Rule::FreeRange,
         [](Tables& t) { giveFirstFreeCell(t["3"].back().front()); }},
        {"the first level is not the easiest", Rule::FirstLast, [](Tables& t) { std::swap(t["4"][0], t["4"][1]); }},
        {"free letters fall once more", Rule::Falls, [](Tables& t) { std::swap(t["1"][20], t["1"][40]); }},
        {"a page average is off", Rule::PageAverage,
         [](Tables& t) {
             // Three more givens on page 1 of set 2 lower its sum by three, enough to change the
             // rounded average.
             for (std::size_t i : {12u, 13u, 14u}) {
                 giveFirstFreeCell(t["2"][i].front());
             }
         }},
    };
    const Tables good = committedTables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tables broken = good;
        c.breakIt(broken);
        auto problems = checkTables(broken);
        bool found = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) { return p.rule == c.rule; });
        EXPECT_TRUE(found) << "expected rule " << ruleName(c.rule) << ", got:\n" << describe(problems);
    }
}

/// The accept list named by content/word-lists.txt, or an empty set and why.
std::unordered_set<std::string> acceptList(std::string& missing)
{
    WordSources sources = WordSources::read(kContent + "/word-lists.txt");
    for (const auto& path : sources.acceptFiles) {
        if (!std::filesystem::exists(path)) {
            missing = path + " is not installed (Debian package wamerican)";
            return {};
        }
    }
    return WordLists::readAccept(sources);
}

// Every level accepts every arrangement of its free letters whose rows are all accept words,
// except set "3"'s level with every cell free, whose row orders alone outnumber the grids its set
// allows.
TEST(CommittedLevels, AcceptEveryAllWordArrangement)
{
    std::string missing;
    auto accept = acceptList(missing);
    if (accept.empty()) {
        GTEST_SKIP() << "completeness not checked: " << missing;
    }
    ArrangementCounter counter(accept);
    auto tables = committedTables();
    auto incomplete = unacceptedArrangements(tables, counter, std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& c : incomplete) {
        std::cout << "set " << c.setId << " level " << c.level << ": " << (c.capped ? "more than " : "") << c.unaccepted
                  << " of " << c.arrangements << " all-word arrangements are not accepted\n";
    }
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_EQ(incomplete[0].setId, "3");
    EXPECT_EQ(freeLetters(tables.at("3")[static_cast<std::size_t>(incomplete[0].level)].front()), 16);
}

TEST(BrokenLevels, ALevelThatDropsAnAcceptedGridIsIncomplete)
{
    std::string missing;
    auto accept = acceptList(missing);
    if (accept.empty()) {
        GTEST_SKIP() << "completeness not checked: " << missing;
    }
    ArrangementCounter counter(accept);
    Tables tables = committedTables();
    Level level = tables.at("1")[multiGridLevel(tables.at("1"), 12)];
    ASSERT_EQ(levelCompleteness(level, counter).unaccepted, 0u);
    level.pop_back();
    auto result = levelCompleteness(level, counter);
    EXPECT_EQ(result.arrangements, 12u);
    EXPECT_EQ(result.unaccepted, 1u);
}

} // namespace
