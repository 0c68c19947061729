#!/usr/bin/env bash
# Builds the browser version of the game: the libraries first (tools/web/build_deps.sh, only
# what is not built yet: the first time takes about half an hour, SDL2's configure most of it),
# then the game with Emscripten into OUT/site: index.html, sectordrift.js, .wasm and .data
# (the content and the CJK font). Serve OUT/site with tools/web/serve.sh.
#
#   tools/web/build.sh [--out DIR] [--jobs N] [--debug]
#
# Needs Debian's emscripten package (and deb-src lines for the libraries' sources: see
# build_deps.sh --enable-deb-src). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD

OUT=build-web JOBS=2 TYPE=Release
while [[ $# -gt 0 ]]; do
  case "$1" in
    --out) OUT=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --debug) TYPE=Debug; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "build: unknown flag $1" >&2; exit 2 ;;
  esac
done
OUT=$(realpath -m "$OUT")
export NODE_PATH=/usr/share/nodejs

tools/web/build_deps.sh --out "$OUT" --jobs "$JOBS"

echo "build: the game ($TYPE)"
emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" \
  -DSD_WEB_DEPS="$OUT/deps" -DSD_WERROR=ON -DSD_BUILD_TESTS=OFF -DSD_BUILD_BENCH=OFF \
  >"$OUT/logs/game-configure.log" 2>&1 || { tail -30 "$OUT/logs/game-configure.log" >&2; exit 1; }
cmake --build "$OUT/game" -j "$JOBS" --target sectordrift >"$OUT/logs/game-build.log" 2>&1 ||
  { grep -m20 -B2 -A6 "error" "$OUT/logs/game-build.log" >&2; exit 1; }

SITE="$OUT/site"
mkdir -p "$SITE"
cp "$OUT/game/app/game/sectordrift.js" "$OUT/game/app/game/sectordrift.wasm" \
   "$OUT/game/app/game/sectordrift.data" "$SITE/"
cp tools/web/index.html "$SITE/index.html"
# Pre-compressed copies for servers that send them, and the size a player downloads.
total=0
for f in sectordrift.js sectordrift.wasm sectordrift.data index.html; do
  gzip -9 -k -f "$SITE/$f"
  total=$((total + $(stat -c %s "$SITE/$f.gz")))
done
echo "build: done: $SITE"
ls -l "$SITE" | awk 'NR > 1 {printf "  %-24s %10d bytes\n", $9, $5}'
echo "build: transferred compressed: $((total / 1024)) KiB"
