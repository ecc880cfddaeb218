// talvoro-level-maker: writes content/levels.json from the word lists that content/word-lists.txt
// names. A build-time tool: neither the game's build nor CI runs it.
//
//   talvoro-level-maker [--sources FILE] [--out FILE] [--seed N] [--threads N]

#include "ArrangementCounter.h"
#include "LevelPlan.h"
#include "LevelRules.h"
#include "LevelSearch.h"
#include "LevelWriter.h"
#include "WordLists.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using namespace levelmaker;

namespace {

// Passed to each search as its limit on attempts.
constexpr int kAttempts = 20000;
// Rounds 0 to 11 may run; if levels are still pending when round 12 would start, makeTables
// throws.
constexpr int kRounds = 12;

struct Options {
    std::string sources = "content/word-lists.txt";
    std::string out = "content/levels.json";
    std::uint64_t seed = 1;
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read the value as an option itself. An option at the very end throws.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::runtime_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--sources") {
            options.sources = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--seed") {
            options.seed = std::stoull(value());
        } else if (arg == "--threads") {
            // Zero and negative counts become 1, since the calling thread does the work in any
            // case.
            options.threads = static_cast<unsigned>(std::max(1, std::stoi(value())));
        } else {
            throw std::runtime_error(
                "unknown argument " + arg +
                "\nusage: talvoro-level-maker [--sources FILE] [--out FILE] [--seed N] [--threads N]");
        }
    }
    return options;
}

