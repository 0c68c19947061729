#!/usr/bin/env bash
# Leaderboard server benchmark. Loads 1,000,000 names through the real routes (register,
# then upload a score), then measures with wrk, in the same run and with the same load:
# nginx serving a static file as large as the top-50 answer, ranklist?limit=50, getscore,
# getRankingByName and durable updateScoreByName. Prints medians over the runs, ratios to
# nginx and the memory the server holds per name.
#   bench/board_bench.sh [--names N] [--runs R] [--duration S] [--connections C]
#                        [--update-connections U] [--wrk-threads T] [--sqlite-sync normal]
#                        [--redis [--processes 2] [--appendfsync everysec] [--import]
#                         [--redis-io-threads N]] [--pin] [--keep DIR]
# Durable uploads are measured with U connections (default 512): each upload waits for its
# commit, and one commit (one fsync) covers every upload in flight, so the rate grows with
# the clients in flight until the server's CPU is the limit. --sqlite-sync normal and
# --appendfsync everysec measure the settings that are durable against a killed server but
# not against a power cut.
# With --processes 2, two servers share the Redis: names are registered through one and
# uploaded through the other, and each route is measured through both at once (two wrk
# with half the connections each; req/s summed, p50/p99 the larger of the two).
# --import sets up a Redis board straight in Redis (bench_board_redis_import, seconds for a
# million names) instead of through the routes; --redis-io-threads gives redis-server
# threads for its sockets (with --pin, Redis then has the last N cores).
# --pin puts each process on cores of its own (taskset): Redis on the last core, each server
# on the four before it, nginx on the same cores as the servers and Redis together (one
# worker per core), wrk and the loader on the first cores.
# --keep DIR (SQLite) keeps the loaded board (its file and the sample) in DIR after loading
# it, and a later run with the same --names and --keep starts from that copy instead.
# Installs wrk and nginx through tools/setup.sh --bench. Not part of CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

NAMES=1000000 RUNS=3 DURATION=5 CONNECTIONS=64 UPDATE_CONNECTIONS=512 WRK_THREADS=4
BACKEND=sqlite PROCESSES=1 SQLITE_SYNC=full APPENDFSYNC=always PIN=0 LOAD=routes
REDIS_IO_THREADS=1 KEEP=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --names) NAMES=$2; shift 2 ;;
    --runs) RUNS=$2; shift 2 ;;
    --duration) DURATION=$2; shift 2 ;;
    --connections) CONNECTIONS=$2; shift 2 ;;
    --update-connections) UPDATE_CONNECTIONS=$2; shift 2 ;;
    --sqlite-sync) SQLITE_SYNC=$2; shift 2 ;;
    --appendfsync) APPENDFSYNC=$2; shift 2 ;;
    --wrk-threads) WRK_THREADS=$2; shift 2 ;;
    --redis) BACKEND=redis; shift ;;
    --processes) PROCESSES=$2; shift 2 ;;
    --pin) PIN=1; shift ;;
    --import) LOAD=import; shift ;;
    --redis-io-threads) REDIS_IO_THREADS=$2; shift 2 ;;
    --keep) KEEP=$2; shift 2 ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) echo "board_bench: unknown flag $1" >&2; exit 2 ;;
  esac
done
[[ "$PROCESSES" == 1 || ( "$PROCESSES" == 2 && "$BACKEND" == redis ) ]] ||
  { echo "board_bench: --processes 2 needs --redis" >&2; exit 2; }
[[ "$LOAD" == routes || "$BACKEND" == redis ]] || { echo "board_bench: --import needs --redis" >&2; exit 2; }
[[ -z "$KEEP" || "$BACKEND" == sqlite ]] || { echo "board_bench: --keep is for SQLite" >&2; exit 2; }

bash tools/setup.sh --bench

