/*
 * Turns a stored JSON record into one the game can use, and answers from it which levels are
 * completed or started. `repair` works on a copy and sends best times, high scores, saved times
 * and hints through `storedNumber`. The reading rules reach the level tables through `table`, so a
 * null record or a malformed table reads as empty and not as an error. No state is kept between
 * calls: `ensureLevelTables` and `storeProgress` write straight into the record they are given.
 */
#include "PlayerRecord.h"

#include "API/Config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

using nlohmann::json;

namespace {

bool isBestTime(json& value) { return PlayerRecord::storedNumber(value).has_value(); }

// One unusable time rejects the whole list: [12, -3, 40] fails, and `repairTable` then drops the
// entry. An empty list passes.
bool isTimeList(json& value)
{
    if (!value.is_array())
        return false;
    for (const json& time : value)
        if (!PlayerRecord::storedNumber(time))
            return false;
    return true;
}

// A progress entry keeps its placed tiles when its time is unusable; the time starts again at 0.
bool isProgressEntry(json& value)
{
    if (!value.is_object())
        return false;
    const auto time = value.find("time");
    // An entry without a time passes untouched. A time such as "abc" becomes 0, and `repairTable`
    // notes the entry as mended.
    if (time != value.end() && !PlayerRecord::storedNumber(*time))
        *time = 0;
    return true;
}

// Keeps the entries of a level table whose value has its form (a check may mend a value in place).
// Keys are kept as stored, also those of no level this version knows ("6_0", "1_48"): a record
// written by a later version keeps them.
void repairTable(json& record, const char* field, bool (*valid)(json&), PlayerRecord::Repair& repair)
{
    auto it = record.find(field);
    if (it == record.end() || !it->is_object()) {
        repair.notes.push_back(std::string(field) + (it == record.end() ? " missing" : " not an object") +
                               ": replaced by an empty table");
        record[field] = json::object();
        return;
    }
    json kept = json::object();
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        // The check gets a copy, so a value it mends still differs from the stored one below and
        // earns its note.
        json value = entry.value();
        if (valid(value)) {
            if (value != entry.value())
                repair.notes.push_back(std::string(field) + " entry \"" + entry.key() + "\" mended");
            kept[entry.key()] = std::move(value);
        } else {
            repair.notes.push_back(std::string(field) + " entry \"" + entry.key() + "\" dropped");
        }
    }
    if (kept != *it)
        *it = std::move(kept);
}

} // namespace

json PlayerRecord::defaultRecord()
{
    return json{{LEVEL_COMPLETED, json::object()}, {LEVEL_PROGRESS, json::object()}, {HIGH_SCORES, json::object()},
                {LAST_LEVEL, FIRST_LEVEL},         {HINT_TUTORIAL_SEEN, false},      {HINTS, DEFAULT_HINTS}};
}

