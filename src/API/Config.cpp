/*
 * Holds the game's fixed content and serves it as two maps, puzzle sets and backgrounds, into
 * which the lookups return pointers. Each map is built on first use and stays unchanged until the
 * program ends, so references and pointers into it can be kept. Set records are written out here
 * except for their levels, which are parsed from the embedded level text and joined to them by set
 * id. A set refers to its background by id.
 */
#include "API/Config.h"

#include "API/LevelTables.h"

#include <utility>

namespace {

// The count is the board's height: patternOf(4, "xxx") is the 3x4 board, three columns by four
// rows.
std::vector<std::string> patternOf(unsigned rows, const char* row) { return std::vector<std::string>(rows, row); }

Config::SetTable buildSets()
{
    Config::SetTable sets;
    // Values are matched to SetRecord's fields by position, so a field added or moved there must
    // be followed in all five records. Each record lists as many start points as its board has
    // cells, nine here, so even a level with no given letters has a point for each tile.
    sets["1"] = SetRecord{"3x3",
                          "Easy",
                          "5",
                          patternOf(3, "xxx"),
                          {{"music_1", "Music_Set1"}},
                          0.05,
                          {{0, 0, 0.656}, {4, 1, 0.156}, {6, 1, 0.188}},
                          {{0, 0, 0.548}, {1, 1, 0.226}, {3, 1, 0.226}},
                          {{-0.25, 0.65},
                           {0.25, 0.65},
                           {0, 0.865},
                           {-0.5, 0.865},
                           {0.5, 0.865},
                           {-0.75, 0.65},
                           {0.75, 0.65},
                           {-0.8, 0.435},
                           {0.8, 0.435}},
                          {}};
    // In each bonus list the shares add up to 1, reached once the highest `min` is met. Here 7
    // free letters meet the column entries for 0 and 6, giving 0.656 + 0.26 = 0.916 and one added
    // column; an eighth letter brings the last 0.084 and a second column.
    sets["2"] = SetRecord{"3x4",
                          "Medium",
                          "3",
                          patternOf(4, "xxx"),
                          {{"music_2", "Music_Set2"}},
                          0.008,
                          {{0, 0, 0.656}, {6, 1, 0.26}, {8, 1, 0.084}},
                          {{0, 0, 0.65}, {1, 1, 0.175}, {4, 1, 0.175}},
                          {{-0.4, 0.72},
                           {0, 0.72},
                           {0.4, 0.72},
                           {-0.24, 0.9},
                           {0.24, 0.9},
                           {-0.72, 0.9},
                           {0.72, 0.9},
                           {-0.8, 0.72},
                           {0.8, 0.72},
                           {-0.84, 0.54},
                           {0.84, 0.54},
                           {-0.84, 0.36}},
                          {}};
    sets["3"] = SetRecord{"4x4",
                          "Hard",
                          "4",
                          patternOf(4, "xxxx"),
                          {{"music_1", "Music_Set1"}},
                          0.006,
                          {{0, 0, 0.687}, {9, 1, 0.187}, {11, 1, 0.126}},
                          {{0, 0, 0.54}, {1, 1, 0.153}, {4, 1, 0.153}, {6, 1, 0.154}},
                          {{0, 0.61},
                           {-0.38, 0.61},
                           {0.38, 0.61},
                           {-0.24, 0.76},
                           {0.24, 0.76},
                           {0, 0.91},
                           {-0.38, 0.91},
                           {0.38, 0.91},
                           {-0.72, 0.61},
                           {0.72, 0.61},
                           {-0.76, 0.76},
                           {0.76, 0.76},
                           {-0.76, 0.91},
                           {0.76, 0.91},
                           {-0.8, 0.46},
                           {0.8, 0.46}},
                          {}};
    // The third value is a background id and does not follow the set's own id: set 4 uses
    // background 1. It must be a key of the table made in buildBackgrounds.
    sets["4"] = SetRecord{"4x5",
                          "Harder",
                          "1",
                          patternOf(5, "xxxx"),
                          {{"music_2", "Music_Set2"}},
                          0.005,
                          {{0, 0, 0.687}, {9, 1, 0.238}, {11, 1, 0.075}},
                          {{0, 0, 0.581}, {1, 1, 0.14}, {4, 1, 0.14}, {6, 1, 0.139}},
                          {{0, 0.677},    {-0.4, 0.677}, {0.4, 0.677},  {-0.23, 0.806}, {0.23, 0.806},
                           {0, 0.935},    {-0.4, 0.935}, {0.4, 0.935},  {-0.7, 0.806},  {0.7, 0.806},
                           {-0.8, 0.677}, {0.8, 0.677},  {-0.8, 0.935}, {0.8, 0.935},   {-0.8, 0.548},
                           {0.8, 0.548},  {-0.8, 0.419}, {0.8, 0.419},  {-0.8, 0.29},   {0.8, 0.29}},
                          {}};
    sets["5"] = SetRecord{"5x5",
                          "Extreme",
                          "6",
                          patternOf(5, "xxxxx"),
                          {{"music_1", "Music_Set1"}},
                          0.004,
                          {{0, 0, 0.719}, {12, 1, 0.2}, {14, 1, 0.081}},
                          {{0, 0, 0.581}, {1, 1, 0.14}, {5, 1, 0.14}, {8, 1, 0.139}},
                          {{-0.172, 0.638}, {0.172, 0.638}, {-0.516, 0.638}, {0.516, 0.638}, {0, 0.78},
                           {-0.38, 0.78},   {0.38, 0.78},   {-0.172, 0.922}, {0.172, 0.922}, {-0.516, 0.922},
                           {0.516, 0.922},  {-0.76, 0.78},  {0.76, 0.78},    {-0.86, 0.638}, {0.86, 0.638},
                           {-0.86, 0.922},  {0.86, 0.922},  {-0.86, 0.496},  {0.86, 0.496},  {-0.86, 0.354},
                           {0.86, 0.354},   {-0.86, 0.212}, {0.86, 0.212},   {-0.86, 0.07},  {0.86, 0.07}},
                          {}};

    // The levels come from the tables compiled into the game; a set the tables lack keeps no
    // levels, and levels of a set this table lacks are ignored (the content test rejects both).
    auto levels = LevelTables::parse(LevelTables::embeddedText());
    for (auto& [id, record] : sets) {
        if (auto it = levels.find(id); it != levels.end()) {
            // Moved, not copied, because the parsed map is discarded when this function returns.
            record.levels = std::move(it->second);
        }
    }
    return sets;
}

Config::BackgroundTable buildBackgrounds()
{
    Config::BackgroundTable backgrounds;
    backgrounds["1"] = {"Background_Layer2_14", "Background_14_2x2", 512, 512, true, 0x641841, 0x75DEE2};
    // Shares its atlas picture with record 1 but steps by 128 pixels instead of 512. std::nullopt
    // leaves the `double` flag absent, which a reader of the record can tell apart from false.
    backgrounds["2"] = {"Background_Layer2_14", "Background_08_2", 128, 128, std::nullopt, 0x9A8498, 0x50094A};
    backgrounds["3"] = {"Background_Layer2_10", "Background_10_2x2", 512, 512, true, 0x01C6A3, 0x5F3FBB};
    backgrounds["4"] = {"Background_Layer2_11", "Background_11_2x2", 512, 512, true, 0x5D813D, 0x16707D};
    backgrounds["5"] = {"Background_Layer2_12", "Background_12_2x2", 512, 512, true, 0x95599E, 0xFCCA00};
    backgrounds["6"] = {"Background_Layer2_13", "Background_13_2x2", 512, 512, true, 0x3887C5, 0xA6E444};
    return backgrounds;
}

// Works for both tables. Their std::less<> comparator lets find take a string_view without
// building a std::string. The result points into the map itself, so the table must outlive it, as
// the static ones do.
template <class Table>
const typename Table::mapped_type* findRecord(const Table& table, std::string_view id)
{
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

const Config::SetTable& Config::allSetData()
{
    // Initialised once, even when several threads call at the same time. If parsing the level text
    // throws, the static stays uninitialised, the exception reaches the caller and the next call
    // tries again. setData comes through here too, so the first lookup may pay for the parsing.
    static const SetTable sets = buildSets();
    return sets;
}

const SetRecord* Config::setData(std::string_view id) { return findRecord(allSetData(), id); }

const Config::BackgroundTable& Config::allBackgroundData()
{
    // Kept apart from the sets, so asking for a background never parses the level text.
    static const BackgroundTable backgrounds = buildBackgrounds();
    return backgrounds;
}

const BackgroundRecord* Config::backgroundData(std::string_view id) { return findRecord(allBackgroundData(), id); }
