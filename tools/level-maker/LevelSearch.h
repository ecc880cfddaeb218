#pragma once

#include "LetterCounts.h"
#include "LevelPlan.h"
#include "LevelRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace levelmaker {

class ArrangementCounter;
struct WordLists;

/// Looks for single levels: chooses answer words, chooses which cells are given so that the
/// free letters fit the free cells in exactly the wanted ways, and writes the level's grids.
class LevelSearch {
public:
    /// Borrows the word lists and the counter for its whole life.
    LevelSearch(const WordLists& words, const ArrangementCounter& counter);

    /// A level of rows x cols that meets the target, whose grids are every arrangement of its free
    /// letters into rows of accept words (except a level with every cell free, which keeps the
    /// first grid and its nearest row orders), and none of whose answer words is in `used`.
    /// The same arguments give the same level; nullopt when `attempts` tries found none.
    std::optional<Level> find(int rows, int cols, const LevelTarget& target,
                              const std::unordered_set<std::string>& used, std::uint64_t seed, int attempts) const;

private:
    struct Attempt;

    std::vector<std::string> chooseWords(Attempt& a) const;
    std::vector<bool> placeGivens(Attempt& a) const;
    long score(const Attempt& a, const std::vector<bool>& given) const;
    std::optional<Level> settle(Attempt& a, std::vector<bool> given) const;
    std::optional<Level> tryPlacements(Attempt& a) const;
    std::optional<Level> allFree(Attempt& a) const;
    std::optional<Level> accept(Attempt& a, const std::vector<bool>& given, const std::vector<std::string>& found,
                                std::vector<int>* badCells) const;
    std::size_t formable(int cols, const LetterCounts& letters) const;

    const WordLists& mWords;
    const ArrangementCounter& mCounter;
    /// The accept words by length, sorted, with their letters.
    std::vector<std::vector<std::string>> mAcceptByLength;
    std::vector<std::vector<LetterCounts>> mAcceptLetters;
};

} // namespace levelmaker
