#!/usr/bin/env bash
# The save kill test, long: the save loop killed at random moments TRIALS times (default 3000;
# CI runs 40). Prints the kills, the failures and the save rounds completed.
#   tools/kill_test.sh [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${SD_BUILD_DIR:-build}"
case "${1:-}" in -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;; esac
cmake --build "$BUILD" --target game_profile save_kill_child >/dev/null
cd "$BUILD"
SD_KILL_TRIALS="${1:-3000}" SD_BINARY_DIR="$PWD" SD_SOURCE_DIR="$(cd .. && pwd)" \
  ./tests/game_profile --gtest_filter='SaveKillTest.*' --gtest_brief=1
