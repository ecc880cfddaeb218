#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace levelmaker {

class ArrangementCounter;

/// A solution grid: rows top first; upper case = given letter, lower case = free letter.
using Grid = std::vector<std::string>;
/// A level: solution 0 first, then the other accepted grids.
using Level = std::vector<Grid>;
/// Every set's levels by set id.
using Tables = std::map<std::string, std::vector<Level>>;

/// What the levels of one set must meet.
struct SetRules {
    /// Set id, "1" to "5".
    std::string id;
    /// Rows and columns of every grid.
    int rows;
    int cols;
    /// Number of levels.
    int levels;
    /// Levels with more than one grid.
    int multiGridLevels;
    /// The largest number of grids of one level.
    int mostGrids;
    /// Fewest and most free letters of a level (both occur: the first level has the fewest, the
    /// last the most).
    int minFree;
    int maxFree;
    /// How often the free-letter count falls from one level to the next.
    int falls;
    /// Average free letters of the pages of 16 levels, in tenths, rounded half up.
    std::array<int, 3> pageAverageTenths;
};

/// The rules of the five sets, "1" first.
const std::vector<SetRules>& setRules();
/// The rules of one set, or nullptr.
const SetRules* rulesFor(std::string_view setId);

/// Kinds of rule a level table can break.
enum class Rule {
    Sets,            // the tables hold exactly the sets "1" to "5"
    LevelCount,      // 48 levels a set
    Shape,           // every grid has the set's rows and columns
    Letters,         // every cell is a letter A-Z or a-z
    SameTiles,       // other grids: same givens in the same cells, same free cells and letters
    Difference,      // other grids differ from the first in 2 to 12 free cells
    Duplicate,       // no two grids of a level are equal
    MultiGridLevels, // number of levels with several grids
    MostGrids,       // largest number of grids of one level
    FreeRange,       // fewest and most free letters of the set
    FirstLast,       // the first level has the fewest free letters, the last the most
    Falls,           // number of falls of the free-letter count
    PageAverage,     // average free letters of each page
};

/// A short name of a rule for messages.
std::string_view ruleName(Rule rule);

/// One broken rule, with where and how.
struct Problem {
    /// The rule broken.
    Rule rule;
    /// "set 3 level 17: ..." or "set 3: ...".
    std::string message;
};

/// Free letters (lower-case cells) of a grid.
int freeLetters(const Grid& grid);

/// Every rule the tables break, except completeness (see unacceptedArrangements).
std::vector<Problem> checkTables(const Tables& tables);

/// How a level's check stands against the accept list.
struct Completeness {
    /// Set id and level index.
    std::string setId;
    int level = 0;
    /// Arrangements of the level's free letters in which every row is an accept word.
    std::size_t arrangements = 0;
    /// Those of them that are none of the level's grids.
    std::size_t unaccepted = 0;
    /// True when the search stopped at its limit, so both numbers are lower bounds.
    bool capped = false;
};

/// The levels (in set and level order) that do not accept every all-word arrangement of their
/// free letters. Levels are searched on `threads` threads; the result does not depend on it.
std::vector<Completeness> unacceptedArrangements(const Tables& tables, const ArrangementCounter& counter,
                                                 unsigned threads);

/// The completeness of one level of the given set's shape.
Completeness levelCompleteness(const Level& level, const ArrangementCounter& counter);

} // namespace levelmaker
