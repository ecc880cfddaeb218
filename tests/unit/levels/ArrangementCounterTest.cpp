/*
 * Tests the search for all the ways to rearrange a board's free letters so that each row is a
 * word. A board keeps its cells in one string, row after row, with a flag per cell for the letters
 * that are given and stay put. Seeded random boards are compared with a plain brute-force search
 * over the same word list. Small fixed boards then cover equal letters, the limit and boards that
 * have no answer.
 */
#include "ArrangementCounter.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace levelmaker;

namespace {

// Words that share many letters, so boards made of them have many arrangements.
const std::unordered_set<std::string> kWords{
    "act",  "arc",  "art",  "ate",  "car",  "cat",  "eat",  "era",  "ear",  "oat",  "rat",  "tar",  "tea",  "toe",
    "ore",  "roe",  "rot",  "tor",  "cot",  "cor",  "ace",  "are",  "tic",  "ice",  "cit",  "rite", "tire", "tier",
    "rice", "race", "care", "acre", "cart", "tear", "rate", "tare", "coat", "taco", "rote", "tore", "core", "cote"};

/// Every arrangement by brute force: each distinct ordering of the free letters.
std::set<std::string> bruteForce(const Board& board)
{
    std::string free;
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        if (!board.given[i]) {
            free += board.cells[i];
        }
    }
    // `next_permutation` visits each distinct ordering once only when it starts from the sorted
    // one. The loop body runs before the first step, so a board with no free letters is still
    // judged once.
    std::sort(free.begin(), free.end());
    std::set<std::string> found;
    do {
        std::string cells = board.cells;
        std::size_t k = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!board.given[i]) {
                // `k` cannot run past the end, because `free` took one letter from each of these
                // same cells.
                cells[i] = free[k++];
            }
        }
        bool words = true;
        for (int r = 0; r < board.rows && words; ++r) {
            words = kWords.contains(
                cells.substr(static_cast<std::size_t>(r * board.cols), static_cast<std::size_t>(board.cols)));
        }
        if (words) {
            found.insert(cells);
        }
    } while (std::next_permutation(free.begin(), free.end()));
    return found;
}

TEST(ArrangementCounter, FindsExactlyWhatBruteForceFinds)
{
    std::vector<std::string> three;
    std::vector<std::string> four;
    for (const auto& w : kWords) {
        (w.size() == 3 ? three : four).push_back(w);
    }
    // An unordered set has no fixed order, so the words are sorted to let the seed pick the same
    // boards on each run.
    std::sort(three.begin(), three.end());
    std::sort(four.begin(), four.end());
    ArrangementCounter counter(kWords);
    Random rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const auto& words = trial % 2 == 0 ? three : four;
        Board board;
        // Three rows of three letters, or two of four: small enough for brute force under the
        // sanitizers, large enough to reach the middle rows and the last-row look-up.
        board.rows = trial % 2 == 0 ? 3 : 2;
        board.cols = static_cast<int>(words.front().size());
        for (int r = 0; r < board.rows; ++r) {
            board.cells += words[rng.below(words.size())];
        }
        for (std::size_t i = 0; i < board.cells.size(); ++i) {
            board.given.push_back(rng.below(3) == 0);
        }
        SCOPED_TRACE(board.cells);
        // The limit is out of reach: nine free letters have at most 9! = 362,880 orderings.
        auto found = counter.arrangements(board, 1000000);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), bruteForce(board));
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "an arrangement twice";
    }
}

// Swapping two equal letters gives the same board, which counts once.
TEST(ArrangementCounter, EqualLettersSwappedAreOneArrangement)
{
    ArrangementCounter counter(std::unordered_set<std::string>{"tat", "att", "tta"});
    // The three letters have six orderings, but swapping the two t's changes nothing, so three
    // remain.
    Board board{1, 3, "tat", {false, false, false}};
    EXPECT_EQ(counter.arrangements(board, 100), (std::vector<std::string>{"att", "tat", "tta"}));
}

TEST(ArrangementCounter, StopsJustPastItsLimit)
{
    ArrangementCounter counter(kWords);
    Board board{3, 3, "cattearot", std::vector<bool>(9, false)};
    auto all = counter.arrangements(board, 1000000);
    ASSERT_GT(all.size(), 3u);
    // One result beyond the limit tells the caller that there are more. The check above makes sure
    // that the full list is longer than three.
    EXPECT_EQ(counter.arrangements(board, 2).size(), 3u);
}

TEST(ArrangementCounter, BoardsNoWordFitsHaveNone)
{
    ArrangementCounter counter(kWords);
    // The rows are six letters long, while the list holds only words of three and four.
    Board lengthless{2, 6, "abcdefghijkl", std::vector<bool>(12, false)};
    EXPECT_TRUE(counter.arrangements(lengthless, 10).empty());
    // The given z fixes the start of the middle row, and no word in the list contains a z.
    Board givenBlocks{3, 3, "catzzzrat", {false, false, false, true, false, false, false, false, false}};
    EXPECT_TRUE(counter.arrangements(givenBlocks, 10).empty());
}

} // namespace
