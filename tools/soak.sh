#!/usr/bin/env bash
# The soak run, long: the scripted pilot plays the game scene headless for MINUTES simulated
# minutes (default 60; CI plays 12) and prints the memory curve; fails when resident memory
# grows by 5% or more after the first ten minutes, or a pool grows without bound.
#   tools/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${SD_BUILD_DIR:-build}"
case "${1:-}" in -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;; esac
cmake --build "$BUILD" --target scene_tests >/dev/null
cd "$BUILD"
SD_SOAK_MINUTES="${1:-60}" SD_BINARY_DIR="$PWD" SD_SOURCE_DIR="$(cd .. && pwd)" \
  ./tests/scene_tests --gtest_filter='SoakTest.*' --gtest_brief=1
