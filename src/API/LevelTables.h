#pragma once

#include "API/SetRecord.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Reads level tables written as JSON: an object from set id to that set's array of level entries,
/// each entry one grid (an array of row strings) or an array of two or more grids.
class LevelTables {
public:
    /// The levels of every set in the text, by set id. Throws std::runtime_error with a message
    /// naming the set and level when the text is not of that form.
    static std::map<std::string, std::vector<LevelEntry>> parse(std::string_view jsonText);

    /// The level tables compiled into the game.
    static std::string_view embeddedText();

    LevelTables() = delete;
};
