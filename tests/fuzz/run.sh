#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS, side by side, each on its own corpus that
# starts from the real files it reads. Usage: run.sh FUZZ_BUILD BAKED_DIR SECONDS
# Extra libFuzzer flags come from FUZZ_FLAGS (e.g. FUZZ_FLAGS="-jobs=2 -workers=2").
set -euo pipefail
build=$1
baked=$2
seconds=$3
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"

# Each target and where its seeds come from.
declare -A seeds=(
  [storage_file_fuzz]="$here/seeds/storage_file"
  [storage_disk_fuzz]="$here/seeds/storage_disk"
  [atlas_fuzz]="$baked/Game_AtlasXML.xml $baked/UI_AtlasXML.xml $baked/Background2_AtlasXML.xml"
  [bitmap_font_fuzz]="$baked/FontXml.xml"
  [particle_description_fuzz]="$baked/CollisionEffectConfig.xml"
  [level_tables_fuzz]="$source_dir/content/levels.json"
  [script_fuzz]="$here/seeds/script"
  [settings_fuzz]="$here/seeds/settings"
)

pids=()
names=()
for name in "${!seeds[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings"
  mkdir -p "$corpus" "$findings"
  for seed in ${seeds[$name]}; do
    if [[ -d "$seed" ]]; then cp -n "$seed"/* "$corpus"/; else cp -n "$seed" "$corpus"/; fi
  done
  # shellcheck disable=SC2086
  "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" ${FUZZ_FLAGS:-} "$corpus" >"$build/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FAILED; status=1; fi
  execs=$(grep -h 'stat::number_of_executed_units' "$build/$name.log" | awk '{s+=$2} END {print s+0}')
  files=$(find "$build/corpus/$name" -type f | wc -l)
  echo "$name: $result, $execs runs, corpus $files files (log: $build/$name.log)"
  if [[ $result == FAILED ]]; then tail -n 40 "$build/$name.log"; fi
done
exit $status
