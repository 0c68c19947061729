#!/usr/bin/env bash
# Median cost of a whole headless frame (behaviour + sprite + dynamic body per Entity) at
# 500, 2,000 and 8,000 Entities, and how the cost per Entity grows against the 500 case.
# Runs on a quiet machine only mean something: other builds on the same cores skew them.
#   bench/frame_bench.sh [build dir] [repetitions]
set -euo pipefail
BUILD="${1:-build}"
REPS="${2:-5}"
BIN="$BUILD/bench/bench_frame_bench"
[[ -x "$BIN" ]] || { echo "build $BIN first (ninja -C $BUILD bench_frame_bench)"; exit 1; }
"$BIN" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      split(name, part, "/"); variant = part[1]; n = part[2] + 0
      us = $3 + 0; if ($5 == "ms") us *= 1000
      perEntity = us * 1000 / n
      if (!(variant in base)) { base[variant] = perEntity; order[++count] = variant }
      line[variant] = line[variant] sprintf("  %6d  %10.1f us/frame  %7.1f ns/entity  x%.2f\n",
                                            n, us, perEntity, perEntity / base[variant])
    }
    END {
      for (i = 1; i <= count; ++i) { printf "%s (median of '"$REPS"')\n%s", order[i], line[order[i]] }
    }'
