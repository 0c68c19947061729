#!/usr/bin/env bash
# Peak resident memory over a long run: headless (the busy sector's scripted pilot, the game's
# own load) and in a window under Xvfb (the game scene as it plays itself).
#   bench/peak_memory.sh [build dir] [minutes]
set -euo pipefail
BUILD="${1:-build}"
MINUTES="${2:-20}"
SECS=$((MINUTES * 60))
SDL_AUDIODRIVER=dummy "$BUILD/bench/bench_sector_bench" --enemies 15 --runs 1 --seconds "$SECS" \
  2>/dev/null | sed -n "s/^peak memory/headless, $MINUTES min: peak memory/p"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/app/game/sectordrift" \
  --window 1280x720 --scene SampleScene --seconds "$SECS" --seed 7 --data-dir "$DATA" --stats \
  2>/dev/null | sed -n "s/^stats: peak memory/window 1280x720, $MINUTES min: peak memory/p"
