#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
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
    /// table entries whose value has the wrong form are dropped (keys of levels this version does
    /// not know are kept as stored),
    /// a `lastLevel` that is not a level key becomes the first level; `hintTutorialSeen` and
    /// `hints` of the wrong kind become false and a whole number (0 for a non-number), but are not
    /// added when missing. Every stored number goes through `storedNumber`: a best time or a high
    /// score that fails it is dropped, a saved level time that fails it becomes 0, hints become 0. Everything else (the
    /// player's progress, hints, flags, fields of later versions) is kept as stored. A stored value that is not an
    /// object, or a record without `levelCompleted` (or with null there), gives the default record.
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
    // --- Rules over the record ---------------------------------------------------------------
    // Every counter splits a level key on "_" and counts only keys of exactly two parts; the
    // first part is compared with the set id as text.

    /// Sent to the heads-up display whenever the hint count is set.
    static inline const std::string HINTS_UPDATED_EVENT = "HINTS_UPDATED_EVENT";

    /// Completed levels and the total of their best times, in whole seconds, of one set.
    struct SetTally {
        unsigned completed = 0;
        std::int64_t bestTimeTotal = 0;
    };
    /// The tally of every set that has a completed level, by set id. A best time that is not a
    /// number (a damaged record) counts the level and adds nothing; no record counts nothing.
    static std::map<std::string, SetTally, std::less<>> tallyBySet(const nlohmann::json* record);
    /// The completed levels of a set.
    static unsigned completedInSet(const nlohmann::json* record, std::string_view setId);
    /// Every entry of `levelCompleted`, of whatever set.
    static unsigned completedInAllSets(const nlohmann::json* record);

    /// The level page (from 0) a level index is on.
    static int pageOf(int levelIndex) { return levelIndex / LEVELS_PER_PAGE; }
    /// Whether a level page is open: a page opens for every `LEVELS_PER_PAGE` completed levels of
    /// its set, the first page always.
    static bool isPageOpen(unsigned completed, int page)
    {
        return page <= static_cast<int>(completed / LEVELS_PER_PAGE);
    }
    /// Whether completing a level that made the count `completed` has just opened a page.
    static bool opensPage(unsigned completed) { return completed > 0 && completed % LEVELS_PER_PAGE == 0; }

    /// Where a player stands with one level.
    enum class LevelState { Fresh, Started, Completed };
    /// A level's state: completed once it has a best time, else started while it has a saved
    /// progress entry.
    static LevelState levelState(const nlohmann::json* record, const std::string& levelKey);
    /// The saved progress entry of an unfinished level, or null.
    static const nlohmann::json* savedProgress(const nlohmann::json* record, const std::string& levelKey);
    /// Stores the progress entry of an unfinished level (letter id to slot id, timer seconds),
    /// making `levelProgress` a table first when it is not one.
    static void storeProgress(nlohmann::json& record, const std::string& levelKey, nlohmann::json placedTiles,
                              double time);
    /// Makes sure the record's `levelCompleted` and `levelProgress` are tables (an empty one in
    /// place of a missing or malformed one). Answers whether a table was put in.
    static bool ensureLevelTables(nlohmann::json* record);

    /// Levels in every set.
    static constexpr int LEVELS_PER_SET = 48;
    /// Levels on a page of the level pager.
    static constexpr int LEVELS_PER_PAGE = 16;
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
    /// Fields of a progress entry.
    static constexpr const char* PLACED_TILES = "placedTiles";
    static constexpr const char* TIME = "time";
    /// Game-service fields: the wish to be signed in from one start to the next, and the two
    /// flags of the one-time catch-up of set reports.
    static constexpr const char* ATTEMPT_GOOGLE_GAMES_LOGIN = "AttemptGoogleGamesLogin";
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED = "googleGamesDataFixed";
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED_AGAIN = "googleGamesDataFixedAgain";

    /// The storage keys of the record and the three options.
    static constexpr const char* USER_DATA_KEY = "userData";
    static constexpr const char* SOUND_OPTION = "soundOption";
    static constexpr const char* MUSIC_OPTION = "musicOption";
    static constexpr const char* SHAKE_OPTION = "shakeOption";
};