# Cores for --pin (see above); without it every process may run anywhere.
LAST=$(( $(nproc) - 1 )) R=$REDIS_IO_THREADS
REDIS_CPUS="$((LAST - R + 1))-$LAST"
BOARD_CPUS="$((LAST - R - 3))-$((LAST - R))" BOARD2_CPUS="$((LAST - R - 7))-$((LAST - R - 4))"
SERVER_FIRST=$(( PROCESSES == 2 ? LAST - R - 7 : LAST - R - 3 ))
[[ "$BACKEND" == redis ]] && SERVER_LAST=$LAST || SERVER_LAST=$(( LAST - 1 ))
NGINX_CPUS="$SERVER_FIRST-$SERVER_LAST" CLIENT_CPUS="0-$(( SERVER_FIRST - 1 ))"
NGINX_WORKERS=auto
[[ "$PIN" == 1 ]] && NGINX_WORKERS=$(( SERVER_LAST - SERVER_FIRST + 1 ))
pinned() {  # cpus command...: in a subshell (started with &) it becomes the command, so $! is its pid
  local cpus=$1; shift
  [[ "$PIN" == 1 ]] && set -- taskset -c "$cpus" "$@"
  if [[ "$BASHPID" != "$$" ]]; then exec "$@"; else "$@"; fi
}
BUILD="${SD_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j 4 --target sectordrift-board bench_board_load bench_board_redis_import >/dev/null

