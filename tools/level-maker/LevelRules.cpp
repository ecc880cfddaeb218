/*
 * Checks level tables against fixed numbers per set, and separately looks for letter arrangements
 * that a level doesn't list as answers. `checkTables` passes one Checker over the sets; it
 * collects problems instead of stopping at the first, and goes on to the finer checks only where
 * the coarser ones held, since those index cells and levels without testing bounds.
 * `unacceptedArrangements` spreads `levelCompleteness` over threads and keeps the levels with
 * unlisted arrangements. In a grid an upper-case letter is given and a lower-case one is free, and
 * both halves rely on that.
 */
#include "LevelRules.h"

#include "ArrangementCounter.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <thread>

namespace levelmaker {

namespace {

constexpr int kPageSize = 16;
// Both ends are allowed. Two is also the least possible between different grids with the same
// tiles: changing one free cell alone would change the set of letters.
constexpr int kFewestChanged = 2;
constexpr int kMostChanged = 12;
// Enough to tell a complete level from an incomplete one and to count the few incomplete ones.
constexpr std::size_t kArrangementLimit = 5000;

bool isGiven(char c) { return c >= 'A' && c <= 'Z'; }
bool isFree(char c) { return c >= 'a' && c <= 'z'; }
// The cast matters because tolower is undefined for negative values other than EOF, which a plain
// char can hold.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string cellsOf(const Grid& grid)
{
    std::string cells;
    for (const auto& row : grid) {
        cells += row;
    }
    return cells;
}

// Drops the difference between given and free letters, so that grids compare by their words alone.
std::string lowerCells(const Grid& grid)
{
    std::string cells = cellsOf(grid);
    std::transform(cells.begin(), cells.end(), cells.begin(), lower);
    return cells;
}

class Checker {
public:
    // Keeps a reference to the caller's list, which must outlive the checker.
    explicit Checker(std::vector<Problem>& problems) : mProblems(problems) {}

    void report(Rule rule, const std::string& where, const std::string& what)
    {
        mProblems.push_back({rule, where + ": " + what});
    }

    /// Shape and letters of every grid; false when the level is too broken to look further.
    bool checkGrids(const SetRules& rules, const Level& level, const std::string& where)
    {
        if (level.empty()) {
            report(Rule::Shape, where, "has no grid");
            return false;
        }
        bool sound = true;
        for (std::size_t g = 0; g < level.size(); ++g) {
            const Grid& grid = level[g];
            std::string at = where + " grid " + std::to_string(g);
            if (static_cast<int>(grid.size()) != rules.rows) {
                report(Rule::Shape, at,
                       "has " + std::to_string(grid.size()) + " rows, not " + std::to_string(rules.rows));
                sound = false;
                // The rows of a grid with the wrong height are not looked at, but the remaining
                // grids still are.
                continue;
            }
            for (const auto& row : grid) {
                if (static_cast<int>(row.size()) != rules.cols) {
                    report(Rule::Shape, at,
                           "row \"" + row + "\" is not " + std::to_string(rules.cols) + " letters long");
                    sound = false;
                }
                for (char c : row) {
                    if (!isGiven(c) && !isFree(c)) {
                        report(Rule::Letters, at, "row \"" + row + "\" holds a character that is not a letter");
                        sound = false;
                        // One report a row is enough, however many bad characters it holds.
                        break;
                    }
                }
            }
        }
        return sound;
    }

    // Compares every further grid with the first. It needs a level that passed `checkGrids`: the
    // cells of both grids are read by the same index, so they must have equal size.
    void checkAlternatives(const Level& level, const std::string& where)
    {
        const std::string first = cellsOf(level.front());
        std::string firstFree;
        for (char c : first) {
            if (isFree(c)) {
                firstFree += c;
            }
        }
        // Sorted, the free letters compare as a multiset: "cAt" and "tAc" both give "ct", with 2
        // changed cells.
        std::sort(firstFree.begin(), firstFree.end());
        std::set<std::string> seen{lowerCells(level.front())};
        for (std::size_t g = 1; g < level.size(); ++g) {
            std::string at = where + " grid " + std::to_string(g);
            const std::string cells = cellsOf(level[g]);
            std::string free;
            int changed = 0;
            bool sameGivens = true;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // A cell breaks the match when it is given in just one of the grids, or given in
                // both with different letters.
                if (isGiven(first[i]) != isGiven(cells[i]) || (isGiven(first[i]) && first[i] != cells[i])) {
                    sameGivens = false;
                }
                if (isFree(cells[i])) {
                    free += cells[i];
                    // Counts only cells that are free in both grids, so a moved given letter
                    // doesn't add to the difference.
                    changed += isFree(first[i]) && cells[i] != first[i];
                }
            }
            std::sort(free.begin(), free.end());
            // With other free cells the letters would usually differ as well, so only the first
            // cause is reported.
            if (!sameGivens) {
                report(Rule::SameTiles, at, "does not keep the first grid's given letters and free cells");
            } else if (free != firstFree) {
                report(Rule::SameTiles, at, "does not use the first grid's free letters");
            }
            // `seen` starts with the first grid and grows with each one, so a repeat of any
            // earlier grid is found. A repeat gets no second report for its difference.
            if (!seen.insert(lowerCells(level[g])).second) {
                report(Rule::Duplicate, at, "equals an earlier grid");
            } else if (changed < kFewestChanged || changed > kMostChanged) {
                report(Rule::Difference, at,
                       "differs from the first grid in " + std::to_string(changed) + " free cells");
            }
        }
    }

