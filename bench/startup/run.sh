#!/usr/bin/env bash
# Measures start to first frame of a headless run. Usage: bench/startup/run.sh [build-dir]
# First the runtime alone (Google Benchmark), then the whole game as a process: start, first frame
# (the game's start-up and native splash included) and exit, the median of a few runs.
set -euo pipefail
build="${1:-build}"
runs="${RUNS:-9}"
cd "$(dirname "$0")/../.."
cmake --build "$build" --target bench_startup talvoro
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/bench/startup/bench_startup" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$build/talvoro" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
printf 'Game process, start to exit after the first frame (headless, median of %d): %d.%03d ms\n' \
  "$runs" $((median / 1000)) $((median % 1000))
