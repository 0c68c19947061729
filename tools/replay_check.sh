#!/usr/bin/env bash
# The replay check across processes: the pilot bot's session from an empty data folder (the
# tutorial, home, runs) recorded headless for M simulated minutes with a hash every second,
# recorded again by a second process with the same seed (both files must agree line for line:
# the same input log and the same hash at every second), and played back from the first file
# by a third process, headless (every second's hash is compared, and the final one).
# Headless runs get every leaderboard answer a fixed number of frames after its request, so
# the two agree however fast each process or the board runs. Offline by default (nothing
# listens on port 9); with --board each recording has a fresh sectordrift-board of its own on a
# loopback port, and the comparison sets aside the one part that differs by design: the upload
# token each board issues with the name registration.
# With --window it also records W seconds in a real window on a virtual X display (xvfb-run;
# the window runs in real time) and plays that back headless to the same final hash.
#
#   tools/replay_check.sh [--minutes M] [--seed S] [--board] [--window W] [--build DIR]
#
# Defaults: 10 minutes, seed 7031, offline, no window, build/. The CI versions are ReplayTest
# (ten minutes twice in one process), tests/e2e/ReplayFileTest (a minute across processes) and
# tests/e2e/ReplayHttpTest (90 s across processes, with a board and without).
set -euo pipefail
MINUTES=10 SEED=7031 WINDOW=0 BUILD=build BOARD=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --minutes) MINUTES=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --window) WINDOW=$2; shift 2 ;;
    --board) BOARD=1; shift ;;
    --build) BUILD=$2; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) echo "replay_check: unknown argument $1" >&2; exit 2 ;;
  esac
done
GAME="$(realpath "$BUILD/app/game/sectordrift")"
[[ -x "$GAME" ]] || { echo "replay_check: build $GAME first" >&2; exit 2; }
BOARD_EXE="$(realpath "$BUILD/app/board/sectordrift-board")"
[[ "$BOARD" == 0 || -x "$BOARD_EXE" ]] || { echo "replay_check: build $BOARD_EXE first" >&2; exit 2; }
WORK=$(mktemp -d)
BOARD_PID=
stop_board() {
  if [[ -n "$BOARD_PID" ]]; then kill "$BOARD_PID" 2>/dev/null || true; wait "$BOARD_PID" 2>/dev/null || true; fi
  BOARD_PID=
}
trap 'stop_board; rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy SD_BOARD_URL=http://127.0.0.1:9  # offline: nothing listens on port 9
fail=0

start_board() {  # start_board NAME: a fresh board on a free loopback port for NAME's recording
  mkdir -p "$WORK/$1.board"
  "$BOARD_EXE" --port 0 --port-file "$WORK/$1.board/port" --db "$WORK/$1.board/board.db" \
    --write-rate 0 --read-rate 0 --access-log off >"$WORK/$1.board/log" 2>&1 &
  BOARD_PID=$!
  for _ in $(seq 300); do
    [[ -s "$WORK/$1.board/port" ]] && break
    kill -0 "$BOARD_PID" 2>/dev/null || { echo "replay_check: the board did not start:"; tail -5 "$WORK/$1.board/log"; exit 1; }
    sleep 0.1
  done
  [[ -s "$WORK/$1.board/port" ]] || { echo "replay_check: the board did not start within 30 s"; exit 1; }
  local port; port=$(cat "$WORK/$1.board/port")
  for _ in $(seq 300); do  # until it answers
    python3 -c "import urllib.request,sys; urllib.request.urlopen(sys.argv[1], timeout=2)" \
      "http://127.0.0.1:$port/healthz" 2>/dev/null && break
    sleep 0.1
  done
  export SD_BOARD_URL="http://127.0.0.1:$port"
}

record() {  # record NAME [flags...]: a bot session from an empty data folder into NAME.replay
  local name=$1; shift
  mkdir -p "$WORK/$name"
  [[ "$BOARD" == 0 ]] || start_board "$name"
  "$GAME" --bot --seed "$SEED" --data-dir "$WORK/$name" --record "$WORK/$name.replay" \
    --summary "$WORK/$name.json" "$@" >"$WORK/$name.log" 2>&1 ||
    { echo "replay_check: recording $name failed, see its log:"; tail -5 "$WORK/$name.log"; exit 1; }
  [[ "$BOARD" == 0 ]] || stop_board
}
# comparable NAME: the recording after its header (which holds the wall-clock start); with a
# board, each registration answer's body (the board's own token, enciphered) is set aside.
comparable() {
  python3 - "$WORK/$1.replay" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    lines = f.read().splitlines()[1:]
for l in lines:
    if '"http"' in l:
        a = json.loads(l)
        if a.get("path") == "/morvu/setname" and a.get("ok"):
            a["body"] = "(the board's token)"
            l = json.dumps(a, ensure_ascii=False, separators=(",", ":"))
    print(l)
PY
}
answers() { grep -c '"http"' "$WORK/$1.replay" || true; }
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
echo "recording $MINUTES simulated minutes headless, twice, seed $SEED, $([[ "$BOARD" == 0 ]] && echo "offline" || echo "each with a fresh board")"
record first --headless --seconds "$SECONDS_RUN"
record second --headless --seconds "$SECONDS_RUN"
echo "  first:  $(summary first), $(hashes first) hashes, $(answers first) HTTP answers"
echo "  second: $(summary second), $(hashes second) hashes, $(answers second) HTTP answers"
comparable first >"$WORK/first.cmp"
comparable second >"$WORK/second.cmp"
if cmp -s "$WORK/first.cmp" "$WORK/second.cmp"; then
  echo "  the two processes agree: the same input, answers and hash at every second"
else
  fail=1
  echo "  the two processes DIFFER:"
  diff "$WORK/first.cmp" "$WORK/second.cmp" | head -4 | cut -c1-300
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