    void checkSet(const SetRules& rules, const std::vector<Level>& levels)
    {
        const std::string where = "set " + rules.id;
        if (static_cast<int>(levels.size()) != rules.levels) {
            report(Rule::LevelCount, where,
                   "has " + std::to_string(levels.size()) + " levels, not " + std::to_string(rules.levels));
        }
        std::vector<int> free;
        int multi = 0;
        int most = 0;
        bool sound = true;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::string at = where + " level " + std::to_string(i);
            // A broken level stays out of `free` and out of both grid counts, so the two totals
            // below can be off just because of it.
            if (!checkGrids(rules, levels[i], at)) {
                sound = false;
                continue;
            }
            checkAlternatives(levels[i], at);
            // The first grid speaks for the whole level, as the others must use the same free
            // letters.
            free.push_back(freeLetters(levels[i].front()));
            multi += levels[i].size() > 1;
            most = std::max(most, static_cast<int>(levels[i].size()));
        }
        if (multi != rules.multiGridLevels) {
            report(Rule::MultiGridLevels, where,
                   std::to_string(multi) + " levels have several grids, not " + std::to_string(rules.multiGridLevels));
        }
        if (most != rules.mostGrids) {
            report(Rule::MostGrids, where,
                   "the most grids of one level are " + std::to_string(most) + ", not " +
                       std::to_string(rules.mostGrids));
        }
        // From here on an index into `free` has to be the level's number, which holds only when no
        // level was left out.
        if (!sound || static_cast<int>(free.size()) != rules.levels) {
            return; // the counts below need every level
        }
        checkDifficulty(rules, free, where);
    }

    // Expects one count a level in level order; an empty list would leave nothing to dereference
    // in the next step.
    void checkDifficulty(const SetRules& rules, const std::vector<int>& free, const std::string& where)
    {
        auto [low, high] = std::minmax_element(free.begin(), free.end());
        if (*low != rules.minFree || *high != rules.maxFree) {
            report(Rule::FreeRange, where,
                   "free letters run from " + std::to_string(*low) + " to " + std::to_string(*high) + ", not " +
                       std::to_string(rules.minFree) + " to " + std::to_string(rules.maxFree));
        }
        // Compares values, not positions, so other levels may tie with the first or the last.
        if (free.front() != *low || free.back() != *high) {
            report(Rule::FirstLast, where, "the first level must have the fewest free letters and the last the most");
        }
        int falls = 0;
        for (std::size_t i = 1; i < free.size(); ++i) {
            // Counts the levels with fewer free letters than the one before: 11 12 11 12 has one
            // fall, and equal neighbours have none.
            falls += free[i] < free[i - 1];
        }
        if (falls != rules.falls) {
            report(Rule::Falls, where,
                   "free letters fall " + std::to_string(falls) + " times, not " + std::to_string(rules.falls));
        }
        // The inner loop reads 16 counts without a bounds test, so the list must consist of whole
        // pages. `checkSet` ensures this by passing exactly `rules.levels` counts, which is 48 for
        // every set.
        for (int page = 0; page * kPageSize < static_cast<int>(free.size()) && page < 3; ++page) {
            // A sum of 61 gives (1220 + 16) / 32 = 38, read as 3.8. A sum of 196 is 12.25 a level
            // and gives 3936 / 32 = 123, so the half goes up to 12.3.
            int sum = 0;
            for (int i = 0; i < kPageSize; ++i) {
                sum += free[static_cast<std::size_t>(page * kPageSize + i)];
            }
            // Tenths of sum / 16, halves upward, in whole numbers so no rounding error creeps in.
            int tenths = (sum * 20 + kPageSize) / (2 * kPageSize);
            int wanted = rules.pageAverageTenths[static_cast<std::size_t>(page)];
            if (tenths != wanted) {
                report(Rule::PageAverage, where + " page " + std::to_string(page),
                       "averages " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                           " free letters, not " + std::to_string(wanted / 10) + "." + std::to_string(wanted % 10));
            }
        }
    }

private:
    std::vector<Problem>& mProblems;
};

} // namespace

