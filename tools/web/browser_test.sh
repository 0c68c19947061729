#!/usr/bin/env bash
# Drives the browser build in headless Chromium (Debian's chromium package, through npm's
# playwright-core: no browser download). Run tools/web/build.sh first. Not part of CI: the
# web libraries take half an hour to build.
#
#   tools/web/browser_test.sh [--out DIR] [--sizes 2340x1080,1600x720]
#
# Screenshots go to OUT/shots; the figures (download size, start time, frame rates) and the
# closing "N passed, N failed" line are printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=build-web SIZES=2340x1080,1600x720
while [[ $# -gt 0 ]]; do
  case "$1" in
    --out) OUT=$2; shift 2 ;;
    --sizes) SIZES=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "browser_test: unknown flag $1" >&2; exit 2 ;;
  esac
done
command -v chromium >/dev/null || {
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null
}
if [[ ! -d tools/web/node_modules/playwright-core ]]; then
  (cd tools/web && npm install --no-audit --no-fund --silent)
fi
BOARD=${SD_BOARD_EXE:-build/app/board/sectordrift-board}
[[ -x "$BOARD" ]] || { echo "browser_test: no leaderboard server at $BOARD (build the desktop tree, or set SD_BOARD_EXE)" >&2; exit 1; }
exec node tools/web/browser_test.mjs --site "$OUT/site" --shots "$OUT/shots" --sizes "$SIZES" --board "$BOARD"