PlayerRecord::Repair PlayerRecord::repair(const json& stored)
{
    Repair repair;
    if (!stored.is_object()) {
        repair.record = defaultRecord();
        repair.changed = true;
        repair.notes.push_back(stored.is_null() ? "no record: a new one" : "record not an object: a new one");
        return repair;
    }
    // Without its best times a record has no progress to keep (a file cut off before them, say):
    // it starts afresh as a new player's, with a new player's hints.
    const auto completed = stored.find(LEVEL_COMPLETED);
    // A `levelCompleted` of another wrong kind, such as 5, does not start the record over:
    // `repairTable` empties that table and the player's other fields stay.
    if (completed == stored.end() || completed->is_null()) {
        repair.record = defaultRecord();
        repair.changed = true;
        repair.notes.push_back(std::string(LEVEL_COMPLETED) + " missing: a new record");
        return repair;
    }
    repair.record = stored;
    json& record = repair.record;
    repairTable(record, LEVEL_COMPLETED, isBestTime, repair);
    repairTable(record, LEVEL_PROGRESS, isProgressEntry, repair);
    repairTable(record, HIGH_SCORES, isTimeList, repair);

    const auto last = record.find(LAST_LEVEL);
    // `get<std::string>` throws on a value of another kind, so the type check must come before it.
    // "1_48" is text but still fails, as indexes end at 47.
    if (last == record.end() || !last->is_string() || !parseLevelKey(last->get<std::string>())) {
        repair.notes.push_back(std::string(LAST_LEVEL) + " not a level key: " + FIRST_LEVEL);
        record[LAST_LEVEL] = FIRST_LEVEL;
    }

    // A kept record is not completed with these two: without `hintTutorialSeen` the tutorial counts
    // as not seen, without `hints` the player has 0 hints. Only a value of the wrong kind is
    // replaced, by what the game would make of it.
    const auto seen = record.find(HINT_TUTORIAL_SEEN);
    if (seen != record.end() && !seen->is_boolean()) {
        repair.notes.push_back(std::string(HINT_TUTORIAL_SEEN) + " not a boolean: false");
        *seen = false;
    }

    // Hints are a whole number: a fraction is cut off (3.0 is kept as 3); anything else counts 0.
    const auto hints = record.find(HINTS);
    if (hints != record.end()) {
        const std::optional<int> count = storedWholeNumber(*hints);
        if (!count)
            repair.notes.push_back(std::string(HINTS) + " not a usable number: 0");
        if (!count || !hints->is_number_integer())
            *hints = count.value_or(0);
    }

    // Comparing the records catches what the notes leave out: hints of 3.7 become 3 without a
    // note, yet count as a change.
    repair.changed = record != stored;
    return repair;
}

std::optional<double> PlayerRecord::storedNumber(const json& value)
{
    if (!value.is_number())
        return std::nullopt;
    // Whole numbers are compared as they are stored: a 64-bit count is not rounded into range.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= MAX_NUMBER ? std::optional<double>(value.get<std::uint64_t>())
                                                        : std::nullopt;
    // `is_number_integer` also holds for unsigned values, so those must be handled first: one
    // above the signed 64-bit range would turn negative here. What arrives is signed, such as -1,
    // which is refused.
    if (value.is_number_integer()) {
        const std::int64_t whole = value.get<std::int64_t>();
        return whole >= 0 && whole <= MAX_NUMBER ? std::optional<double>(static_cast<double>(whole)) : std::nullopt;
    }
    const double number = value.get<double>();
    // The finite check is needed beside the range: NaN answers false to both comparisons and would
    // pass them.
    if (!std::isfinite(number) || number < 0 || number > MAX_NUMBER)
        return std::nullopt;
    return number;
}

std::optional<int> PlayerRecord::storedWholeNumber(const json& value)
{
    const std::optional<double> number = storedNumber(value);
    if (!number)
        return std::nullopt;
    // The cast cannot overflow, because `storedNumber` lets nothing above `MAX_NUMBER` through. A
    // time of 59.9 gives 59.
    return static_cast<int>(std::trunc(*number));
}

int PlayerRecord::addCapped(int a, int b)
{
    // The sum is made in a wider type, so that it cannot overflow before it is clamped:
    // 999,999,999 + 5 gives 1,000,000,000, and 3 + -5 gives 0.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, MAX_NUMBER));
}

bool PlayerRecord::optionIsOn(const json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    // Text counts by its length alone, so "0" and "false" are both on.
    if (value.is_string())
        return !value.get<std::string>().empty();
    return !value.is_null();
}

