#pragma once

#include <string>
#include <utility>
#include <vector>

/// One entry of a set's bonus lists: applies to a level whose free-letter count is at least `min`.
struct BonusEntry {
    /// Smallest number of free letters for which the entry applies.
    unsigned min = 0;
    /// Layout columns (or rows) the entry adds.
    unsigned add = 0;
    /// Share of the width (or height) fraction the entry adds.
    double per = 0;
};

/// Start point of a loose tile, relative to the play area (see SetRecord::spawnLocations).
struct SpawnPoint {
    /// Offset from the middle of the play area in half-widths of the available width.
    double x = 0;
    /// Distance below the game header in available heights.
    double y = 0;
};

/// One solution grid: its rows, top first, one character per column. Upper case is a given letter,
/// lower case a free letter.
using LevelGrid = std::vector<std::string>;

/// A level: its solution grids, solution 0 first. A level written as a single grid has one.
using LevelEntry = std::vector<LevelGrid>;

/// The constant record of one puzzle set.
struct SetRecord {
    /// Board size shown on the set listing, columns "x" rows.
    std::string title;
    /// Difficulty label shown on the set listing.
    std::string description;
    /// Id of the background record shown while this set is chosen or played.
    std::string backgroundSet;
    /// Board shape: one string per row, one "x" per cell.
    std::vector<std::string> pattern;
    /// The set's level music as pairs of sound id and asset name; the first pair is the one played.
    std::vector<std::pair<std::string, std::string>> music;
    /// Top of the board as a share of the available height below the game header.
    double spawnBoardY = 0;
    /// Layout columns and width fraction by the number of free letters.
    std::vector<BonusEntry> bonusColumns;
    /// Layout rows and height fraction by the number of free letters.
    std::vector<BonusEntry> bonusRows;
    /// Start points of the free tiles; the n-th loose tile takes the n-th point.
    std::vector<SpawnPoint> spawnLocations;
    /// The 48 levels, index 0 first.
    std::vector<LevelEntry> levels;
};
