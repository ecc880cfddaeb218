/*
 * Turns a board into one list of fitting words per row, then searches those lists depth first for
 * choices that use up the free letters exactly. The constructor files the accept words by length;
 * `arrangements` filters them against each row's given letters and the pool, then hands the lists
 * to a Search made for that call. The search shares one letter count, taking letters out on the
 * way down and putting them back on the way up. Nothing in the counter changes after construction.
 */
#include "ArrangementCounter.h"

#include "LetterCounts.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace levelmaker {

namespace {

struct Candidate {
    const std::string* word;
    LetterCounts free; // the letters the word puts on the row's free cells
    // Lets `visit` reject most misfits with one bit test before it compares 26 counts.
    std::uint32_t mask;
};

struct StateKey {
    std::uint64_t low;
    std::uint64_t high;
    bool operator==(const StateKey&) const = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& k) const
    {
        return static_cast<std::size_t>(k.low * 0x9E3779B97F4A7C15ull ^ (k.high + 0x632BE59BD9B4E019ull));
    }
};

StateKey stateKey(const LetterCounts& letters, std::uint64_t depth)
{
    auto k = letters.key();
    // Letters q to z fill only the low 40 bits of the second word, so a depth in the top byte
    // can't run into them.
    return {k[0], k[1] | (depth << 56)};
}

/// One search; holds what the recursion shares.
class Search {
public:
    Search(std::vector<std::vector<Candidate>> rows, std::size_t limit)
        : mRows(std::move(rows)), mLimit(limit), mChosen(mRows.size())
    {
        mOrder.resize(mRows.size());
        std::iota(mOrder.begin(), mOrder.end(), 0);
        // Fewest candidates first prunes soonest; the row with most candidates goes last, where
        // it costs one look-up instead of a scan.
        std::stable_sort(mOrder.begin(), mOrder.end(),
                         [&](std::size_t a, std::size_t b) { return mRows[a].size() < mRows[b].size(); });
        for (const auto& c : mRows[mOrder.back()]) {
            auto k = c.free.key();
            // These pointers lead into the vectors of mRows, which must not change from here on.
            mLast[StateKey{k[0], k[1]}].push_back(&c);
        }
    }

    std::vector<std::string> run(LetterCounts pool)
    {
        visit(0, pool);
        std::sort(mFound.begin(), mFound.end());
        return std::move(mFound);
    }

private:
    // True from limit + 1 results on, which is how the caller can tell "exactly limit" from
    // "more".
    bool full() const { return mFound.size() > mLimit; }

    void record()
    {
        std::string cells;
        // mChosen is indexed by board row, not by search depth, so the words join up in reading
        // order whatever order the rows were searched in.
        for (const std::string* word : mChosen) {
            cells += *word;
        }
        mFound.push_back(std::move(cells));
    }

    void visit(std::size_t depth, LetterCounts& left)
    {
        std::size_t row = mOrder[depth];
        if (depth + 1 == mOrder.size()) {
            auto k = left.key();
            auto it = mLast.find(StateKey{k[0], k[1]});
            if (it == mLast.end()) {
                return;
            }
            // Each of these words needs exactly the letters left; on a row without given letters,
            // "eat" and "tea" share one entry.
            for (const Candidate* c : it->second) {
                mChosen[row] = c->word;
                record();
                if (full()) {
                    return;
                }
            }
            return;
        }
        // The row order is fixed, so the depth and the letters left decide alone whether the
        // remaining rows can be filled; the words already chosen don't matter.
        StateKey key = stateKey(left, depth);
        if (mDead.contains(key)) {
            return;
        }
        std::size_t before = mFound.size();
        std::uint32_t leftMask = left.mask();
        for (const Candidate& c : mRows[row]) {
            if ((c.mask & ~leftMask) != 0 || !left.contains(c.free)) {
                continue;
            }
            left.remove(c.free);
            mChosen[row] = c.word;
            visit(depth + 1, left);
            // Must run before the early return too, as the caller goes on using the same count.
            left.add(c.free);
            if (full()) {
                return;
            }
        }
        if (mFound.size() == before) {
            mDead.insert(key);
        }
    }

    std::vector<std::vector<Candidate>> mRows;
    std::size_t mLimit;
    // Sized from mRows in the constructor, so it must stay declared after it.
    std::vector<const std::string*> mChosen;
    std::vector<std::size_t> mOrder;
    std::unordered_map<StateKey, std::vector<const Candidate*>, StateKeyHash> mLast;
    std::unordered_set<StateKey, StateKeyHash> mDead;
    std::vector<std::string> mFound;
};

} // namespace

ArrangementCounter::ArrangementCounter(const std::unordered_set<std::string>& acceptWords)
{
    for (const auto& word : acceptWords) {
        if (word.size() >= mWordsByLength.size()) {
            mWordsByLength.resize(word.size() + 1);
        }
        mWordsByLength[word.size()].push_back(word);
    }
    for (auto& words : mWordsByLength) {
        // The set's iteration order is unspecified; sorting makes the search, and so the results
        // kept when the limit cuts it short, repeatable.
        std::sort(words.begin(), words.end());
    }
}

std::vector<std::string> ArrangementCounter::arrangements(const Board& board, std::size_t limit) const
{
    const auto cols = static_cast<std::size_t>(board.cols);
    // A negative column count turns into a huge unsigned number and is also caught here.
    if (board.rows <= 0 || cols >= mWordsByLength.size()) {
        return {};
    }
    LetterCounts pool;
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        if (!board.given[i]) {
            pool.add(board.cells[i]);
        }
    }
    std::uint32_t poolMask = pool.mask();
    std::vector<std::vector<Candidate>> rows(static_cast<std::size_t>(board.rows));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const auto& word : mWordsByLength[cols]) {
            Candidate c{&word, {}, 0};
            bool fits = true;
            for (std::size_t col = 0; col < cols && fits; ++col) {
                std::size_t cell = r * cols + col;
                if (board.given[cell]) {
                    fits = word[col] == board.cells[cell];
                } else {
                    c.free.add(word[col]);
                }
            }
            if (!fits) {
                continue;
            }
            c.mask = c.free.mask();
            if ((c.mask & ~poolMask) == 0 && pool.contains(c.free)) {
                rows[r].push_back(c);
            }
        }
        // One row without a fitting word rules out the whole board.
        if (rows[r].empty()) {
            return {};
        }
    }
    Search search(std::move(rows), limit);
    return search.run(pool);
}

} // namespace levelmaker
