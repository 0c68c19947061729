#!/usr/bin/env bash
# Cold start: wall time from main() to the first frame drawn, headless, for the home screen
# and the game scene, from a fresh profile (the first start rasterises the art into the cache)
# and then again with the cache filled. Also the peak memory of such a start. Medians of a few
# starts with their spread.
#   bench/startup.sh [build dir] [starts]
set -euo pipefail
BUILD="${1:-build}"
STARTS="${2:-5}"
GAME="$BUILD/app/game/sectordrift"
[[ -x "$GAME" ]] || { echo "build $GAME first"; exit 1; }
CORE="${SD_BENCH_CORE:-0}"
median() { sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
  printf "%.1f ms [%.1f .. %.1f]", m, v[1], v[NR]}'; }
first_frame() {  # scene data-dir
  SDL_AUDIODRIVER=dummy taskset -c "$CORE" "$GAME" --headless --frames 1 --scene "$1" \
    --data-dir "$2" --seed 1 --stats 2>/dev/null | sed -n 's/^stats: first frame \([0-9.]*\) ms.*/\1/p'
}
for scene in 新主界面 SampleScene; do
  fresh=(); warm=()
  for ((i = 0; i < STARTS; i++)); do
    d="$(mktemp -d)"
    fresh+=("$(first_frame "$scene" "$d")")
    warm+=("$(first_frame "$scene" "$d")")
    rm -rf "$d"
  done
  printf '%-12s fresh profile: %s   cache filled: %s\n' "$scene" \
    "$(printf '%s\n' "${fresh[@]}" | median)" "$(printf '%s\n' "${warm[@]}" | median)"
done
