#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The player record kept under the storage key "userData": its fields, the record a new player
/// starts with, the repair of a stored record, and the level keys ("1_0" is the first level of
/// set "1") that key its tables.
class PlayerRecord {
public:
    PlayerRecord() = delete;

    /// A level key taken apart.
    struct LevelKey {
        std::string setId;
        int index = 0;
    };

    /// What `repair` did to a stored record.
    struct Repair {
        /// The record to use.
        nlohmann::json record;
        /// The record as stored was not used as it was.
        bool changed = false;
        /// One line for each field (or table entry) that was replaced or dropped.
        std::vector<std::string> notes;
    };

    /// The record of a new player: empty tables, the first level, no tutorial seen, 5 hints.
    static nlohmann::json defaultRecord();

    /// Makes a stored record usable field by field: a missing or malformed table becomes empty,
    /// table entries whose key is not a level key or whose value has the wrong form are dropped,
    /// a `lastLevel` that is not a level key becomes the first level; `hintTutorialSeen` and
    /// `hints` of the wrong kind become false and a whole number (0 for a non-number), but are not
    /// added when missing. Every stored number goes through `storedNumber`: a best time or a high
    /// score that fails it is dropped, a saved level time that fails it becomes 0, hints become 0. Everything else (the player's progress, hints, flags, fields of later
    /// versions) is kept as stored. A stored value that is not an object gives the default record.
    static Repair repair(const nlohmann::json& stored);

    /// Reads a level key strictly: a known set id, "_", and an index 0..47 in plain decimal.
    static std::optional<LevelKey> parseLevelKey(std::string_view key);

    /// Builds a level key.
    static std::string levelKey(std::string_view setId, int index);

    /// A stored option ("soundOption", "musicOption", "shakeOption") read as a Boolean: a
    /// Boolean as it is, a number when not 0, a string when not empty, anything else but null.
    static bool optionIsOn(const nlohmann::json& value);

    /// The one checked reading of a stored number (hints, best times, high scores, a level's
    /// saved time): a finite number from 0 to `MAX_NUMBER`, else nothing. Files are edited and
    /// damaged by hand, and a wild value must never reach a cast to int.
    static std::optional<double> storedNumber(const nlohmann::json& value);
    /// `storedNumber` without its fraction.
    static std::optional<int> storedWholeNumber(const nlohmann::json& value);
    /// a + b for stored counts and totals, held within 0..`MAX_NUMBER`.
    static int addCapped(int a, int b);

    /// The largest stored number the game uses: far above any real count or time (31 years in
    /// seconds), far below where an int or a sum of a set's times overflows.
    static constexpr int MAX_NUMBER = 1'000'000'000;
    /// Levels in every set.
    static constexpr int LEVELS_PER_SET = 48;
    /// Hints of a new player.
    static constexpr int DEFAULT_HINTS = 5;
    /// The level a new player starts at.
    static constexpr const char* FIRST_LEVEL = "1_0";

    static constexpr const char* LEVEL_COMPLETED = "levelCompleted";
    static constexpr const char* LEVEL_PROGRESS = "levelProgress";
    static constexpr const char* HIGH_SCORES = "highScores";
    static constexpr const char* LAST_LEVEL = "lastLevel";
    static constexpr const char* HINT_TUTORIAL_SEEN = "hintTutorialSeen";
    static constexpr const char* HINTS = "hints";
};