// Mixes the run's seed with the set, level and round, so a job's seed does not depend on which
// thread takes it. For one set and level the round changes only bits 40 to 43, so a repeated
// search starts from a different seed each round.
std::uint64_t jobSeed(std::uint64_t seed, const std::string& setId, std::size_t level, int round)
{
    std::uint64_t h = seed * 0x100000001B3ull;
    for (char c : setId) {
        // Plain char is signed on some platforms; the cast keeps a byte above 127 from being
        // sign-extended and changing the seed there.
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    h = (h ^ level) * 0x9E3779B97F4A7C15ull;
    return h ^ (static_cast<std::uint64_t>(round) << 40);
}

// One level still to be found. During a round a single worker writes its result; the other fields
// stay as the plan gave them.
struct Job {
    std::string setId;
    int rows;
    int cols;
    std::size_t index;
    LevelTarget target;
    std::optional<Level> result;
};

// The rows of the level's first grid, in lower case, for comparing answers between levels. The
// level must have at least one grid; each row is copied, so the level keeps its own case.
std::vector<std::string> answerWords(const Level& level)
{
    std::vector<std::string> words;
    for (std::string row : level.front()) {
        for (char& c : row) {
            // Setting this bit turns 'A' (0x41) into 'a' (0x61) and leaves lower-case letters as
            // they are.
            c = static_cast<char>(c | 0x20);
        }
        words.push_back(row);
    }
    return words;
}

/*
 * Levels are searched in rounds on all threads. Each search depends only on its seed and on the
 * words that levels accepted in earlier rounds use, so the tables do not depend on the number of
 * threads or on timing. After a round the levels are taken hardest first; one that repeats an
 * answer word of a level of its set taken before it is searched again in the next round.
 */
Tables makeTables(const Options& options, const LevelSearch& search)
{
    std::vector<Job> pending;
    for (const auto& plan : levelPlan()) {
        for (std::size_t i = 0; i < plan.levels.size(); ++i) {
            pending.push_back({plan.id, plan.rows, plan.cols, i, plan.levels[i], std::nullopt});
        }
    }
    // The column count weighs most: 3 rows by 4 columns with free = 6 gives 6/12 + 4 = 4.5, while
    // 5 columns with free = 0 already gives 5. The cast avoids integer division, which would lose
    // the fraction.
    auto hardness = [](const Job& j) { return static_cast<double>(j.target.free) / (j.rows * j.cols) + j.cols; };
    // A stable sort keeps ties in plan order. That order decides which level keeps a shared word,
    // so it must not vary between libraries.
    std::stable_sort(pending.begin(), pending.end(),
                     [&](const Job& x, const Job& y) { return hardness(x) > hardness(y); });

    Tables tables;
    // Every level gets its slot up front, because levels are accepted in order of hardness and not
    // of index.
    for (const auto& plan : levelPlan()) {
        tables[plan.id].resize(plan.levels.size());
    }
    // Answer words taken so far, by set. Workers only read it; it changes after the join, so it
    // needs no lock and all searches of a round see the same words.
    std::map<std::string, std::unordered_set<std::string>> used;
    for (int round = 0; !pending.empty(); ++round) {
        if (round == kRounds) {
            throw std::runtime_error("answer words still repeat after " + std::to_string(kRounds) + " rounds");
        }
        auto start = std::chrono::steady_clock::now();
        std::atomic<std::size_t> next{0};
        std::mutex progress;
        auto work = [&] {
            // The atomic increment hands each index to one thread, so no two threads write the
            // same job. pending must not change size until the threads are joined.
            for (std::size_t j = next++; j < pending.size(); j = next++) {
                Job& job = pending[j];
                job.result = search.find(job.rows, job.cols, job.target, used.at(job.setId),
                                         jobSeed(options.seed, job.setId, job.index, round), kAttempts);
                if (!job.result) {
                    std::lock_guard lock(progress);
                    std::cerr << "set " << job.setId << " level " << job.index << ": no level found\n";
                }
            }
        };
        for (const auto& [id, levels] : tables) {
            used[id]; // every set's entry exists before the threads read the map with at()
        }
        std::vector<std::thread> threads;
        // Starts at 1 because the calling thread runs work() too; with one thread, none are
        // started.
        for (unsigned t = 1; t < options.threads; ++t) {
            threads.emplace_back(work);
        }
        work();
        for (auto& thread : threads) {
            thread.join();
        }
        std::vector<Job> again;
        for (auto& job : pending) {
            if (!job.result) {
                throw std::runtime_error("set " + job.setId + " level " + std::to_string(job.index) + " has no level");
            }
            auto words = answerWords(*job.result);
            auto& taken = used[job.setId];
            bool repeats = false;
            // Searches of the same round cannot see each other's words, so two levels of a set may
            // share one. The earlier in pending keeps it.
            for (const auto& w : words) {
                repeats = repeats || taken.contains(w);
            }
            if (repeats) {
                // Appending keeps the hardest-first order for the next round.
                again.push_back(job);
                continue;
            }
            taken.insert(words.begin(), words.end());
            tables[job.setId][job.index] = *job.result;
        }
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << "round " << round << ": " << pending.size() - again.size() << " levels in " << seconds << " s, "
                  << again.size() << " to search again\n";
        pending = std::move(again);
    }
    return tables;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parseOptions(argc, argv);
        WordSources sources = WordSources::read(options.sources);
        WordLists words = WordLists::read(sources);
        for (std::size_t n = 3; n < words.answersByLength.size(); ++n) {
            std::cerr << "answer words of " << n << " letters: " << words.answersByLength[n].size() << "\n";
        }
        std::cerr << "accept words: " << words.accept.size() << "\n";
        ArrangementCounter counter(words.accept);
        LevelSearch search(words, counter);
        Tables tables = makeTables(options, search);

        // Broken rules are reported but do not stop the file from being written; they only make
        // the exit status a failure.
        auto problems = checkTables(tables);
        for (const auto& p : problems) {
            std::cerr << "rule " << ruleName(p.rule) << ": " << p.message << "\n";
        }
        // Binary mode keeps "\n" from being translated, so the file has the same bytes on every
        // platform.
        std::ofstream out(options.out, std::ios::binary);
        out << writeLevels(tables);
        // Flushing before the test brings out errors in buffered writes; a file that failed to
        // open is caught here as well.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + options.out);
        }
        std::cout << "wrote " << options.out << "\n";
        // Printed for information once the file is written; these counts do not affect the exit
        // status.
        for (const auto& c : unacceptedArrangements(tables, counter, options.threads)) {
            std::cout << "set " << c.setId << " level " << c.level << ": " << (c.capped ? "more than " : "")
                      << c.unaccepted << " of " << c.arrangements << " all-word arrangements are not accepted\n";
        }
        return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "talvoro-level-maker: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
}
