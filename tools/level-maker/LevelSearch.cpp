#include "LevelSearch.h"

#include "ArrangementCounter.h"
#include "Random.h"
#include "WordLists.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

/*
 * How a level is found
 *
 * A level is right when the arrangements of its free letters over its free cells in which every
 * row is an accept word are exactly its grids. Rows that are wholly free can always trade places,
 * so a level with k wholly free rows has at least k! grids; every placement keeps k within what
 * the level's most grids allow.
 *
 * 1. Words. Answer words are drawn at random. For levels where most cells are free, each further
 *    word is the one of a small random sample that lets the fewest accept words be made of the
 *    level's letters: fewer formable words, fewer other arrangements.
 * 2. Givens. With one or two givens every placement is tried. Otherwise givens are placed one at a
 *    time, each on the cell that leaves the fewest words the rows could still form (the score).
 * 3. Repair. When the arrangements are too many, one found alternative is taken, a cell where it
 *    differs from the first grid becomes given and the given whose release costs least becomes
 *    free; then the arrangements are counted again. After a few repairs new words are drawn.
 *
 * A level with every cell free cannot be complete (its rows alone trade places in rows! ways), so
 * it keeps its first grid and the row orders nearest to it, as many as its grids may be, and the
 * words are the ones, of a few draws, with the fewest arrangements.
 */

namespace levelmaker {

namespace {

constexpr int kMostChanged = 12;
constexpr int kRepairs = 6;
constexpr int kSample = 24;
constexpr int kAllFreeDraws = 40;
constexpr std::size_t kAllFreeLimit = 5000;

int maxFullRows(int maxGrids)
{
    int k = 1;
    long orders = 1;
    while (orders * (k + 1) <= maxGrids) {
        ++k;
        orders *= k;
    }
    return k;
}

/// Columns where the three words agree save three changes in a cycle of their rows, columns where
/// two agree save one; a cycle of three five-letter rows must save three to change at most 12.
int cycleChanges(const std::string& a, const std::string& b, const std::string& c)
{
    int changes = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        changes += (a[i] != b[i]) + (b[i] != c[i]) + (c[i] != a[i]);
    }
    return changes;
}

char upper(char c) { return static_cast<char>(c - 'a' + 'A'); }

} // namespace

struct LevelSearch::Attempt {
    int rows;
    int cols;
    LevelTarget target;
    const std::unordered_set<std::string>& used;
    Random rng;
    int givens;
    int fullRowsAllowed;
    bool triple;                 // three wholly free rows must cycle within the change limit
    std::vector<bool> tripleRow; // the rows of those three words
    std::vector<std::string> words;
    std::string cells;
    std::vector<std::size_t> near; // accept words of the row length made of the level's letters

    int fullRows(const std::vector<bool>& given) const
    {
        int full = 0;
        for (int r = 0; r < rows; ++r) {
            bool any = false;
            for (int c = 0; c < cols; ++c) {
                any = any || given[static_cast<std::size_t>(r * cols + c)];
            }
            full += !any;
        }
        return full;
    }
};

LevelSearch::LevelSearch(const WordLists& words, const ArrangementCounter& counter) : mWords(words), mCounter(counter)
{
    for (const auto& word : words.accept) {
        if (word.size() >= mAcceptByLength.size()) {
            mAcceptByLength.resize(word.size() + 1);
        }
        mAcceptByLength[word.size()].push_back(word);
    }
    mAcceptLetters.resize(mAcceptByLength.size());
    for (std::size_t n = 0; n < mAcceptByLength.size(); ++n) {
        std::sort(mAcceptByLength[n].begin(), mAcceptByLength[n].end());
        for (const auto& word : mAcceptByLength[n]) {
            LetterCounts letters;
            letters.add(word);
            mAcceptLetters[n].push_back(letters);
        }
    }
}

std::size_t LevelSearch::formable(int cols, const LetterCounts& letters) const
{
    const auto& all = mAcceptLetters[static_cast<std::size_t>(cols)];
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const LetterCounts& w) { return letters.contains(w); }));
}