WORK=$(mktemp -d /tmp/sd-board-bench-XXXXXX)
chmod 755 "$WORK"  # nginx workers run as another user
BOARD_PID="" BOARD2_PID="" REDIS_PID="" NGINX_CONF=""
cleanup() {
  [[ -n "$BOARD_PID" ]] && kill "$BOARD_PID" 2>/dev/null && wait "$BOARD_PID" 2>/dev/null || true
  [[ -n "$BOARD2_PID" ]] && kill "$BOARD2_PID" 2>/dev/null && wait "$BOARD2_PID" 2>/dev/null || true
  [[ -n "$NGINX_CONF" ]] && nginx -e "$WORK/nginx-error.log" -c "$NGINX_CONF" -p "$WORK" -s stop 2>/dev/null || true
  [[ -n "$REDIS_PID" ]] && kill "$REDIS_PID" 2>/dev/null && wait "$REDIS_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
  local p
  for p in $(seq "$1" $(( $1 + 200 ))); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo "board_bench: no free port near $1" >&2; exit 1
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
wait_file() { for _ in $(seq 1 600); do [[ -s "$1" ]] && return 0; sleep 0.1; done; return 1; }

STORE=(--db "$WORK/board.db" --sqlite-sync "$SQLITE_SYNC")
if [[ "$BACKEND" == redis ]]; then
  RPORT=$(free_port 47700)
  mkdir -p "$WORK/redis"
  pinned "$REDIS_CPUS" redis-server --port "$RPORT" --bind 127.0.0.1 --dir "$WORK/redis" --appendonly yes \
    --appendfsync "$APPENDFSYNC" --save "" --io-threads "$REDIS_IO_THREADS" --io-threads-do-reads yes \
    --daemonize no >"$WORK/redis.log" 2>&1 &
  REDIS_PID=$!
  for _ in $(seq 1 100); do redis-cli -p "$RPORT" ping >/dev/null 2>&1 && break; sleep 0.05; done
  STORE=(--redis "redis://127.0.0.1:$RPORT")
fi

THREADS=$(( (CONNECTIONS > UPDATE_CONNECTIONS ? CONNECTIONS : UPDATE_CONNECTIONS) + 300 ))
start_board() {  # tag
  rm -f "$WORK/port$1"
  local cpus=$BOARD_CPUS
  [[ "$1" == 2 ]] && cpus=$BOARD2_CPUS
  pinned "$cpus" "$BUILD/app/board/sectordrift-board" "${STORE[@]}" --port 0 --port-file "$WORK/port$1" \
    --threads "$THREADS" --read-rate 0 --write-rate 0 --max-connections-per-address 0 \
    --access-log "$WORK/board-access$1.log" 2>"$WORK/board$1.err" &
}
KEPT=0
if [[ -n "$KEEP" && -s "$KEEP/board.db" && "$(cat "$KEEP/names" 2>/dev/null)" == "$NAMES" ]]; then
  cp "$KEEP/board.db" "$KEEP/sample.tsv" "$WORK/"
  KEPT=1
fi
start_first() {
  start_board ""
  BOARD_PID=$!
  wait_file "$WORK/port" || { cat "$WORK/board.err"; exit 1; }
  PORT=$(cat "$WORK/port")
  BASE="http://127.0.0.1:$PORT"
  BASES=("$BASE")
}
start_first
LOAD_PORTS=(--port "$PORT")
if [[ "$PROCESSES" == 2 ]]; then
  start_board 2
  BOARD2_PID=$!
  wait_file "$WORK/port2" || { cat "$WORK/board2.err"; exit 1; }
  BASES+=("http://127.0.0.1:$(cat "$WORK/port2")")
  LOAD_PORTS+=(--second-port "$(cat "$WORK/port2")")
fi
sleep 0.3
RSS_EMPTY=$(rss_kb "$BOARD_PID")

# Mean time of a 4 KiB synchronous write here: what every durable commit waits for.
fsync_probe() {
  local secs
  secs=$(dd if=/dev/zero of="$WORK/probe" bs=4k count=300 oflag=dsync 2>&1 | awk '/copied/ {print $(NF-3)}')
  rm -f "$WORK/probe"
  awk -v s="$secs" 'BEGIN {printf "synchronous 4 KiB write %.2f ms on average", s * 1000 / 300}'
}
if [[ "$BACKEND" == sqlite ]]; then DURABLE="sqlite synchronous=$SQLITE_SYNC"; else DURABLE="redis appendfsync $APPENDFSYNC, io-threads $REDIS_IO_THREADS"; fi
PINNING="not pinned"
# (Each part ends in "|| true": an assignment fails with its last substitution, and set -e
# would end the script there.)
[[ "$PIN" == 1 ]] && PINNING="pinned: server(s) $BOARD_CPUS$([[ $PROCESSES == 2 ]] && echo " and $BOARD2_CPUS" || true)$([[ $BACKEND == redis ]] && echo ", Redis $REDIS_CPUS" || true), nginx $NGINX_CPUS ($NGINX_WORKERS workers), clients $CLIENT_CPUS"
echo "Leaderboard benchmark ($BACKEND, $PROCESSES server process(es), $DURABLE): $NAMES names; wrk $WRK_THREADS threads, $CONNECTIONS connections ($UPDATE_CONNECTIONS for uploads), $RUNS rounds of ${DURATION} s; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $PINNING"
echo "disk before: $(fsync_probe)"
SAMPLE_EVERY=$(( NAMES >= 100000 ? NAMES / 100000 : 1 ))
if [[ "$KEPT" == 1 ]]; then
  echo "board kept in $KEEP: not loaded again"
elif [[ "$LOAD" == import ]]; then
  echo "loading straight into Redis (bench_board_redis_import)..."
  pinned "$CLIENT_CPUS" "$BUILD/bench/bench_board_redis_import" --redis "redis://127.0.0.1:$RPORT" \
    --names "$NAMES" --sample-every "$SAMPLE_EVERY" --sample "$WORK/sample.tsv"
else
  echo "loading through HTTP (register + score upload per name, 256 connections)..."
  pinned "$CLIENT_CPUS" "$BUILD/bench/bench_board_load" "${LOAD_PORTS[@]}" --names "$NAMES" --connections 256 \
    --sample-every "$SAMPLE_EVERY" --sample "$WORK/sample.tsv" 2>/dev/null
fi
sleep 1
RSS_FULL=$(rss_kb "$BOARD_PID")
if [[ -n "$KEEP" && "$KEPT" == 0 ]]; then
  # The board as loaded, before any update round: stopped, so that the file is whole.
  kill "$BOARD_PID" && wait "$BOARD_PID" || true
  mkdir -p "$KEEP"
  cp "$WORK/board.db" "$WORK/sample.tsv" "$KEEP/"
  echo "$NAMES" >"$KEEP/names"
  start_first
fi
COUNT=$(curl -s "$BASE/healthz" | sed -n 's/.*"names":\([0-9]*\).*/\1/p')
[[ "$COUNT" == "$NAMES" ]] || { echo "board_bench: the board holds $COUNT names, not $NAMES" >&2; exit 1; }
if [[ "$KEPT" == 1 ]]; then
  echo "memory: RSS $((RSS_FULL/1024)) MiB with the kept board (not measured from empty)"
elif [[ "$BACKEND" == sqlite ]]; then
  echo "memory: $(( (RSS_FULL - RSS_EMPTY) * 1024 / NAMES )) bytes per name (RSS $((RSS_EMPTY/1024)) MiB empty, $((RSS_FULL/1024)) MiB full; aim <= 200)"
else
  echo "memory: server RSS $((RSS_FULL/1024)) MiB (holds no names); Redis used_memory $(( $(redis-cli -p "$RPORT" info memory | sed -n 's/^used_memory:\([0-9]*\).*/\1/p') / NAMES )) bytes per name"
fi

# nginx serves a static file of exactly the top-50 answer's size, with an access log too;
# and, for the look-ups, a file of a getscore answer's size at /morvu/..., asked for by the
# same wrk script as the look-ups (a request made by a script costs wrk more than a fixed one).
LIST_BYTES=$(curl -s "$BASE/morvu/ranklist?limit=50" | wc -c)
head -c "$LIST_BYTES" /dev/zero | tr '\0' 'x' >"$WORK/list.json"
LOOKUP_BYTES=$(curl -s "$BASE/morvu/getscore?name=$(head -1 "$WORK/sample.tsv" | cut -f1)" | wc -c)
head -c "$LOOKUP_BYTES" /dev/zero | tr '\0' 'x' >"$WORK/lookup.json"
chmod 644 "$WORK/list.json" "$WORK/lookup.json"
NPORT=$(free_port 47800)
NGINX_CONF="$WORK/nginx.conf"
cat >"$NGINX_CONF" <<CONF
worker_processes $NGINX_WORKERS;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log $WORK/nginx-access.log;
  client_body_temp_path $WORK/nginx-body;
  proxy_temp_path $WORK/nginx-proxy;
  fastcgi_temp_path $WORK/nginx-fastcgi;
  uwsgi_temp_path $WORK/nginx-uwsgi;
  scgi_temp_path $WORK/nginx-scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$NPORT; root $WORK;
    location / { default_type application/json; }
    location /morvu/ { default_type application/json; try_files /lookup.json =404; }
  }
}
CONF
pinned "$NGINX_CPUS" nginx -e "$WORK/nginx-error.log" -c "$NGINX_CONF" -p "$WORK"
sleep 0.3

