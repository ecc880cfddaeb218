#pragma once

#include <string>
#include <vector>

namespace levelmaker {

/// What the maker looks for in one level.
struct LevelTarget {
    /// Free letters of the level.
    int free = 0;
    /// Fewest and most grids the level may have (1 and 1 for a level with one answer).
    int minGrids = 1;
    int maxGrids = 1;
};

/// The targets of one set's levels, level 0 first.
struct SetPlan {
    /// Set id.
    std::string id;
    /// Rows and columns of the set's grids.
    int rows = 0;
    int cols = 0;
    /// One target a level.
    std::vector<LevelTarget> levels;
};

/// The plan of all five sets: free letters level by level, chosen so that each set's counts,
/// falls and page averages come out as the game's tables need them, and which levels have
/// several grids.
std::vector<SetPlan> levelPlan();

} // namespace levelmaker
