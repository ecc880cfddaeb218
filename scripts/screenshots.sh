#!/usr/bin/env bash
# Makes the README's screenshots again: one headless run of a new player, who opens the menu,
# picks the first set and its first level, drags its free tile home and sees the summary.
# Usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots; needs `make build` first)
# Points are in the game's space (640 wide); the times suit a 540x960 window, a 9:16 phone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/screenshots"}
game="$root/build/talvoro"
[[ -x "$game" ]] || { echo "No $game: run 'make build' first." >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<SCRIPT
# Play, then the sets list once the header and the list have come in.
at 3 tap 320 804
at 6.8 screenshot $out/menu.png
# The first set, its first level, and past the how-to-play page.
at 7 tap 320 380
at 10 tap 128 474
at 14 tap 320 877
# The free tile dragged onto the empty slot, caught half-way.
at 17 drag 198 966 320 391 1.2
at 17.7 screenshot $out/level.png
# Solved: the summary has risen under the board.
at 23 screenshot $out/summary.png
SCRIPT

"$game" --headless --size 540x960 --data-dir "$work/data" --script "$work/script.txt"
echo "Wrote $out/menu.png, $out/level.png and $out/summary.png"