const std::vector<SetRules>& setRules()
{
    // Built once on the first call and never changed, so the pointers that `rulesFor` hands out
    // stay valid until the program ends.
    static const std::vector<SetRules> rules{
        {"1", 3, 3, 48, 12, 12, 1, 8, 0, {38, 50, 63}},    {"2", 4, 3, 48, 8, 2, 4, 10, 0, {50, 61, 78}},
        {"3", 4, 4, 48, 8, 4, 6, 16, 0, {78, 97, 121}},    {"4", 5, 4, 48, 1, 2, 6, 15, 2, {81, 99, 118}},
        {"5", 5, 5, 48, 7, 6, 10, 23, 9, {118, 143, 186}},
    };
    return rules;
}

const SetRules* rulesFor(std::string_view setId)
{
    for (const auto& rules : setRules()) {
        if (rules.id == setId) {
            return &rules;
        }
    }
    return nullptr;
}

std::string_view ruleName(Rule rule)
{
    switch (rule) {
    case Rule::Sets:
        return "sets";
    case Rule::LevelCount:
        return "level count";
    case Rule::Shape:
        return "shape";
    case Rule::Letters:
        return "letters";
    case Rule::SameTiles:
        return "same tiles";
    case Rule::Difference:
        return "difference";
    case Rule::Duplicate:
        return "duplicate";
    case Rule::MultiGridLevels:
        return "levels with several grids";
    case Rule::MostGrids:
        return "most grids";
    case Rule::FreeRange:
        return "free range";
    case Rule::FirstLast:
        return "first and last";
    case Rule::Falls:
        return "falls";
    case Rule::PageAverage:
        return "page average";
    }
    return "?";
}

int freeLetters(const Grid& grid)
{
    int n = 0;
    for (const auto& row : grid) {
        n += static_cast<int>(std::count_if(row.begin(), row.end(), isFree));
    }
    return n;
}

std::vector<Problem> checkTables(const Tables& tables)
{
    std::vector<Problem> problems;
    Checker checker(problems);
    // Unknown sets are reported first and not checked further. The second loop follows the order
    // of the rules, so the remaining problems come set by set.
    for (const auto& [id, levels] : tables) {
        if (rulesFor(id) == nullptr) {
            checker.report(Rule::Sets, "set " + id, "is not one of the sets \"1\" to \"5\"");
        }
    }
    for (const auto& rules : setRules()) {
        auto it = tables.find(rules.id);
        if (it == tables.end()) {
            checker.report(Rule::Sets, "set " + rules.id, "is missing");
            continue;
        }
        checker.checkSet(rules, it->second);
    }
    return problems;
}

// The level must have a grid, and the rows of its first grid must be equally long, because the
// counter finds a cell at row * cols + column.
Completeness levelCompleteness(const Level& level, const ArrangementCounter& counter)
{
    Completeness result;
    const Grid& first = level.front();
    Board board;
    board.rows = static_cast<int>(first.size());
    board.cols = first.empty() ? 0 : static_cast<int>(first.front().size());
    // Only the first grid shapes the board; the others count just as accepted answers.
    for (char c : cellsOf(first)) {
        board.cells += lower(c);
        board.given.push_back(isGiven(c));
    }
    std::set<std::string> accepted;
    for (const auto& grid : level) {
        accepted.insert(lowerCells(grid));
    }
    auto found = counter.arrangements(board, kArrangementLimit);
    // The counter stops at 5001 results, so when this is true both numbers below are lower bounds.
    result.capped = found.size() > kArrangementLimit;
    result.arrangements = found.size();
    for (const auto& cells : found) {
        result.unaccepted += !accepted.contains(cells);
    }
    return result;
}

std::vector<Completeness> unacceptedArrangements(const Tables& tables, const ArrangementCounter& counter,
                                                 unsigned threads)
{
    struct Job {
        std::string setId;
        int level;
        // Points into the caller's tables, which must stay unchanged until the threads are joined.
        const Level* entry;
        Completeness result;
    };
    std::vector<Job> jobs;
    for (const auto& [id, levels] : tables) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (!levels[i].empty()) {
                jobs.push_back({id, static_cast<int>(i), &levels[i], {}});
            }
        }
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so no two threads write to the same job,
        // and the list itself no longer grows. The counter object is shared, but each call to it
        // works on a search of its own.
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            jobs[j].result = levelCompleteness(*jobs[j].entry, counter);
            jobs[j].result.setId = jobs[j].setId;
            jobs[j].result.level = jobs[j].level;
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too: 4 starts three more threads, while 0 and 1 start none.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(work);
    }
    work();
    // The results may be read only after every thread has finished.
    for (auto& thread : pool) {
        thread.join();
    }
    std::vector<Completeness> incomplete;
    // Goes through the jobs in the order of the tables, so the result doesn't depend on which
    // thread finished first.
    for (const auto& job : jobs) {
        if (job.result.unaccepted > 0) {
            incomplete.push_back(job.result);
        }
    }
    return incomplete;
}

} // namespace levelmaker
