#!/usr/bin/env bash
# Draw calls of every screen: headless runs through the game (640 x 960 pixels, so script points
# are window pixels), a screenshot on each screen, and the draw calls of the frame each screenshot
# drew, taken from the trace. Headless screenshots are drawn by SDL's software rasteriser, where
# pictures that cross a clip keep it; WINDOW=1 runs the same scripts in a window under xvfb-run, drawn by the
# system's renderer as a player's game is. Usage: [WINDOW=1] bench/screens/run.sh [build-dir] [shots-dir]
set -euo pipefail
build="${1:-build}"
cd "$(dirname "$0")/../.."
shots="${2:-$(mktemp -d)}"
mkdir -p "$shots"
data="$(mktemp -d)"
scripts="$(mktemp -d)"
trap 'rm -rf "$data" "$scripts"' EXIT

# A first start: the menu's tutorial flow leads through the first level and its summary.
cat >"$scripts/play.txt" <<SCRIPT
at 0 screenshot $shots/splash.png
at 0.3 screenshot $shots/loading.png
at 3 screenshot $shots/play.png
at 3.1 tap 320 710
at 6 screenshot $shots/menu.png
at 6.1 tap 320 290
at 8 screenshot $shots/level-pages.png
at 8.1 tap 128 390
at 11 screenshot $shots/tutorial.png
at 11.1 tap 320 790
at 14 screenshot $shots/level.png
at 14.1 drag 197 815 320 380 0.6
at 19 screenshot $shots/summary.png
SCRIPT
# The panels of the menu header, and the credits from the settings panel.
cat >"$scripts/panels.txt" <<SCRIPT
at 3.1 tap 320 710
at 5 tap 210 50
at 7 screenshot $shots/help.png
at 7.5 tap 210 50
at 9 tap 380 50
at 11 screenshot $shots/settings.png
at 11.1 tap 170 745
at 13 screenshot $shots/credits.png
SCRIPT

for script in play panels; do
  rm -rf "${data:?}"/*
  run=("$build/talvoro" --headless)
  if [ -n "${WINDOW:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1024x1024x24" "$build/talvoro")
    echo "at 21 quit" >>"$scripts/$script.txt"
  fi
  "${run[@]}" --size 640x960 --trace --data-dir "$data" --script "$scripts/$script.txt" 2>&1 |
    awk '/Display: [0-9]+ draw calls/ { calls = $3; quads = $6 }
         /Runtime: screenshot/ { n = split($NF, parts, "/"); name = parts[n]; sub(/\.png$/, "", name);
                                 printf "%-12s %3d draw calls %5d quads\n", name, calls, quads; calls = 0; quads = 0 }'
done
echo "screenshots in $shots"
