#!/usr/bin/env bash
# Frames drawn per second by the real game in a window on a virtual X display, pinned to two
# cores: the game scene at 1280x720 and 2340x1080 (a wide phone), with the GPU-less renderer
# SDL picks under Xvfb and with --software. Each case runs a few times; prints the median and
# the spread. The game caps itself at its target rate (60), so 60 means "held".
#   bench/window_fps.sh [build dir] [runs] [seconds]
set -euo pipefail
BUILD="${1:-build}"
RUNS="${2:-3}"
SECONDS_PER_RUN="${3:-15}"
GAME="$(realpath "$BUILD/app/game/sectordrift")"
CORES="${SD_BENCH_CORES:-0,1}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
# One start first, so the runs below read the rasterised art from the cache.
SDL_AUDIODRIVER=dummy "$GAME" --headless --frames 1 --scene SampleScene --data-dir "$DATA" \
  >/dev/null 2>&1 || true
median() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
  printf "%.1f [%.1f .. %.1f]", m, v[1], v[NR]}'; }
for size in 1280x720 2340x1080; do
  for mode in "" "--software"; do
    vals=()
    for ((i = 0; i < RUNS; i++)); do
      out=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" \
        taskset -c "$CORES" "$GAME" --window "$size" --no-vsync --scene SampleScene \
        --seconds "$SECONDS_PER_RUN" --seed 7 --data-dir "$DATA" --stats $mode 2>/dev/null |
        sed -n 's/.*drawn per second \([0-9.]*\).*/\1/p')
      vals+=("${out:-0}")
    done
    printf '%-10s %-11s drawn per second: %s\n' "$size" "${mode:-default}" \
      "$(printf '%s\n' "${vals[@]}" | median)"
  done
done
