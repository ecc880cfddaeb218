#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace levelmaker {

/// A board to fill: `cells` holds the letters row by row in lower case, and `given` marks the
/// cells whose letter stands fixed. The free letters are those of the other cells.
struct Board {
    /// Number of rows.
    int rows = 0;
    /// Number of columns; every row is a word of this length.
    int cols = 0;
    /// rows x cols lower-case letters, row-major.
    std::string cells;
    /// One flag a cell: true for a given letter.
    std::vector<bool> given;
};

/// Finds every way of putting a board's free letters on its free cells so that each row is a word
/// of the accept list. The search goes row by row over the words that fit each row's given letters
/// and the letters left, remembers dead ends by (depth, letters left), and finds the last row by
/// look-up, so it never tries permutations of letters.
class ArrangementCounter {
public:
    /// Uses the accept words of every length; words of other lengths than a board's are ignored.
    explicit ArrangementCounter(const std::unordered_set<std::string>& acceptWords);

    /// The arrangements, each as `cells` would hold it, in a deterministic order; stops once it has
    /// found more than `limit` (so a result larger than `limit` means "more than limit").
    std::vector<std::string> arrangements(const Board& board, std::size_t limit) const;

private:
    std::vector<std::vector<std::string>> mWordsByLength;
};

} // namespace levelmaker
