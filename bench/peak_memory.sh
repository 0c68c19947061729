#!/usr/bin/env bash
# Peak resident memory over a long run: headless (the busy sector's scripted pilot, the game's
# own load) and in a window under Xvfb (the game scene as it plays itself), with what an empty
# window with the same renderer costs by itself (the graphics driver's share; under Xvfb that is
# Mesa's llvmpipe and the LLVM it compiles with) and where the game's window memory is at the
# end (its own allocations, mapped code, texture pixels, renderer textures, sound samples).
#   bench/peak_memory.sh [build dir] [minutes]
set -euo pipefail
BUILD="${1:-build}"
MINUTES="${2:-20}"
SECS=$((MINUTES * 60))
SDL_AUDIODRIVER=dummy "$BUILD/bench/bench_sector_bench" --enemies 15 --runs 1 --seconds "$SECS" \
  2>/dev/null | sed -n "s/^peak memory/headless, $MINUTES min: peak memory/p"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/bench/bench_window_baseline" \
  --seconds 30 2>/dev/null | sed -n "s/^peak memory/empty window 1280x720 (the driver alone): peak memory/p"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/app/game/sectordrift" \
  --window 1280x720 --scene SampleScene --seconds "$SECS" --seed 7 --data-dir "$DATA" --stats \
  2>/dev/null | sed -n -e "s/^stats: peak memory/window 1280x720, $MINUTES min: peak memory/p" \
  -e "s/^stats: resident/  resident/p" -e "s/^stats: pictures/  pictures/p"