std::vector<std::string> LevelSearch::chooseWords(Attempt& a) const
{
    const auto& answers = mWords.answersByLength[static_cast<std::size_t>(a.cols)];
    if (answers.empty()) {
        throw std::runtime_error("no answer words of length " + std::to_string(a.cols));
    }
    std::vector<std::string> words;
    LetterCounts letters;
    auto fresh = [&](const std::string& w) {
        return !a.used.contains(w) && std::find(words.begin(), words.end(), w) == words.end();
    };
    auto draw = [&]() -> const std::string& {
        for (int i = 0; i < 10000; ++i) {
            const auto& w = answers[a.rng.below(answers.size())];
            if (fresh(w)) {
                return w;
            }
        }
        throw std::runtime_error("too few unused answer words of length " + std::to_string(a.cols));
    };
    const bool hard = a.target.free * 10 >= a.rows * a.cols * 6;
    while (static_cast<int>(words.size()) < a.rows) {
        const bool cycling = a.triple && (words.size() == 1 || words.size() == 2);
        const std::string* best = nullptr;
        std::size_t bestFormable = 0;
        const int samples = cycling ? 400 : (hard && !words.empty() ? kSample : 1);
        for (int s = 0; s < samples; ++s) {
            const std::string& w = draw();
            if (cycling && words.size() == 1 && cycleChanges(words[0], w, w) > 2 * (a.cols - 1)) {
                continue; // the first two share no column, so no third word could save enough
            }
            if (cycling && words.size() == 2 && cycleChanges(words[0], words[1], w) > kMostChanged) {
                continue;
            }
            LetterCounts with = letters;
            with.add(w);
            std::size_t f = hard ? formable(a.cols, with) : 0;
            if (best == nullptr || f < bestFormable) {
                best = &w;
                bestFormable = f;
            }
        }
        if (best == nullptr) {
            return {}; // no fitting word in the sample: the caller draws again
        }
        words.push_back(*best);
        letters.add(*best);
    }
    return words;
}

long LevelSearch::score(const Attempt& a, const std::vector<bool>& given) const
{
    const auto& accept = mAcceptByLength[static_cast<std::size_t>(a.cols)];
    const auto& letters = mAcceptLetters[static_cast<std::size_t>(a.cols)];
    LetterCounts pool;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        if (!given[i]) {
            pool.add(a.cells[i]);
        }
    }
    long total = 0;
    for (int r = 0; r < a.rows; ++r) {
        LetterCounts avail = pool;
        for (int c = 0; c < a.cols; ++c) {
            auto i = static_cast<std::size_t>(r * a.cols + c);
            if (given[i]) {
                avail.add(a.cells[i]);
            }
        }
        for (std::size_t w : a.near) {
            const std::string& word = accept[w];
            bool fits = true;
            for (int c = 0; c < a.cols && fits; ++c) {
                auto i = static_cast<std::size_t>(r * a.cols + c);
                fits = !given[i] || word[static_cast<std::size_t>(c)] == a.cells[i];
            }
            total += fits && avail.contains(letters[w]);
        }
    }
    return total;
}

std::vector<bool> LevelSearch::placeGivens(Attempt& a) const
{
    std::vector<bool> given(a.cells.size(), false);
    std::vector<std::size_t> order(a.cells.size());
    std::iota(order.begin(), order.end(), 0);
    a.rng.shuffle(order);
    for (int placed = 0; placed < a.givens; ++placed) {
        const int left = a.givens - placed;
        const bool mustCoverRow = a.fullRows(given) - a.fullRowsAllowed >= left;
        long bestScore = 0;
        std::size_t best = order.size();
        for (std::size_t i : order) {
            if (given[i]) {
                continue;
            }
            if (mustCoverRow) {
                std::vector<bool> row(given);
                row[i] = true;
                if (a.fullRows(row) == a.fullRows(given)) {
                    continue;
                }
            }
            given[i] = true;
            long s = score(a, given);
            given[i] = false;
            if (best == order.size() || s < bestScore) {
                best = i;
                bestScore = s;
            }
        }
        given[best] = true;
    }
    return given;
}

