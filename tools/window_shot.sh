#!/usr/bin/env bash
# Runs the game in a real window on a virtual X display and grabs the screen after a few
# seconds of wall time (what a player would see, window manager aside).
#   tools/window_shot.sh OUT.png [WAIT_SECONDS] [more sectordrift flags...]
set -euo pipefail
OUT="${1:?usage: tools/window_shot.sh OUT.png [WAIT_SECONDS] [flags...]}"
WAIT="${2:-3}"
shift $(( $# >= 2 ? 2 : 1 ))
BUILD="${SD_BUILD_DIR:-build}"
GAME="$(realpath "$BUILD/app/game/sectordrift")"
RUN_FOR="$(awk "BEGIN{print $WAIT + 2}")"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$1" --seconds "$2" "${@:5}" & pid=$!
  sleep "$3"
  import -window root "$4"
  wait "$pid"' _ "$GAME" "$RUN_FOR" "$WAIT" "$OUT" "$@"
echo "$OUT"
