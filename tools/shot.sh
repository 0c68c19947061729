#!/usr/bin/env bash
# Headless screenshot of the game (or any scene) at a simulated time, no display needed.
# A --scene sample... runs the engine samples' executable (sectordrift-samples) instead.
#   tools/shot.sh OUT.png [SECONDS] [more sectordrift flags...]
#   tools/shot.sh /tmp/glitch.png 1.5 --scene sample-glitch
set -euo pipefail
OUT="${1:?usage: tools/shot.sh OUT.png [SECONDS] [flags...]}"
AT="${2:-2}"
shift $(( $# >= 2 ? 2 : 1 ))
BUILD="${SD_BUILD_DIR:-build}"
EXE="$BUILD/app/game/sectordrift"
prev=""
for a in "$@"; do
  [[ "$prev" == "--scene" && "$a" == sample* ]] && EXE="$BUILD/app/samples/sectordrift-samples"
  prev="$a"
done
exec "$EXE" --headless --seconds "$(awk "BEGIN{print $AT + 0.1}")" \
  --screenshot "$OUT" --at "$AT" "$@"
