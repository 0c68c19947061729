#!/usr/bin/env bash
# How far the pilot bot gets: one headless run per seed from a pilot who has finished the
# tutorial and has nothing else (10 hit points, no modules), with the session summary read back.
# Prints the sector reached per seed, then how many runs were still alive at each sector.
#
#   tools/bot_survival.sh [--seeds N] [--first K] [--minutes M] [--jobs J] [--build DIR]
#
# Defaults: 10 seeds from 1, 8 simulated minutes each, 2 at a time, build/.
# The CI test (BotSurvivalTest) flies the same runs for a smaller number of minutes.
set -euo pipefail
SEEDS=10 FIRST=1 MINUTES=8 JOBS=2 BUILD=build
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seeds) SEEDS=$2; shift 2 ;;
    --first) FIRST=$2; shift 2 ;;
    --minutes) MINUTES=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --build) BUILD=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "bot_survival: unknown argument $1" >&2; exit 2 ;;
  esac
done
GAME="$BUILD/app/game/sectordrift"
SAVE="$BUILD/app/save/sectordrift-save"
[[ -x "$GAME" && -x "$SAVE" ]] || { echo "bot_survival: build $GAME and $SAVE first" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run_seed() {
  local seed=$1 dir="$WORK/$1"
  mkdir -p "$dir/data"
  echo '{"normalSkin":true,"isEndHelp":true,"oneEndHelp":true}' |
    "$SAVE" encode "$dir/data/SaveData_GameData.dat" >/dev/null
  SDL_AUDIODRIVER=dummy "$GAME" --headless --scene SampleScene --bot --seed "$seed" \
    --seconds $((MINUTES * 60)) --data-dir "$dir/data" --summary "$dir/summary.json" \
    >"$dir/log.txt" 2>&1 || { echo "bot_survival: seed $seed failed, see $dir/log.txt" >&2; }
}
export -f run_seed
export WORK GAME SAVE MINUTES
seq "$FIRST" $((FIRST + SEEDS - 1)) | xargs -P "$JOBS" -I{} bash -c 'run_seed {}'

python3 - "$WORK" "$FIRST" "$SEEDS" <<'PY'
import json, sys, os
work, first, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
reached = []
print("seed  sector  kills  coins  died  buffs")
for seed in range(first, first + n):
    path = os.path.join(work, str(seed), "summary.json")
    if not os.path.exists(path):
        print(f"{seed:4}  (no summary)")
        continue
    s = json.load(open(path))
    run = s["runs"][0] if s["runs"] else {"sectorsReached": 0, "died": False}
    reached.append((run["sectorsReached"], run["died"]))
    print(f"{seed:4}  {run['sectorsReached']:6}  {s['kills']:5}  {s['coins']:5}  {str(run['died']).lower():5} {len(s['buffs'])}")
top = max([r for r, _ in reached] + [1])
print("alive at the start of each sector (of %d runs):" % len(reached))
print("  " + "  ".join(f"s{k}:{sum(1 for r, _ in reached if r >= k)}" for k in range(1, top + 1)))
print("died in sector: " + ", ".join(str(r) for r, d in reached if d))
PY
