// The rules the screens ask of the player record: completed levels of a set, open pages, a
// level's state and its saved progress, on records as they may be stored.
#include "PlayerRecord.h"

#include <gtest/gtest.h>

#include <vector>

using nlohmann::json;

namespace {

// Keys of one part or of three and more parts count nowhere; "10_3" is not set "1".
const json RECORD = json::parse(R"({
    "levelCompleted": {"1_0": 12, "1_1": 30.7, "1_2": "fast", "2_0": 8, "1": 5, "1_1_1": 4, "10_3": 9, "_0": 1},
    "levelProgress": {"1_3": {"placedTiles": {"a": "0_0"}, "time": 4.5}, "1_4": [], "1_0": {"time": 1}}
})");

TEST(PlayerRecordRules, CompletedLevelsAndBestTimesPerSet)
{
    struct Case {
        const char* set;
        unsigned completed;
        std::int64_t total;
    };
    // The tally and completedInSet answer the same question in two ways, and the loop holds them
    // to the same counts.
    const auto tally = PlayerRecord::tallyBySet(&RECORD);
    // Set "1" has three levels: 12 and 30.7 come to 42 with the fraction dropped, and "fast"
    // counts as completed without adding time.
    for (const Case c : {Case{"1", 3, 42}, Case{"2", 1, 8}, Case{"10", 1, 9}, Case{"3", 0, 0}}) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(PlayerRecord::completedInSet(&RECORD, c.set), c.completed);
        // A set with no completed level, such as "3", may be absent from the tally, which reads as
        // zero.
        const auto found = tally.find(c.set);
        EXPECT_EQ(found != tally.end() ? found->second.completed : 0u, c.completed);
        EXPECT_EQ(found != tally.end() ? found->second.bestTimeTotal : 0, c.total) << "a text best time adds nothing";
    }
    // The overall count takes each entry of the table whatever its key: 8 here, though the sets
    // above add up to 5.
    EXPECT_EQ(PlayerRecord::completedInAllSets(&RECORD), RECORD["levelCompleted"].size());

    for (const json& broken : {json(), json::array(), json{{"levelCompleted", "all"}}}) {
        EXPECT_EQ(PlayerRecord::completedInSet(&broken, "1"), 0u) << broken;
        EXPECT_TRUE(PlayerRecord::tallyBySet(&broken).empty()) << broken;
        EXPECT_EQ(PlayerRecord::completedInAllSets(&broken), 0u) << broken;
    }
    EXPECT_EQ(PlayerRecord::completedInSet(nullptr, "1"), 0u);
}

TEST(PlayerRecordRules, APageOpensForEverySixteenCompletedLevels)
{
    struct Case {
        unsigned completed;
        int page;
        bool open;
    };
    // Page p needs 16 x p completed levels, so page 2 is still shut at 31 and opens at 32. Page 0
    // needs none.
    const std::vector<Case> cases = {{0, 0, true},   {0, 1, false},  {15, 1, false}, {16, 1, true},
                                     {16, 2, false}, {31, 2, false}, {32, 2, true},  {48, 2, true}};
    for (const Case c : cases)
        EXPECT_EQ(PlayerRecord::isPageOpen(c.completed, c.page), c.open)
            << c.completed << " completed, page " << c.page;
    for (const auto& [index, page] : std::vector<std::pair<int, int>>{{0, 0}, {15, 0}, {16, 1}, {47, 2}})
        EXPECT_EQ(PlayerRecord::pageOf(index), page) << index;
    // True at the very count that opens a further page, a multiple of 16. Zero is left out, since
    // the first page is open from the start.
    EXPECT_FALSE(PlayerRecord::opensPage(0));
    EXPECT_FALSE(PlayerRecord::opensPage(15));
    EXPECT_TRUE(PlayerRecord::opensPage(16));
    EXPECT_TRUE(PlayerRecord::opensPage(32));
}

TEST(PlayerRecordRules, ALevelIsCompletedBeforeStartedAndOnlyAnObjectIsSavedProgress)
{
    using State = PlayerRecord::LevelState;
    // "1_0" stands in both tables, so this shows the order in which they are asked.
    EXPECT_EQ(PlayerRecord::levelState(&RECORD, "1_0"), State::Completed) << "a best time wins over a progress entry";
    EXPECT_EQ(PlayerRecord::levelState(&RECORD, "1_3"), State::Started);
    EXPECT_EQ(PlayerRecord::levelState(&RECORD, "1_5"), State::Fresh);
    EXPECT_EQ(PlayerRecord::levelState(nullptr, "1_0"), State::Fresh);

    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(PlayerRecord::savedProgress(&RECORD, "1_3"), nullptr);
    EXPECT_EQ(PlayerRecord::savedProgress(&RECORD, "1_3")->at(PlayerRecord::TIME), 4.5);
    EXPECT_EQ(PlayerRecord::savedProgress(&RECORD, "1_4"), nullptr) << "an entry that is not an object";
    EXPECT_EQ(PlayerRecord::savedProgress(&RECORD, "1_5"), nullptr);

    json record = {{"levelProgress", "lost"}};
    // The text under "levelProgress" cannot hold entries, so storing replaces it with an object
    // first.
    PlayerRecord::storeProgress(record, "2_1", {{"b", "1_1"}}, 7.25);
    EXPECT_EQ(record["levelProgress"], json::parse(R"({"2_1": {"placedTiles": {"b": "1_1"}, "time": 7.25}})"));
}

TEST(PlayerRecordRules, LevelTablesArePutInOnlyWhenMissingOrMalformed)
{
    // One table is good and one malformed: the good one must keep its entry while the 5 gives way
    // to an empty object.
    json record = {{"levelCompleted", {{"1_0", 3}}}, {"levelProgress", 5}};
    EXPECT_TRUE(PlayerRecord::ensureLevelTables(&record));
    EXPECT_EQ(record["levelCompleted"], json({{"1_0", 3}}));
    EXPECT_EQ(record["levelProgress"], json::object());
    EXPECT_FALSE(PlayerRecord::ensureLevelTables(&record)) << "nothing to put in the second time";
    // Tables can be put only into an object. A list or a null pointer gives false, the same answer
    // as a record that needs nothing.
    json list = json::array();
    EXPECT_FALSE(PlayerRecord::ensureLevelTables(&list));
    EXPECT_FALSE(PlayerRecord::ensureLevelTables(nullptr));
}

} // namespace
