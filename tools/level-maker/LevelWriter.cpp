/*
 * Builds the whole JSON text in memory by appending, walking the tables in their own iteration
 * order and adding separators by hand, so equal tables give equal text.
 */
#include "LevelWriter.h"

namespace levelmaker {

namespace {

// Grid rows hold letters only, so they need no escaping.
std::string gridText(const Grid& grid)
{
    std::string text = "[";
    for (std::size_t r = 0; r < grid.size(); ++r) {
        // Rows "CAT" and "DOG" come out as ["CAT", "DOG"].
        text += (r == 0 ? "\"" : ", \"") + grid[r] + "\"";
    }
    return text + "]";
}

} // namespace

std::string writeLevels(const Tables& tables)
{
    std::string text = "{\n";
    std::size_t set = 0;
    for (const auto& [id, levels] : tables) {
        text += "  \"" + id + "\": [\n";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            text += "    ";
            if (level.size() == 1) {
                text += gridText(level.front());
            } else {
                text += "[";
                for (std::size_t g = 0; g < level.size(); ++g) {
                    text += (g == 0 ? "" : ", ") + gridText(level[g]);
                }
                text += "]";
            }
            text += i + 1 < levels.size() ? ",\n" : "\n";
        }
        // JSON allows no comma after the last entry; set counts the entries written, so only the
        // final one goes without.
        text += ++set < tables.size() ? "  ],\n" : "  ]\n";
    }
    return text + "}\n";
}

} // namespace levelmaker
