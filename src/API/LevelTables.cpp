/*
 * Parses the level tables' JSON and gives both ways of writing a level one result, a list of
 * grids. The work goes from set to level to grid to row and stops with an exception at the first
 * part of the wrong shape, so no partial table is returned. The place reached is passed down as
 * text for the message.
 */
#include "API/LevelTables.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// A full message reads "level tables: set 2 level 5 grid 1: a grid row must be a string", with
// levels and grids counted from 0.
[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error("level tables: " + where + ": " + what);
}

LevelGrid readGrid(const nlohmann::json& grid, const std::string& where)
{
    if (!grid.is_array() || grid.empty()) {
        fail(where, "a grid must be a non-empty array of row strings");
    }
    LevelGrid rows;
    rows.reserve(grid.size());
    for (const auto& row : grid) {
        if (!row.is_string()) {
            fail(where, "a grid row must be a string");
        }
        rows.push_back(row.get<std::string>());
    }
    return rows;
}

LevelEntry readLevel(const nlohmann::json& entry, const std::string& where)
{
    if (!entry.is_array() || entry.empty()) {
        fail(where, "a level must be a grid or an array of grids");
    }
    // The two forms differ in their first element: a row string starts a single grid.
    if (entry.front().is_string()) {
        return {readGrid(entry, where)};
    }
    // A lone grid must be written without the outer array: ["Cat"] is a level of one grid,
    // [["Cat"]] is rejected.
    if (entry.size() < 2) {
        fail(where, "an array of grids must hold at least two grids");
    }
    LevelEntry grids;
    grids.reserve(entry.size());
    for (std::size_t g = 0; g < entry.size(); ++g) {
        grids.push_back(readGrid(entry[g], where + " grid " + std::to_string(g)));
    }
    return grids;
}

} // namespace

std::map<std::string, std::vector<LevelEntry>> LevelTables::parse(std::string_view jsonText)
{
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax: a number too large for a double (1e999) is an out_of_range error.
        fail("text", error.what());
    }
    if (!root.is_object()) {
        fail("text", "the tables must be an object from set id to levels");
    }
    std::map<std::string, std::vector<LevelEntry>> sets;
    for (const auto& [setId, levels] : root.items()) {
        if (!levels.is_array()) {
            fail("set " + setId, "the levels of a set must be an array");
        }
        // Creates the set's entry even when its array is empty, so such a set appears in the
        // result with no levels.
        auto& entries = sets[setId];
        entries.reserve(levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            entries.push_back(readLevel(levels[i], "set " + setId + " level " + std::to_string(i)));
        }
    }
    return sets;
}