# One wrk run: prints "requests_per_second p50_ms p99_ms". wrk_all runs one wrk per server
# at once (the connections split between them) and sums them up, and adds the CPU time the
# server processes (or nginx's workers) spent per request: on a shared machine throughput
# follows the machine's load, the cost of a request much less so.
cpu_ticks() {  # pids...: user + system clock ticks
  local t=0 p
  for p in "$@"; do t=$(( t + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0) )); done
  echo "$t"
}
nginx_pids() { local m; m=$(cat "$WORK/nginx.pid"); echo "$m $(ps --ppid "$m" -o pid= | tr '\n' ' ')"; }
server_pids() { echo "$BOARD_PID $BOARD2_PID $REDIS_PID"; }  # Redis counts too
to_ms() { awk '{v=$1; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; printf "%.3f", v}'; }
wrk_once() {
  local out
  out=$(pinned "$CLIENT_CPUS" wrk -t"${WT:-$WRK_THREADS}" -c"${WC:-$CONNECTIONS}" -d"${DURATION}s" --latency "$@")
  if grep -q "Non-2xx\|Socket errors" <<<"$out"; then echo "$out" | grep "Non-2xx\|Socket errors" >&2; fi
  if grep -q "^refused [1-9]" <<<"$out"; then echo "board_bench: $(grep '^refused' <<<"$out") uploads" >&2; fi
  local rps p50 p99
  echo "$(awk '/requests in/ {print $1}' <<<"$out")" >>"$WORK/requests.count"
  rps=$(awk '/^Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1=="50%" {print $2}' <<<"$out" | to_ms)
  p99=$(awk '$1=="99%" {print $2}' <<<"$out" | to_ms)
  echo "$rps $p50 $p99"
}
# wrk_all PATH_OR_EMPTY ARGS...: the same wrk against every server; {} in ARGS is its base URL.
wrk_all() {
  local n=${#BASES[@]} i pids=() files=() wt=$(( (WRK_THREADS + ${#BASES[@]} - 1) / ${#BASES[@]} ))
  for i in $(seq 0 $((n - 1))); do
    local args=("${@//\{\}/${BASES[$i]}}")
    args=("${args[@]//\{slice\}/$(( i * wt ))}")
    files+=("$WORK/wrk.$i")
    if [[ $n == 1 ]]; then wrk_once "${args[@]}"; return; fi
    WT=$wt WC=$(( CONNECTIONS / n )) wrk_once "${args[@]}" >"$WORK/wrk.$i" &
    pids+=($!)
  done
  wait "${pids[@]}"
  cat "${files[@]}" | awk '{r += $1; if ($2 > p50) p50 = $2; if ($3 > p99) p99 = $3} END {printf "%.2f %.3f %.3f\n", r, p50, p99}'
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Rounds go through every target in turn, so that each one meets the same machine (it is
# shared: builds and other benchmarks come and go); each figure is the median over rounds,
# and each ratio the median of the ratios within a round.
declare -A RPS P50 P99 RATIO RATIO_SCRIPTED CPU
TICK_US=$(( 1000000 / $(getconf CLK_TCK) ))
TARGETS=(nginx nginx-lookup ranklist getscore getRankingByName update)
for r in $(seq 1 "$RUNS"); do
  for t in "${TARGETS[@]}"; do
    : >"$WORK/requests.count"
    if [[ "$t" == nginx* ]]; then PIDS=$(nginx_pids); else PIDS=$(server_pids); fi
    # shellcheck disable=SC2086
    ticks0=$(cpu_ticks $PIDS)
    case "$t" in
      nginx) res=$(wrk_once "http://127.0.0.1:$NPORT/list.json") ;;
      nginx-lookup) res=$(wrk_once -s bench/board/lookup.lua "http://127.0.0.1:$NPORT" -- "$WORK/sample.tsv" getscore) ;;
      ranklist) res=$(wrk_all "{}/morvu/ranklist?limit=50") ;;
      getscore|getRankingByName) res=$(wrk_all -s bench/board/lookup.lua "{}" -- "$WORK/sample.tsv" "$t") ;;
      update) res=$(CONNECTIONS=$UPDATE_CONNECTIONS wrk_all -s bench/board/update.lua "{}" -- "$WORK/sample.tsv" "$WRK_THREADS" $(( 1000000 + r * 100000000 )) "{slice}") ;;
    esac
    read -r rps p50 p99 <<<"$res"
    # shellcheck disable=SC2086
    ticks1=$(cpu_ticks $PIDS)
    requests=$(awk '{n += $1} END {print n + 0}' "$WORK/requests.count")
    CPU[$t]+="$(awk -v t=$(( (ticks1 - ticks0) * TICK_US )) -v n="$requests" 'BEGIN {print n ? t / n : 0}') "
    RPS[$t]+="$rps " P50[$t]+="$p50 " P99[$t]+="$p99 "
    [[ "$t" == nginx ]] && round_nginx=$rps
    RATIO[$t]+="$(awk -v a="$rps" -v b="$round_nginx" 'BEGIN {print a / b}') "
    [[ "$t" == nginx-lookup ]] && round_lookup=$rps
    [[ "$t" != nginx ]] && RATIO_SCRIPTED[$t]+="$(awk -v a="$rps" -v b="$round_lookup" 'BEGIN {print a / b}') "
  done
