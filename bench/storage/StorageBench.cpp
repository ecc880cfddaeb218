// Saving the storage file with a finished game in it: every level of the five sets completed,
// six best times each, and every one-shot flag set. Each save is a real write to the disk of a
// temporary file, synced, then renamed over the storage file.

#include "Utils/LocalStorage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Covers 5 x 48 = 240 levels, with keys from "1_0" to "5_47". Nothing is random, so each call
// returns the same record and file sizes can be compared between runs.
nlohmann::json fullPlayerRecord()
{
    nlohmann::json completed = nlohmann::json::object();
    nlohmann::json highScores = nlohmann::json::object();
    nlohmann::json record = {{"levelProgress", nlohmann::json::object()},
                             {"lastLevel", "5_47"},
                             {"hintTutorialSeen", true},
                             {"hints", 87},
                             {"onboard_game_launch", true},
                             {"onboard_game_loaded", true},
                             {"onboard_select_play", true},
                             {"onboard_tutorial_spawn", true},
                             {"continue_btn_highlighted", true},
                             {"sets_complete", true}};
    for (int set = 1; set <= 5; ++set) {
        for (int level = 0; level < 48; ++level) {
            const std::string key = std::to_string(set) + "_" + std::to_string(level);
            // Ranges from 27 (set 1, level 0) to 102 (set 5, level 47).
            const int best = 20 + set * 7 + level;
            completed[key] = best;
            // Six plain numbers make a JSON array here, in ascending order with the completed time
            // first: "1_0" gets 27, 30, 35, 42, 67, 122.
            highScores[key] = {best, best + 3, best + 8, best + 15, best + 40, best + 95};
            // Flag names count levels from one while the keys count from zero, so "5_47" goes with
            // "set5_lvl48_complete".
            record["set" + std::to_string(set) + "_lvl" + std::to_string(level + 1) + "_complete"] = true;
        }
        record["set" + std::to_string(set) + "_complete"] = true;
    }
    record["levelCompleted"] = completed;
    record["highScores"] = highScores;
    return record;
}

void BM_SaveFullPlayerRecord(benchmark::State& state)
{
    // Must stay a mutable string: mkdtemp overwrites the six X characters in place with the unique
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "talvoro-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    LocalStorage::reset();
    LocalStorage::initialize({"unknown", dir, dir, "talvoro"});
    LocalStorage::loadData();
    LocalStorage::setItem("soundOption", true);
    LocalStorage::setItem("musicOption", true);
    LocalStorage::setItem("shakeOption", true);
    // Built once, outside the timed loop; an iteration covers handing the record to the storage
    // and saving it.
    const nlohmann::json record = fullPlayerRecord();

    for (auto _ : state) {
        LocalStorage::setItem("userData", record);
        if (!LocalStorage::saveData())
            state.SkipWithError("save failed");
    }
    // Read before the reset and the removal below, while the storage still has its path and the
    // file exists.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(LocalStorage::filePath()));
    LocalStorage::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFullPlayerRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