std::optional<PlayerRecord::LevelKey> PlayerRecord::parseLevelKey(std::string_view key)
{
    const std::size_t split = key.find('_');
    if (split == std::string_view::npos || key.find('_', split + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view setId = key.substr(0, split);
    const std::string_view index = key.substr(split + 1);
    // Each index has one accepted spelling, the one `levelKey` builds: "1_7" can pass, "1_07" and
    // "1_007" cannot. A lone "0" is allowed, since only a two-character index is refused for a
    // leading zero.
    if (!Config::setData(setId) || index.empty() || index.size() > 2 || (index.size() == 2 && index[0] == '0'))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
    // `from_chars` stops at the first character it cannot use: "4x" reads as 4 but leaves `end`
    // short of the text's end. "-1" reads in full and falls to the range check.
    if (error != std::errc{} || end != index.data() + index.size() || value < 0 || value >= LEVELS_PER_SET)
        return std::nullopt;
    return LevelKey{std::string(setId), value};
}

std::string PlayerRecord::levelKey(std::string_view setId, int index)
{
    return std::string(setId) + "_" + std::to_string(index);
}

// --- Rules over the record ---------------------------------------------------------------------

namespace {

const json* table(const json* record, const char* field)
{
    if (!record || !record->is_object())
        return nullptr;
    const auto it = record->find(field);
    return it != record->end() && it->is_object() ? &*it : nullptr;
}

// The set id of a key of exactly two parts around "_", or nothing.
std::optional<std::string_view> setOfKey(std::string_view key)
{
    const std::size_t split = key.find('_');
    if (split == std::string_view::npos || key.find('_', split + 1) != std::string_view::npos)
        return std::nullopt;
    // The result is a view into `key` and must not outlive it, so `tallyBySet` copies it into a
    // string for its map.
    return key.substr(0, split);
}

} // namespace

std::map<std::string, PlayerRecord::SetTally, std::less<>> PlayerRecord::tallyBySet(const json* record)
{
    std::map<std::string, SetTally, std::less<>> tally;
    if (const json* completed = table(record, LEVEL_COMPLETED))
        for (const auto& [key, best] : completed->items()) {
            const std::optional<std::string_view> set = setOfKey(key);
            if (!set)
                continue;
            SetTally& entry = tally[std::string(*set)];
            ++entry.completed;
            // Each time loses its fraction before it is added: 12.9 and 7.6 total 19, not 20.
            entry.bestTimeTotal += storedWholeNumber(best).value_or(0);
        }
    return tally;
}

unsigned PlayerRecord::completedInSet(const json* record, std::string_view setId)
{
    // A key such as "1_2_3" gives an empty optional, which equals no set id, so it is not counted.
    unsigned count = 0;
    if (const json* completed = table(record, LEVEL_COMPLETED))
        for (const auto& [key, best] : completed->items())
            if (setOfKey(key) == setId)
                ++count;
    return count;
}

unsigned PlayerRecord::completedInAllSets(const json* record)
{
    // Keys are not split here, so a "1_2_3" that the counts by set pass over still adds to this
    // total.
    const json* completed = table(record, LEVEL_COMPLETED);
    return completed ? static_cast<unsigned>(completed->size()) : 0;
}

PlayerRecord::LevelState PlayerRecord::levelState(const json* record, const std::string& levelKey)
{
    // The completed table is asked first, so a level that also has leftover progress is
    // `Completed`. The key's presence decides; its value is not looked at.
    if (const json* completed = table(record, LEVEL_COMPLETED); completed && completed->contains(levelKey))
        return LevelState::Completed;
    if (const json* progress = table(record, LEVEL_PROGRESS); progress && progress->contains(levelKey))
        return LevelState::Started;
    return LevelState::Fresh;
}

const json* PlayerRecord::savedProgress(const json* record, const std::string& levelKey)
{
    const json* progress = table(record, LEVEL_PROGRESS);
    if (!progress)
        return nullptr;
    const auto entry = progress->find(levelKey);
    return entry != progress->end() && entry->is_object() ? &*entry : nullptr;
}

bool PlayerRecord::ensureLevelTables(json* record)
{
    if (!record || !record->is_object())
        return false;
    bool added = false;
    for (const char* field : {LEVEL_COMPLETED, LEVEL_PROGRESS})
        if (!table(record, field)) {
            (*record)[field] = json::object();
            added = true;
        }
    return added;
}

void PlayerRecord::storeProgress(json& record, const std::string& levelKey, json placedTiles, double time)
{
    // `[]` puts a null under a missing key, which the next check turns into a table. On a record
    // that is neither an object nor null it throws.
    json& progress = record[LEVEL_PROGRESS];
    if (!progress.is_object())
        progress = json::object();
    // The former entry is replaced whole: tiles saved earlier stay only if `placedTiles` holds
    // them too.
    progress[levelKey] = {{PLACED_TILES, std::move(placedTiles)}, {TIME, time}};
}
