#!/usr/bin/env bash
# How far the pilot bot gets: one headless launch per seed from an empty data folder, as a new
# player starts: the home screen, the tutorial (the bot plays it), home, and then runs one
# after another, started from the home screen; the session summary is read back. Prints per
# seed whether the tutorial was finished and the sector its first run reached, then how many
# first runs were still alive at each sector.
#
#   tools/bot_survival.sh [--seeds N] [--first K] [--minutes M] [--jobs J] [--build DIR]
#
# Defaults: 10 seeds from 1, 8 simulated minutes each, 2 at a time, build/.
# The CI test (BotSurvivalTest) flies the same path to sector 5 for a bounded time.
set -euo pipefail
SEEDS=10 FIRST=1 MINUTES=8 JOBS=2 BUILD=build
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seeds) SEEDS=$2; shift 2 ;;
    --first) FIRST=$2; shift 2 ;;
    --minutes) MINUTES=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --build) BUILD=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "bot_survival: unknown argument $1" >&2; exit 2 ;;
  esac
done
GAME="$BUILD/app/game/sectordrift"
[[ -x "$GAME" ]] || { echo "bot_survival: build $GAME first" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run_seed() {
  local seed=$1 dir="$WORK/$1"
  mkdir -p "$dir/data"
  # Offline: the bot's name and scores go nowhere (nothing listens on port 9).
  SDL_AUDIODRIVER=dummy SD_BOARD_URL=http://127.0.0.1:9 "$GAME" --headless --bot --seed "$seed" \
    --seconds $((MINUTES * 60)) --data-dir "$dir/data" --summary "$dir/summary.json" \
    >"$dir/log.txt" 2>&1 || { echo "bot_survival: seed $seed failed, see $dir/log.txt" >&2; }
}
export -f run_seed
export WORK GAME MINUTES
seq "$FIRST" $((FIRST + SEEDS - 1)) | xargs -P "$JOBS" -I{} bash -c 'run_seed {}'

python3 - "$WORK" "$FIRST" "$SEEDS" <<'PY'
import json, sys, os
work, first, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
reached = []
firsts = []
print("seed  tutorial  sector  kills  coins  died   buffs  later runs (sectors)")
for seed in range(first, first + n):
    path = os.path.join(work, str(seed), "summary.json")
    if not os.path.exists(path):
        print(f"{seed:4}  (no summary)")
        continue
    s = json.load(open(path))
    runs = s["runs"]
    tut = bool(runs) and runs[0].get("tutorial", False)
    after = runs[1:] if tut else runs
    # The tutorial counts as finished once a run came after it.
    done = "done" if tut and after else ("stuck" if tut else "skipped")
    run = after[0] if after else {"sectorsReached": 0, "died": False, "kills": 0, "coins": 0, "buffs": []}
    reached.append((run["sectorsReached"], run["died"]))
    if after:
        firsts.append((seed, run))
    later = " ".join(str(r["sectorsReached"]) for r in after[1:])
    print(f"{seed:4}  {done:8}  {run['sectorsReached']:6}  {run['kills']:5}  {run['coins']:5}  {str(run['died']).lower():5}  {len(run['buffs']):5}  {later}")
top = max([r for r, _ in reached] + [1])
print("alive at the start of each sector (of %d runs):" % len(reached))
print("  " + "  ".join(f"s{k}:{sum(1 for r, _ in reached if r >= k)}" for k in range(1, top + 1)))
print("died in sector: " + ", ".join(str(r) for r, d in reached if d))
# How each first run that went down went down: the sector, what dealt the last hit, the hits
# taken in that sector by source, and the buffs it had.
deaths = [(seed, run) for seed, run in firsts if run.get("died")]
if deaths:
    print("deaths (first runs): seed  sector  s-in-sector  maxHP  last hit        hits in that sector; buffs")
    for seed, run in deaths:
        d = run.get("death", {})
        hits = ", ".join(f"{k} {v}" for k, v in sorted(d.get("sectorHits", {}).items(), key=lambda kv: -kv[1]))
        print(f"  {seed:4}  {d.get('sector', run['sectorsReached']):6}  {d.get('secondsIntoSector', 0):11.1f}  "
              f"{d.get('maxHP', 0):5.0f}  {d.get('by', '?'):14}  {hits}; {' '.join(b.strip() for b in run['buffs'])}")
total = {}
for _, run in firsts:
    for k, v in run.get("hits", {}).items():
        total[k] = total.get(k, 0) + v
if total:
    print("hits taken by the first runs, by source: " +
          ", ".join(f"{k} {v}" for k, v in sorted(total.items(), key=lambda kv: -kv[1])))
PY
