#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds, starting from its
# corpus and regression fixtures in fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [build-dir] [seconds-per-target]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-fuzz}"
seconds="${2:-20}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKER_FUZZ=ON >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}"
shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then echo "no fuzz targets yet"; exit 0; fi
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$here/fuzz/corpus/$name"
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=0)
  if [ -d "$corpus" ]; then
    "$target" "${args[@]}" "$work" "$corpus" >"$build/$name.log" 2>&1 || { tail -50 "$build/$name.log"; exit 1; }
  else
    "$target" "${args[@]}" "$work" >"$build/$name.log" 2>&1 || { tail -50 "$build/$name.log"; exit 1; }
  fi
  echo "fuzz $name: ok"
done
