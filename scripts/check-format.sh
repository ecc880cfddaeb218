#!/usr/bin/env bash
# Checks that every C++ source and header git tracks is laid out as .clang-format says.
# With --fix, lays them out instead. CI runs the check.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
  echo "clang-format: ${#files[@]} files laid out as .clang-format says"
fi
