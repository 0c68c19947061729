#!/usr/bin/env bash
# Frames per second of 500 rotating sprites at 1280x720: null, software surface, and an SDL
# window under Xvfb (OpenGL through Mesa, and SDL's software renderer), then the offscreen
# video driver. Usage: bench/render_sprites.sh [build dir]
set -euo pipefail
BUILD="${1:-build}"
BIN="$BUILD/bench/bench_RenderSprites"
[[ -x "$BIN" ]] || { echo "build $BIN first (ninja -C $BUILD bench_RenderSprites)"; exit 1; }
echo "== Xvfb window"
xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --benchmark_counters_tabular=true
echo "== SDL_VIDEODRIVER=offscreen"
SDL_VIDEODRIVER=offscreen "$BIN" --benchmark_filter='Window' --benchmark_counters_tabular=true
