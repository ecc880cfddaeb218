// Loading the whole embedded pack through the asset manager, as start-up does behind the loading
// bar: every picture decoded, both atlases and the background descriptor parsed, every sound and
// music track decoded by the mixer (on SDL's dummy audio driver, so no sound card is needed).

#include "EmbeddedAssets.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

void BM_LoadEmbeddedPack(benchmark::State& state)
{
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    audio::MixerDevice device;
    std::size_t bytes = 0;
    for (const assets::EmbeddedFile& file : EmbeddedAssets::files())
        bytes += file.bytes.size();

    for (auto _ : state) {
        assets::AssetManager manager(&device, 1.0f);
        manager.enqueue(EmbeddedAssets::files());
        const std::vector<std::string> errors = manager.loadQueueNow();
        if (!errors.empty())
            state.SkipWithError(errors.front().c_str());
        benchmark::DoNotOptimize(manager.getTextureAtlas("Game_Layer"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(EmbeddedAssets::files().size());
}
BENCHMARK(BM_LoadEmbeddedPack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
