#!/usr/bin/env bash
# CPU of the game sitting still in a window under Xvfb: settled on the menu, and on the levels
# "1_0" and "5_47" with their tiles at rest. Each case starts the game with a prepared player
# record, lets a script take it there, waits for it to settle and reads the process's CPU time
# over the next 10 s from /proc. Usage: bench/idle/run.sh [build-dir] [seconds]
set -euo pipefail
build="$(realpath "${1:-build}")"
seconds="${2:-10}"
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A player record: finished levels of set 5 below `upto` (none: the first start after the tutorial).
record() {
  mkdir -p "$1/data/talvoro"
  python3 - "$1/data/talvoro/localstorage.file" "$2" <<'PY'
import json, sys
upto = int(sys.argv[2])
record = {"highScores": {}, "hintTutorialSeen": True, "hints": 5, "lastLevel": "1_0",
          "levelCompleted": {f"5_{i}": 40 + i for i in range(upto)}, "levelProgress": {},
          "onboard_game_launch": True, "onboard_game_loaded": True, "onboard_select_play": True,
          "onboard_tutorial_spawn": True}
json.dump({"musicOption": True, "shakeOption": True, "soundOption": True, "userData": record}, open(sys.argv[1], "w"))
PY
}

# case name, completed levels of set 5, settle time (s), script lines
measure() {
  local name="$1" upto="$2" settle="$3" lines="$4"
  local data="$work/$name"
  record "$data" "$upto"
  printf '%b\nat %s quit\n' "$lines" "$((settle + seconds + 5))" >"$work/$name.txt"
  xvfb-run -a -s "-screen 0 1024x1024x24" bash -c '
    "$1" --size 640x960 --data-dir "$2" --script "$3" >/dev/null 2>&1 &
    pid=$!
    ticks() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
    sleep "$4"; a=$(ticks); t0=$(date +%s.%N)
    sleep "$5"; b=$(ticks); t1=$(date +%s.%N)
    wait $pid || true
    awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" -v name="$6" \
      "BEGIN { printf \"%-6s %5.1f %% of a core over %.1f s\\n\", name, (b - a) / hz / (t1 - t0) * 100, t1 - t0 }"
  ' _ "$build/talvoro" "$data" "$work/$name.txt" "$settle" "$seconds" "$name"
}

measure menu 0 8 "at 3.1 tap 320 710"
measure 1_0 0 12 "at 3.1 tap 320 710\nat 6 tap 320 290\nat 8 tap 128 390"
measure 5_47 47 24 "at 3.1 tap 320 710\nat 6 tap 320 860\nat 8 drag 560 600 80 600 0.3\nat 10 drag 560 600 80 600 0.3\nat 12 tap 510 750"