std::optional<Level> LevelSearch::accept(Attempt& a, const std::vector<bool>& given,
                                         const std::vector<std::string>& found, std::vector<int>* badCells) const
{
    auto differing = [&](const std::string& other) {
        std::vector<int> cells;
        for (std::size_t i = 0; i < other.size(); ++i) {
            if (other[i] != a.cells[i]) {
                cells.push_back(static_cast<int>(i));
            }
        }
        return cells;
    };
    std::vector<const std::string*> others;
    bool hasFirst = false;
    for (const auto& cells : found) {
        if (cells == a.cells) {
            hasFirst = true;
        } else {
            others.push_back(&cells);
        }
    }
    const auto count = static_cast<int>(found.size());
    if (!hasFirst || count < a.target.minGrids) {
        return std::nullopt;
    }
    if (count > a.target.maxGrids) {
        if (badCells != nullptr) {
            *badCells = differing(*others[a.rng.below(others.size())]);
        }
        return std::nullopt;
    }
    for (const std::string* other : others) {
        auto cells = differing(*other);
        if (static_cast<int>(cells.size()) > kMostChanged) {
            if (badCells != nullptr) {
                *badCells = cells;
            }
            return std::nullopt;
        }
    }
    auto gridOf = [&](const std::string& cells) {
        Grid grid;
        for (int r = 0; r < a.rows; ++r) {
            std::string row = cells.substr(static_cast<std::size_t>(r * a.cols), static_cast<std::size_t>(a.cols));
            for (int c = 0; c < a.cols; ++c) {
                if (given[static_cast<std::size_t>(r * a.cols + c)]) {
                    row[static_cast<std::size_t>(c)] = upper(row[static_cast<std::size_t>(c)]);
                }
            }
            grid.push_back(row);
        }
        return grid;
    };
    Level level{gridOf(a.cells)};
    for (const std::string* other : others) {
        level.push_back(gridOf(*other));
    }
    return level;
}

std::optional<Level> LevelSearch::settle(Attempt& a, std::vector<bool> given) const
{
    Board board{a.rows, a.cols, a.cells, given};
    for (int repair = 0; repair <= kRepairs; ++repair) {
        board.given = given;
        auto found = mCounter.arrangements(board, static_cast<std::size_t>(a.target.maxGrids));
        std::vector<int> bad;
        if (auto level = accept(a, given, found, &bad)) {
            return level;
        }
        if (bad.empty() || repair == kRepairs) {
            return std::nullopt;
        }
        auto fix = static_cast<std::size_t>(bad[a.rng.below(bad.size())]);
        given[fix] = true;
        long bestScore = 0;
        std::size_t release = given.size();
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (!given[i] || i == fix) {
                continue;
            }
            given[i] = false;
            if (a.fullRows(given) <= a.fullRowsAllowed) {
                long s = score(a, given);
                if (release == given.size() || s < bestScore) {
                    release = i;
                    bestScore = s;
                }
            }
            given[i] = true;
        }
        if (release == given.size()) {
            return std::nullopt;
        }
        given[release] = false;
    }
    return std::nullopt;
}

std::optional<Level> LevelSearch::tryPlacements(Attempt& a) const
{
    const auto n = a.cells.size();
    std::vector<std::vector<std::size_t>> placements;
    for (std::size_t i = 0; i < n; ++i) {
        if (a.givens == 1) {
            placements.push_back({i});
        }
        for (std::size_t j = i + 1; j < n && a.givens == 2; ++j) {
            placements.push_back({i, j});
        }
    }
    a.rng.shuffle(placements);
    for (const auto& cells : placements) {
        std::vector<bool> given(n, false);
        bool allowed = true;
        for (std::size_t i : cells) {
            given[i] = true;
            allowed = allowed && !(a.triple && a.tripleRow[i / static_cast<std::size_t>(a.cols)]);
        }
        if (!allowed || a.fullRows(given) > a.fullRowsAllowed) {
            continue;
        }
        Board board{a.rows, a.cols, a.cells, given};
        auto found = mCounter.arrangements(board, static_cast<std::size_t>(a.target.maxGrids));
        if (auto level = accept(a, given, found, nullptr)) {
            return level;
        }
    }
    return std::nullopt;
}

