#!/usr/bin/env bash
# The replay check across processes: the pilot bot's session from an empty data folder (the
# tutorial, home, runs) recorded headless for M simulated minutes with a hash every second,
# recorded again by a second process with the same seed (both files must agree line for line:
# the same input log and the same hash at every second), and played back from the first file
# by a third process, headless (every second's hash is compared, and the final one).
# With --window it also records W seconds in a real window on a virtual X display (xvfb-run;
# the window runs in real time) and plays that back headless to the same final hash.
#
#   tools/replay_check.sh [--minutes M] [--seed S] [--window W] [--build DIR]
#
# Defaults: 10 minutes, seed 7031, no window, build/. The CI versions are ReplayTest (ten
# minutes twice in one process) and tests/e2e/ReplayFileTest (a minute across processes).
set -euo pipefail
MINUTES=10 SEED=7031 WINDOW=0 BUILD=build
while [[ $# -gt 0 ]]; do
  case "$1" in
    --minutes) MINUTES=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --window) WINDOW=$2; shift 2 ;;
    --build) BUILD=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "replay_check: unknown argument $1" >&2; exit 2 ;;
  esac
done
GAME="$(realpath "$BUILD/app/game/sectordrift")"
[[ -x "$GAME" ]] || { echo "replay_check: build $GAME first" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy SD_BOARD_URL=http://127.0.0.1:9  # offline: nothing listens on port 9
fail=0

record() {  # record NAME [flags...]: a bot session from an empty data folder into NAME.replay
  local name=$1; shift
  mkdir -p "$WORK/$name"
  "$GAME" --bot --seed "$SEED" --data-dir "$WORK/$name" --record "$WORK/$name.replay" \
    --summary "$WORK/$name.json" "$@" >"$WORK/$name.log" 2>&1 ||
    { echo "replay_check: recording $name failed, see its log:"; tail -5 "$WORK/$name.log"; exit 1; }
}
replay() {  # replay NAME: plays NAME.replay headless; prints the player's verdict
  if "$GAME" --headless --replay "$WORK/$1.replay" >"$WORK/$1.replayed" 2>&1; then
    grep -h "sectordrift:" "$WORK/$1.replayed"
  else
    fail=1
    echo "replay_check: the replay of $1 FAILED:"; grep -h "sectordrift:" "$WORK/$1.replayed" || tail -5 "$WORK/$1.replayed"
  fi
}
hashes() { grep -c '"hash"' "$WORK/$1.replay"; }
summary() { python3 -c "import json,sys; s=json.load(open(sys.argv[1])); r=s['runs']; print(f\"{s['frames']} frames, runs (sectors): {' '.join(('T' if x.get('tutorial') else '')+str(x['sectorsReached']) for x in r)}, kills {s['kills']}, final hash {s['finalHash']}\")" "$WORK/$1.json"; }

SECONDS_RUN=$((MINUTES * 60))
echo "recording $MINUTES simulated minutes headless, twice, seed $SEED"
record first --headless --seconds "$SECONDS_RUN"
record second --headless --seconds "$SECONDS_RUN"
echo "  first:  $(summary first), $(hashes first) hashes"
echo "  second: $(summary second), $(hashes second) hashes"
# The header carries the recording's wall-clock start: compare everything after it.
if cmp -s <(tail -n +2 "$WORK/first.replay") <(tail -n +2 "$WORK/second.replay"); then
  echo "  the two processes agree: the same input and the same hash at every second"
else
  fail=1
  echo "  the two processes DIFFER:"
  diff <(tail -n +2 "$WORK/first.replay") <(tail -n +2 "$WORK/second.replay") | head -4
fi
echo "playing the first back headless in a third process"
replay first

if [[ "$WINDOW" != 0 ]]; then
  echo "recording $WINDOW s in a window (xvfb-run, real time)"
  mkdir -p "$WORK/window"
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --bot --seed "$SEED" --data-dir "$WORK/window" \
    --record "$WORK/window.replay" --summary "$WORK/window.json" --seconds "$WINDOW" \
    >"$WORK/window.log" 2>&1 || { echo "replay_check: the window recording failed:"; tail -5 "$WORK/window.log"; exit 1; }
  echo "  window: $(summary window), $(hashes window) hashes"
  replay window
fi
exit $fail
