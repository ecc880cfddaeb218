#!/usr/bin/env bash
# Peak memory (VmHWM) of a headless run from the start through the menu to the level "5_47" of a
# player who has finished the 47 levels before it. Usage: bench/memory/run.sh [build-dir]
set -euo pipefail
build="${1:-build}"
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/data/talvoro"
python3 - "$work/data/data/talvoro/localstorage.file" <<'PY'
import json, sys
done = {f"5_{i}": 40 + i for i in range(47)}
record = {"highScores": {}, "hintTutorialSeen": True, "hints": 5, "lastLevel": "5_47", "levelCompleted": done,
          "levelProgress": {}, "onboard_game_launch": True, "onboard_game_loaded": True,
          "onboard_select_play": True, "onboard_tutorial_spawn": True}
json.dump({"musicOption": True, "shakeOption": True, "soundOption": True, "userData": record}, open(sys.argv[1], "w"))
PY
cat >"$work/level.txt" <<SCRIPT
at 3.1 tap 320 710
at 6 tap 320 860
at 8 drag 560 600 80 600 0.3
at 10 drag 560 600 80 600 0.3
at 12 tap 510 750
at 16 screenshot $work/level.png
at 20 quit
SCRIPT
/usr/bin/time -v "$build/talvoro" --headless --size 640x960 --trace --data-dir "$work/data" --script "$work/level.txt" \
  >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
if [ -n "${KEEP_SHOT:-}" ]; then cp "$work/level.png" "$KEEP_SHOT"; fi
awk -F': ' '/Maximum resident set size/ { printf "peak memory (VmHWM): %.1f MB\n", $2 / 1024 }' "$work/out.txt"
