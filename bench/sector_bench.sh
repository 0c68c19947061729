#!/usr/bin/env bash
# The busy-sector figures at 15 (the game's own load), 60 and 240 enemies per wave, pinned to
# one core: average, 99th percentile and worst frame, split by phase, as medians of a few
# runs with their spread. Wall-clock figures on a shared machine are noisy (a worst frame of
# about 4 ms is often another process taking the core for one scheduler tick); compare builds
# with bench/callgrind_frame.sh when the machine is busy.
#   bench/sector_bench.sh [build dir] [runs] [seconds]
set -euo pipefail
BUILD="${1:-build}"
RUNS="${2:-3}"
SECS="${3:-120}"
BIN="$BUILD/bench/bench_sector_bench"
[[ -x "$BIN" ]] || { echo "build $BIN first (ninja -C $BUILD bench_sector_bench)"; exit 1; }
CORE="${SD_BENCH_CORE:-0}"
for n in 15 60 240; do
  SDL_AUDIODRIVER=dummy taskset -c "$CORE" "$BIN" --enemies "$n" --runs "$RUNS" --seconds "$SECS" \
    2>/dev/null
  echo
done
