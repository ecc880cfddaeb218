// Start to first frame of a headless run: SDL, the dummy window and software renderer, sound on
// the dummy driver, the launch notifications and one frame. What CI and every end-to-end test
// pay before anything happens.
#include "platform/runtime/Application.h"
#include "platform/runtime/NativeBitmap.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

runtime::ApplicationOptions headlessOptions()
{
    runtime::ApplicationOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.dataDir = std::filesystem::temp_directory_path() / "talvoro-bench-startup";
    return options;
}

void StartToFirstFrame(benchmark::State& state)
{
    const auto options = headlessOptions();
    for (auto _ : state) {
        auto app = std::make_unique<runtime::Application>(options);
        app->nativeStage().addChild(runtime::NativeBitmap::filled(540, 960, 0xFF3A3A3A), {});
        benchmark::DoNotOptimize(app->step());
        state.PauseTiming(); // shutting down is not part of starting
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The same with the first frame drawn and captured, as a script's screenshot at once would.
void StartToFirstDrawnFrame(benchmark::State& state)
{
    const auto options = headlessOptions();
    const auto shot = options.dataDir / "first.png";
    for (auto _ : state) {
        auto app = std::make_unique<runtime::Application>(options);
        app->nativeStage().addChild(runtime::NativeBitmap::filled(540, 960, 0xFF3A3A3A), {});
        app->requestScreenshot(shot);
        benchmark::DoNotOptimize(app->step());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

// One headless frame that draws nothing: the cost of the loop itself.
void HeadlessFrame(benchmark::State& state)
{
    runtime::Application app(headlessOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(app.step());
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