std::optional<Level> LevelSearch::allFree(Attempt& a) const
{
    std::vector<std::string> bestWords;
    std::size_t fewest = 0;
    const std::vector<bool> none(static_cast<std::size_t>(a.rows * a.cols), false);
    for (int draw = 0; draw < kAllFreeDraws; ++draw) {
        auto words = chooseWords(a);
        if (words.empty()) {
            continue;
        }
        Board board{a.rows, a.cols, std::accumulate(words.begin(), words.end(), std::string()), none};
        std::size_t count = mCounter.arrangements(board, kAllFreeLimit).size();
        if (bestWords.empty() || count < fewest) {
            bestWords = words;
            fewest = count;
        }
    }
    if (bestWords.empty()) {
        return std::nullopt;
    }
    // The first grid and the row orders that change fewest cells, nearest first.
    std::vector<std::pair<int, Grid>> orders;
    std::vector<std::size_t> perm(static_cast<std::size_t>(a.rows));
    std::iota(perm.begin(), perm.end(), 0);
    while (std::next_permutation(perm.begin(), perm.end())) {
        Grid grid;
        int changed = 0;
        for (std::size_t r = 0; r < perm.size(); ++r) {
            grid.push_back(bestWords[perm[r]]);
            for (int c = 0; c < a.cols; ++c) {
                changed += grid[r][static_cast<std::size_t>(c)] != bestWords[r][static_cast<std::size_t>(c)];
            }
        }
        if (changed >= 2 && changed <= kMostChanged) {
            orders.emplace_back(changed, grid);
        }
    }
    std::stable_sort(orders.begin(), orders.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Level level{bestWords};
    for (const auto& [changed, grid] : orders) {
        if (static_cast<int>(level.size()) == a.target.maxGrids) {
            break;
        }
        if (std::find(level.begin(), level.end(), grid) == level.end()) {
            level.push_back(grid);
        }
    }
    return level;
}

std::optional<Level> LevelSearch::find(int rows, int cols, const LevelTarget& target,
                                       const std::unordered_set<std::string>& used, std::uint64_t seed,
                                       int attempts) const
{
    const int cells = rows * cols;
    if (target.free < 1 || target.free > cells || target.minGrids > target.maxGrids) {
        throw std::invalid_argument("impossible level target");
    }
    Attempt a{rows,
              cols,
              target,
              used,
              Random(seed),
              cells - target.free,
              maxFullRows(target.maxGrids),
              false,
              std::vector<bool>(static_cast<std::size_t>(rows), false),
              {},
              {},
              {}};
    if (a.givens == 0) {
        return allFree(a);
    }
    // Three wholly free rows of five letters cycle through up to 15 cells; their words must share
    // letters in the same columns to stay within 12.
    a.triple = rows - a.givens >= 3 && 3 * cols > kMostChanged;
    for (int t = 0; t < attempts; ++t) {
        a.words = chooseWords(a);
        if (a.words.empty()) {
            continue;
        }
        std::vector<std::size_t> order(static_cast<std::size_t>(rows));
        std::iota(order.begin(), order.end(), 0);
        a.rng.shuffle(order);
        std::vector<std::string> placed(static_cast<std::size_t>(rows));
        for (std::size_t r = 0; r < order.size(); ++r) {
            placed[order[r]] = a.words[r];
            a.tripleRow[order[r]] = a.triple && r < 3;
        }
        a.words = placed;
        a.cells = std::accumulate(a.words.begin(), a.words.end(), std::string());
        LetterCounts letters;
        letters.add(a.cells);
        a.near.clear();
        const auto& all = mAcceptLetters[static_cast<std::size_t>(cols)];
        for (std::size_t w = 0; w < all.size(); ++w) {
            if (letters.contains(all[w])) {
                a.near.push_back(w);
            }
        }
        auto level = a.givens <= 2 ? tryPlacements(a) : settle(a, placeGivens(a));
        if (level) {
            return level;
        }
    }
    return std::nullopt;
}

} // namespace levelmaker