done
med() { tr ' ' '\n' <<<"$1" | grep . | median; }

# The uploads really reached the board: among the first sampled pilots (the first each wrk
# thread sent to) some now hold a score from the update rounds.
REACHED=0
for NAME in $(head -16 "$WORK/sample.tsv" | cut -f1); do
  curl -s "$BASE/morvu/getscore?name=$NAME" | grep -q '"score":[0-9]\{9,\}' && REACHED=$((REACHED + 1))
done
[[ "$REACHED" -gt 0 ]] || echo "board_bench: uploads did not reach the board" >&2

printf '\n%-30s %10s %8s %8s %8s %9s %10s   %s\n' route "req/s" "p50 ms" "p99 ms" "x nginx" "x scripted" "cpu us/req" aim
row() {  # key label aim [scripted]: the last column against nginx asked by the same script
  local key=$1 label=$2 aim=$3 scripted="-"
  [[ -n "${4:-}" ]] && scripted=$(printf '%.2f' "$(med "${RATIO_SCRIPTED[$key]}")")
  printf '%-30s %10.0f %8.3f %8.3f %8.2f %9s %10.1f   %s\n' "$label" "$(med "${RPS[$key]}")" "$(med "${P50[$key]}")" \
    "$(med "${P99[$key]}")" "$(med "${RATIO[$key]}")" "$scripted" "$(med "${CPU[$key]}")" "$aim"
}
if [[ "$BACKEND" == sqlite ]]; then
  READ_AIM=">= 0.8x nginx, p99 <= 2 ms" WRITE_AIM=">= 60000/s"
else
  READ_AIM=">= 0.6x nginx" WRITE_AIM=">= 30000/s"
fi
row nginx "nginx static ($LIST_BYTES B)" ""
row nginx-lookup "nginx, scripted ($LOOKUP_BYTES B)" "" y
row ranklist "ranklist?limit=50" "$READ_AIM"
row getscore "getscore" "$READ_AIM" y
row getRankingByName "getRankingByName" "$READ_AIM" y
row update "updateScoreByName (durable)" "$WRITE_AIM"
echo "disk after: $(fsync_probe)"
