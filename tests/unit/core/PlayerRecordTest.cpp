// The repair of a stored player record, field by field, and the strict reading of level keys.
#include "PlayerRecord.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using nlohmann::json;

namespace {

// Feeds hand-written JSON to PlayerRecord and compares what comes back, without a game or a file
// on disk. The key and number tests check the small readers one value at a time. The repair tests
// look at three results together: the mended record, the flag that says whether it differs from
// the stored one, and the notes that trace the repair. The table of damages starts from one sound
// record, so a failure tells a field that was not mended from a field that was lost along the way.
// Each test builds its own JSON, so their order does not matter.
TEST(PlayerRecord, LevelKeysAreReadStrictly)
{
    struct Case {
        const char* key;
        bool valid;
        const char* set;
        int index;
    };
    // The last accepted places stand beside the first refused ones: "5_47" is read, "6_0" and
    // "1_48" are not. "1_01", "1_+1" and "1_ 1" are spellings that a lenient number reader would
    // take for level 1 of set 1, and "1_1x" would pass a reader that stops at the first character
    // that is no digit.
    const std::vector<Case> cases = {
        {"1_0", true, "1", 0},  {"5_47", true, "5", 47}, {"3_10", true, "3", 10}, {"1_48", false, "", 0},
        {"6_0", false, "", 0},  {"0_0", false, "", 0},   {"1_-1", false, "", 0},  {"1_01", false, "", 0},
        {"1_+1", false, "", 0}, {"1_1_1", false, "", 0}, {"1", false, "", 0},     {"_0", false, "", 0},
        {"1_", false, "", 0},   {"1_ 1", false, "", 0},  {"1_1x", false, "", 0},  {"", false, "", 0},
        {"01_0", false, "", 0}, {"1_100", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto key = PlayerRecord::parseLevelKey(c.key);
        ASSERT_EQ(key.has_value(), c.valid) << '"' << c.key << '"';
        if (key) {
            EXPECT_EQ(key->setId, c.set);
            EXPECT_EQ(key->index, c.index);
            // Putting the parts together again must give the very text that was read. This holds
            // only while a level has a single spelling: were "1_01" accepted, it would come back
            // as "1_1" and the same level could be stored under two keys.
            EXPECT_EQ(PlayerRecord::levelKey(key->setId, key->index), c.key);
        }
    }
}

TEST(PlayerRecord, ANewPlayerStartsWithTheDefaultRecord)
{
    for (const json& stored : {json(nullptr), json("text"), json(5), json::array({1, 2})}) {
        const PlayerRecord::Repair repair = PlayerRecord::repair(stored);
        EXPECT_TRUE(repair.changed) << stored;
        // The default is written out here instead of being taken from defaultRecord(), so a
        // changed default shows up as a failure.
        EXPECT_EQ(repair.record, json::parse(R"({"levelCompleted":{},"levelProgress":{},"highScores":{},
            "lastLevel":"1_0","hintTutorialSeen":false,"hints":5})"))
            << stored;
    }
}

TEST(PlayerRecord, ASoundRecordIsUsedAsItIsWithItsOwnFields)
{
    // Zero hints and a time of 12.5 are sound values, not damage. The two last fields stand for
    // ones the repair has no rule for: they must come through untouched and must not count as a
    // change.
    const json stored = json::parse(R"({"levelCompleted":{"1_0":12,"5_47":300},
        "levelProgress":{"2_3":{"placedTiles":{"1":"0_0"},"time":12.5}},"highScores":{"1_0":[12,15]},
        "lastLevel":"2_3","hintTutorialSeen":true,"hints":0,"onboard_game_launch":true,"laterField":[1]})");
    const PlayerRecord::Repair repair = PlayerRecord::repair(stored);
    EXPECT_FALSE(repair.changed);
    EXPECT_TRUE(repair.notes.empty());
    EXPECT_EQ(repair.record, stored);
}

// Each damaged field is mended on its own; everything else the player earned stays.
TEST(PlayerRecord, DamagedFieldsAreMendedOneByOne)
{
    // lastLevel, hints and hintTutorialSeen differ from a new player's "1_0", 5 and false, so a
    // field that was reset instead of kept is noticed below.
    const json sound = json::parse(R"({"levelCompleted":{"1_0":12},"levelProgress":{},"highScores":{},
        "lastLevel":"1_5","hintTutorialSeen":true,"hints":3,"onboard_game_launch":true})");
    struct Case {
        const char* what;
        json patch;    // merged into the sound record
        json expected; // the fields the repaired record must hold (null: absent)
    };
    // The fallback depends on the field. Unusable hints become 0, not the 5 of a new player, and
    // 4.7 is cut to 4. An unusable best time takes its entry with it, while an unusable saved time
    // becomes 0 so that the placed tiles survive. Unknown level keys stay in the three maps, but
    // lastLevel has to name a level that exists and falls back to "1_0".
    const std::vector<Case> cases = {
        {"levelCompleted a list", {{"levelCompleted", json::array()}}, {{"levelCompleted", json::object()}}},
        {"best time not a number",
         {{"levelCompleted", {{"1_0", "fast"}, {"1_1", 30}}}},
         {{"levelCompleted", {{"1_1", 30}}}}},
        // A later version's levels are kept as stored; only a value of the wrong form goes.
        {"keys outside the sets",
         {{"levelCompleted", {{"1_0", 12}, {"9_0", 4}, {"1_48", 5}, {"1_2_3", 6}, {"x", 7}, {"6_0", "fast"}}}},
         {{"levelCompleted", {{"1_0", 12}, {"9_0", 4}, {"1_48", 5}, {"1_2_3", 6}, {"x", 7}}}}},
        {"progress and high scores of a later version",
         {{"levelProgress", {{"6_0", {{"time", 4}}}, {"1_48", 3}}}, {"highScores", {{"6_0", {1, 2}}, {"1_48", "x"}}}},
         {{"levelProgress", {{"6_0", {{"time", 4}}}}}, {"highScores", {{"6_0", {1, 2}}}}}},
        {"progress entry not a record",
         {{"levelProgress", {{"1_1", 3}, {"1_2", {{"time", 4}}}}}},
         {{"levelProgress", {{"1_2", {{"time", 4}}}}}}},
        {"six best times with a text",
         {{"highScores", {{"1_0", {1, "2"}}, {"1_1", {3, 4}}, {"1_2", 5}}}},
         {{"highScores", {{"1_1", {3, 4}}}}}},
        {"lastLevel empty", {{"lastLevel", ""}}, {{"lastLevel", "1_0"}}},
        {"lastLevel missing", {{"lastLevel", nullptr}}, {{"lastLevel", "1_0"}}},
        {"lastLevel a number", {{"lastLevel", 7}}, {{"lastLevel", "1_0"}}},
        {"lastLevel outside the sets", {{"lastLevel", "7_1"}}, {{"lastLevel", "1_0"}}},
        {"hintTutorialSeen a text", {{"hintTutorialSeen", "yes"}}, {{"hintTutorialSeen", false}}},
        {"hints a text", {{"hints", "many"}}, {{"hints", 0}}},
        {"hints with a fraction", {{"hints", 4.7}}, {{"hints", 4}}},
        {"hints written as 3.0", {{"hints", 3.0}}, {{"hints", 3}}},
        // Numbers no cast to int can hold, or that no play could reach.
        {"hints 1e17", {{"hints", 1e17}}, {{"hints", 0}}},
        {"hints 1e10 as a whole number", {{"hints", 10000000000LL}}, {{"hints", 0}}},
        {"hints negative", {{"hints", -3}}, {{"hints", 0}}},
        {"best time 1e300", {{"levelCompleted", {{"1_0", 1e300}, {"1_1", 30}}}}, {{"levelCompleted", {{"1_1", 30}}}}},
        {"best time negative", {{"levelCompleted", {{"1_0", -1}, {"1_1", 30}}}}, {{"levelCompleted", {{"1_1", 30}}}}},
        {"six best times with 1e300",
         {{"highScores", {{"1_0", {1, 1e300}}, {"1_1", {3, 4}}}}},
         {{"highScores", {{"1_1", {3, 4}}}}}},
        {"saved time 5e9 keeps its tiles",
         {{"levelProgress", {{"1_1", {{"time", 5e9}, {"placedTiles", {{"3", "4"}}}}}}}},
         {{"levelProgress", {{"1_1", {{"time", 0}, {"placedTiles", {{"3", "4"}}}}}}}}},
        {"saved time -1e300",
         {{"levelProgress", {{"1_1", {{"time", -1e300}}}}}},
         {{"levelProgress", {{"1_1", {{"time", 0}}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json stored = sound;
        // A null in a merge patch removes the field, which is how the "lastLevel missing" case
        // comes about.
        stored.merge_patch(c.patch);
        // The merge also goes into nested objects, so entries of the sound record that a patch
        // does not name would survive in it. Assigning the map makes the case's own entries the
        // whole map. A list needs no such step, as the merge already replaces the field with it.
        // contains() has to come first, because operator[] on a const json must not be given a
        // missing key.
        if (c.patch.contains("levelCompleted") && c.patch["levelCompleted"].is_object())
            stored["levelCompleted"] = c.patch["levelCompleted"];
        if (c.patch.contains("levelProgress"))
            stored["levelProgress"] = c.patch["levelProgress"];
        if (c.patch.contains("highScores"))
            stored["highScores"] = c.patch["highScores"];

        const PlayerRecord::Repair repair = PlayerRecord::repair(stored);

        // 3.0 equals 3 as a value: the record counts as unchanged, but holds a whole number now.
        EXPECT_EQ(repair.changed, stored != repair.record);
        // Comparing values cannot tell 3.0 from 3, so the stored type is checked separately.
        EXPECT_TRUE(repair.record.at("hints").is_number_integer());
        for (const auto& [field, value] : c.expected.items())
            EXPECT_EQ(repair.record.at(field), value) << field;
        // A field that a case leaves out of its expectations must still hold the sound value. A
        // new case therefore has to list each field it patches under expected as well.
        for (const auto& [field, value] : sound.items()) {
            if (!c.expected.contains(field)) {
                EXPECT_EQ(repair.record.at(field), value) << field << " is kept";
            }
        }
        // Cases whose hints are a floating-point number (4.7, 3.0 and 1e17) are not held to a
        // note, since 3.0 turns into 3 without a change of value. The whole numbers 10000000000
        // and -3 are still held to one.
        if (!c.patch.contains("hints") || !c.patch["hints"].is_number_float()) {
            EXPECT_FALSE(repair.notes.empty()) << "the repair is traced";
        }
    }
}

// A record without its best times has no progress worth keeping (a file cut off before them): it
// becomes a new player's record, hints included, rather than one with no hints at all.
TEST(PlayerRecord, ARecordWithoutBestTimesIsANewPlayersRecord)
{
    // The best times are absent, null and absent again. The second record is otherwise complete
    // with 2 hints, and yet it ends with the default count.
    for (const char* stored :
         {R"({"highScores":{"1_0":[4]},"hintTutorialSeen":true})",
          R"({"levelCompleted":null,"levelProgress":{},"highScores":{},"lastLevel":"1_0","hints":2})", R"({})"}) {
        SCOPED_TRACE(stored);
        const PlayerRecord::Repair repair = PlayerRecord::repair(json::parse(stored));
        EXPECT_TRUE(repair.changed);
        EXPECT_EQ(repair.record, PlayerRecord::defaultRecord());
        EXPECT_EQ(repair.record.at("hints"), PlayerRecord::DEFAULT_HINTS);
        EXPECT_FALSE(repair.notes.empty());
    }
}

TEST(PlayerRecord, StoredNumbersAreReadOnlyWhenUsable)
{
    const double max = PlayerRecord::MAX_NUMBER;
    // The largest number is accepted as a floating-point and as an unsigned value, and one more is
    // refused. NaN compares false with any bound, so a check that merely refuses what is too small
    // or too large would let it through. Text and booleans are not converted: "12" and true give
    // no number.
    const std::vector<std::pair<json, std::optional<double>>> cases = {
        {0, 0.0},
        {12, 12.0},
        {4.5, 4.5},
        {max, max},
        {json(static_cast<std::uint64_t>(max)), max},
        {max + 1, std::nullopt},
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {1e300, std::nullopt},
        {json(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {json(std::numeric_limits<std::int64_t>::min()), std::nullopt},
        {json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {json(std::numeric_limits<double>::infinity()), std::nullopt},
        {"12", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(PlayerRecord::storedNumber(value), expected) << value;
    // The fraction is cut off, not rounded: 47.9 gives 47.
    EXPECT_EQ(PlayerRecord::storedWholeNumber(json(47.9)), 47);
    // Sums stay between 0 and the largest number: the largest plus 2 is still the largest, 0 plus
    // -1 is 0, and 40 plus 2 is a plain 42.
    EXPECT_EQ(PlayerRecord::addCapped(PlayerRecord::MAX_NUMBER, 2), PlayerRecord::MAX_NUMBER);
    EXPECT_EQ(PlayerRecord::addCapped(0, -1), 0);
    EXPECT_EQ(PlayerRecord::addCapped(40, 2), 42);
}

// What the game does not need is not invented: a record without these counts 0 hints and an
// unseen tutorial, as it did before.
TEST(PlayerRecord, MissingHintsAndTutorialFlagAreNotAdded)
{
    // levelCompleted is present, though empty, so this does not count as a new player's record,
    // which would bring 5 hints with it.
    const json stored = json::parse(R"({"levelCompleted":{},"levelProgress":{},"highScores":{},"lastLevel":"1_0"})");
    const PlayerRecord::Repair repair = PlayerRecord::repair(stored);
    EXPECT_FALSE(repair.changed);
    EXPECT_FALSE(repair.record.contains("hints"));
    EXPECT_FALSE(repair.record.contains("hintTutorialSeen"));
}

} // namespace
