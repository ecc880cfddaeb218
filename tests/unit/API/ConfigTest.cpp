/*
 * Checks the set and background records of Config against expected values typed out here, and then
 * checks rules that hold across records. Two tables, one row per record, drive the value tests,
 * while the other tests walk all records or pick single ones. A lookup by id answers a pointer
 * that is null for an unknown id, so the value tests stop at an assertion before they read a
 * record. The sets refer to backgrounds by id, and one test follows that link to make sure it
 * leads to a record.
 */
#include "API/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

// What one set must hold. `row` is repeated `rows` times to give the expected pattern, so this
// form only fits sets whose rows are all alike.
struct SetCase {
    const char* id;
    const char* title;
    const char* description;
    const char* backgroundSet;
    std::size_t rows;
    const char* row;
    const char* musicId;
    const char* musicAsset;
    double spawnBoardY;
    // One spawn point for each tile of the pattern: set "2" has 4 rows of "xxx", so 4 * 3 = 12.
    std::size_t spawnPoints;
};

// The title gives columns before rows: "3x4" goes with 4 rows of three characters. The music
// alternates between two tracks, so several sets share one.
const SetCase kSets[] = {
    {"1", "3x3", "Easy", "5", 3, "xxx", "music_1", "Music_Set1", 0.05, 9},
    {"2", "3x4", "Medium", "3", 4, "xxx", "music_2", "Music_Set2", 0.008, 12},
    {"3", "4x4", "Hard", "4", 4, "xxxx", "music_1", "Music_Set1", 0.006, 16},
    {"4", "4x5", "Harder", "1", 5, "xxxx", "music_2", "Music_Set2", 0.005, 20},
    {"5", "5x5", "Extreme", "6", 5, "xxxxx", "music_1", "Music_Set1", 0.004, 25},
};

// A failed ASSERT leaves the whole test, so the rows after it go unchecked; the EXPECT lines let
// the remaining fields of a set be compared.
TEST(ConfigSets, RecordsHoldTheirValues)
{
    for (const auto& c : kSets) {
        SCOPED_TRACE(c.id);
        const SetRecord* set = Config::setData(c.id);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->title, c.title);
        EXPECT_EQ(set->description, c.description);
        EXPECT_EQ(set->backgroundSet, c.backgroundSet);
        // Builds the expected rows by repetition: for set "2" the vector holds "xxx" four times.
        EXPECT_EQ(set->pattern, std::vector<std::string>(c.rows, c.row));
        // Asserted because the next lines read element 0.
        ASSERT_EQ(set->music.size(), 1u);
        EXPECT_EQ(set->music[0].first, c.musicId);
        EXPECT_EQ(set->music[0].second, c.musicAsset);
        EXPECT_DOUBLE_EQ(set->spawnBoardY, c.spawnBoardY);
        EXPECT_EQ(set->spawnLocations.size(), c.spawnPoints);
        EXPECT_EQ(set->levels.size(), 48u);
    }
}

