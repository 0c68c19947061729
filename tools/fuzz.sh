#!/usr/bin/env bash
# The libFuzzer targets (tests/fuzz), built with clang, AddressSanitizer and UBSan.
#   tools/fuzz.sh build                 configure and build them (in $SD_BUILD_DIR/fuzz, default build/fuzz)
#   tools/fuzz.sh run TARGET [RUNS]     one built target for RUNS executions (default 20000), seeded
#                                       from tests/fuzz/corpus/TARGET; findings go to build/fuzz/findings
#   tools/fuzz.sh short                 every target briefly (what CI runs)
#   tools/fuzz.sh long [RUNS]           every target for RUNS executions each (default 10,000,000);
#                                       prints the executions and speed of each target
#   tools/fuzz.sh list                  the targets
# A crash writes its input to build/fuzz/findings/TARGET/ and exits non-zero; replay it with
#   build/fuzz/fuzz_TARGET build/fuzz/findings/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT="${SD_BUILD_DIR:-build}/fuzz"
case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac
CORPUS="$ROOT/tests/fuzz/corpus"

targets() {
  for f in "$ROOT"/tests/fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    echo "${n#fuzz_}"
  done
}

build() {
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (tools/setup.sh installs it)" >&2
    exit 2
  fi
  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$ROOT/tests/fuzz" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
  cmake --build "$OUT" -j "${SD_FUZZ_JOBS:-$(nproc)}" >/dev/null
}

# run TARGET RUNS: prints "fuzz TARGET: N executions, E exec/s, C corpus units" on success.
run() {
  local t="$1" runs="${2:-20000}"
  local bin="$OUT/fuzz_$t"
  [[ -x "$bin" ]] || { echo "fuzz: $bin is not built (tools/fuzz.sh build)" >&2; exit 2; }
  local work="$OUT/work/$t.$$" found="$OUT/findings/$t" log="$OUT/logs/$t.$$.log"
  rm -rf "$work"
  mkdir -p "$work" "$found" "$(dirname "$log")"
  cp "$CORPUS/$t"/* "$work"/ 2>/dev/null || true
  local rc=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$bin" -runs="$runs" -max_len=4096 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$found/" "$work" "$CORPUS/$t" >"$log" 2>&1 || rc=$?
  if [[ $rc -ne 0 ]]; then
    echo "fuzz $t: FAILED (exit $rc); input and log: $found/, $log" >&2
    tail -40 "$log" >&2
    return 1
  fi
  local execs speed units
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(ls "$work" | wc -l)
  rm -rf "$work"
  echo "fuzz $t: ${execs:-?} executions, ${speed:-?} exec/s, $units corpus units"
}

cmd="${1:-short}"
case "$cmd" in
  build) build ;;
  list) targets ;;
  run) shift; run "$@" ;;
  short)
    build
    fail=0
    for t in $(targets); do run "$t" "${SD_FUZZ_RUNS:-20000}" || fail=1; done
    exit $fail ;;
  long)
    build
    fail=0
    for t in $(targets); do run "$t" "${2:-10000000}" || fail=1; done
    exit $fail ;;
  -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' ;;
  *) echo "fuzz: unknown command $cmd (try --help)" >&2; exit 2 ;;
esac
