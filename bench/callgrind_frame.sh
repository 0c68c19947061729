#!/usr/bin/env bash
# Instructions per frame of the busy sector (the scripted pilot in the real game scene, a
# fixed seed) counted by callgrind: unlike wall-clock figures it does not move with the load
# of a shared machine, so two builds can be compared run against run.
#   bench/callgrind_frame.sh [build dir] [enemies] [seconds]
set -euo pipefail
BUILD="${1:-build}"
ENEMIES="${2:-60}"
SECS="${3:-5}"
BIN="$BUILD/bench/bench_sector_bench"
[[ -x "$BIN" ]] || { echo "build $BIN first (ninja -C $BUILD bench_sector_bench)"; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed (tools/setup.sh --bench)"; exit 1; }
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$OUT/cg.out" \
  --toggle-collect='bench::measuredFrames*' \
  "$BIN" --enemies "$ENEMIES" --seconds "$SECS" --runs 1 --data-dir "$OUT/data" \
  >"$OUT/bench.txt" 2>"$OUT/valgrind.txt"
FRAMES=$(awk "BEGIN{print int($SECS * 60)}")
IR=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$OUT/cg.out")
[[ -n "$IR" ]] || IR=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$OUT/cg.out")
awk -v ir="$IR" -v f="$FRAMES" -v n="$ENEMIES" 'BEGIN {
  printf "busy sector, %d enemies, %d frames: %.0f instructions per frame (%.2f M)\n", n, f, ir / f, ir / f / 1e6 }'