// The ids are collected in the order of the walk and compared as a list, so a missing, extra or
// misplaced set fails alike.
TEST(ConfigSets, WalkingTheTableTakesIdsInAscendingOrder)
{
    std::vector<std::string> ids;
    for (const auto& [id, record] : Config::allSetData()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(ConfigSets, UnknownIdsHaveNoRecord)
{
    // "0" and "6" lie just outside the ids in use; "01", "1 " and "10" resemble id "1" and show
    // that the whole text must match, not its number or its beginning.
    for (const char* id : {"0", "6", "", "01", "1 ", "x", "10"}) {
        EXPECT_EQ(Config::setData(id), nullptr) << "\"" << id << "\"";
    }
}

// Every bonus list starts with the entry that always applies, and a level that meets every entry
// gets the whole width and height: the shares add up to exactly 1.
TEST(ConfigSets, BonusListsStartAtZeroAndShareOutOne)
{
    for (const auto& [id, set] : Config::allSetData()) {
        // Columns and rows keep the same rules, so both lists go through one loop by pointer,
        // without a copy.
        for (const auto* list : {&set.bonusColumns, &set.bonusRows}) {
            SCOPED_TRACE("set " + id);
            // Must hold before front() is called, which is undefined on an empty list.
            ASSERT_FALSE(list->empty());
            EXPECT_EQ(list->front().min, 0u);
            EXPECT_EQ(list->front().add, 0u);
            double total = 0;
            for (std::size_t i = 0; i < list->size(); ++i) {
                total += (*list)[i].per;
                if (i > 0) {
                    // Strictly greater: two entries with the same threshold would be an error too.
                    EXPECT_GT((*list)[i].min, (*list)[i - 1].min);
                    EXPECT_EQ((*list)[i].add, 1u);
                }
            }
            // The shares are decimal fractions that a double can't hold exactly, so their sum may
            // miss 1 by a rounding error.
            EXPECT_NEAR(total, 1.0, 1e-12);
        }
    }
}

// Spot check of single entries in set "3"; each size is asserted before an entry is read by index.
TEST(ConfigSets, BonusListsAndSpawnPointsOfOneSet)
{
    const SetRecord* set = Config::setData("3");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->bonusRows.size(), 4u);
    EXPECT_EQ(set->bonusRows[3].min, 6u);
    EXPECT_DOUBLE_EQ(set->bonusRows[3].per, 0.154);
    ASSERT_EQ(set->bonusColumns.size(), 3u);
    EXPECT_EQ(set->bonusColumns[1].min, 9u);
    EXPECT_DOUBLE_EQ(set->bonusColumns[1].per, 0.187);
    EXPECT_DOUBLE_EQ(set->spawnLocations.front().x, 0);
    EXPECT_DOUBLE_EQ(set->spawnLocations.front().y, 0.61);
    EXPECT_DOUBLE_EQ(set->spawnLocations.back().x, 0.8);
    EXPECT_DOUBLE_EQ(set->spawnLocations.back().y, 0.46);
}

// Two tiles that start on one point would start inside each other.
TEST(ConfigSets, SpawnPointsAreDistinctAndInsideThePlayArea)
{
    for (const auto& [id, set] : Config::allSetData()) {
        SCOPED_TRACE("set " + id);
        for (std::size_t i = 0; i < set.spawnLocations.size(); ++i) {
            const auto& p = set.spawnLocations[i];
            EXPECT_LE(std::abs(p.x), 1.0);
            EXPECT_GT(p.y, 0.0);
            EXPECT_LT(p.y, 1.0);
            // Compares each point with those before it, so each pair is seen once: 25 points make
            // 300 pairs. Only identical coordinates count as a clash, not points that are merely
            // close.
            for (std::size_t j = 0; j < i; ++j) {
                const auto& q = set.spawnLocations[j];
                EXPECT_FALSE(p.x == q.x && p.y == q.y) << "points " << j << " and " << i;
            }
        }
    }
}

// What one background must hold. `size` stands for both width and height, since each picture is
// square.
struct BackgroundCase {
    const char* id;
    const char* atlas;
    const char* img2;
    double size;
    bool hasDouble;
    std::uint32_t sColor;
    std::uint32_t eColor;
};

const BackgroundCase kBackgrounds[] = {
    {"1", "Background_Layer2_14", "Background_14_2x2", 512, true, 0x641841, 0x75DEE2},
    {"2", "Background_Layer2_14", "Background_08_2", 128, false, 0x9A8498, 0x50094A},
    {"3", "Background_Layer2_10", "Background_10_2x2", 512, true, 0x01C6A3, 0x5F3FBB},
    {"4", "Background_Layer2_11", "Background_11_2x2", 512, true, 0x5D813D, 0x16707D},
    {"5", "Background_Layer2_12", "Background_12_2x2", 512, true, 0x95599E, 0xFCCA00},
    {"6", "Background_Layer2_13", "Background_13_2x2", 512, true, 0x3887C5, 0xA6E444},
};

TEST(ConfigBackgrounds, RecordsHoldTheirValues)
{
    EXPECT_EQ(Config::allBackgroundData().size(), 6u);
    for (const auto& c : kBackgrounds) {
        SCOPED_TRACE(c.id);
        const BackgroundRecord* bg = Config::backgroundData(c.id);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->atlas, c.atlas);
        ASSERT_TRUE(bg->img2.has_value());
        EXPECT_EQ(*bg->img2, c.img2);
        EXPECT_DOUBLE_EQ(bg->width, c.size);
        EXPECT_DOUBLE_EQ(bg->height, c.size);
        // Having no value differs from holding false: row "2" expects none, and the others expect
        // one that is true.
        EXPECT_EQ(bg->double_.has_value(), c.hasDouble);
        if (c.hasDouble) {
            EXPECT_TRUE(*bg->double_);
        }
        EXPECT_EQ(bg->sColor, c.sColor);
        EXPECT_EQ(bg->eColor, c.eColor);
    }
}

TEST(ConfigBackgrounds, UnknownIdsHaveNoRecord)
{
    for (const char* id : {"0", "7", "", "02", "one"}) {
        EXPECT_EQ(Config::backgroundData(id), nullptr) << "\"" << id << "\"";
    }
}

// Background "2" is the only record without `double`, and no set shows it.
TEST(ConfigBackgrounds, RecordTwoIsTheOnlyOneWithoutDoubleAndBelongsToNoSet)
{
    for (const auto& [id, bg] : Config::allBackgroundData()) {
        EXPECT_EQ(bg.double_.has_value(), id != "2") << id;
    }
    std::vector<std::string> shown;
    for (const auto& [id, set] : Config::allSetData()) {
        // A set that named an unknown background would fail here, with the set's id in the
        // message.
        ASSERT_NE(Config::backgroundData(set.backgroundSet), nullptr) << "set " << id;
        shown.push_back(set.backgroundSet);
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "2"), 0);
}

TEST(ConfigConstants, HoldTheirValues)
{
    EXPECT_EQ(Config::TUTORIAL_SET_VAL, "1");
    EXPECT_EQ(Config::TUTORIAL_LEVEL_VAL, 0u);
    EXPECT_DOUBLE_EQ(Config::stageWidth, 640);
    EXPECT_DOUBLE_EQ(Config::stageHeight, 960);
    const SetRecord* tutorial = Config::setData(Config::TUTORIAL_SET_VAL);
    ASSERT_NE(tutorial, nullptr);
    // The level value is an index into the tutorial set's levels, so it must stay below their
    // number.
    EXPECT_LT(Config::TUTORIAL_LEVEL_VAL, tutorial->levels.size());
}

} // namespace
