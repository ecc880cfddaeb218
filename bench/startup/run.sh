#!/usr/bin/env bash
# Measures start to first frame of a headless run. Usage: bench/startup/run.sh [build-dir]
set -euo pipefail
build="${1:-build}"
cd "$(dirname "$0")/../.."
cmake --build "$build" --target bench_startup
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/bench/startup/bench_startup" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true
