#!/usr/bin/env bash
# Checks that the sources of the browser build compile with the browser's toolchain (Debian's
# Emscripten, whose libc++ lacks, among others, floating-point std::to_chars/from_chars,
# std::bit_cast, <format>, <source_location>, std::jthread and the std::ranges algorithms):
# every .cpp the web build compiles is parsed by em++ (-fsyntax-only, no code generated, no
# libraries needed). The libraries' headers come from the web build's prefix when there is one
# (--deps, made by tools/web/build_deps.sh), else from the system's own packages (SDL2, Box2D,
# nlohmann-json, CLI11: header-only or portable enough to parse); files that need a header
# found in neither are named and skipped. About 4 minutes on two cores (em++ reads the
# standard headers again for every file), against half an hour for the web build's
# libraries; CI runs it where Emscripten is installed (tests/CMakeLists.txt, web.*) and
# tools/web/check_sources.py everywhere.
#
#   tools/web/check_portable.sh [--deps DIR|none] [--jobs N] [--quiet] [FILE...]
#
# Exits 0 when everything parses, 1 naming each file that does not (with the compiler's first
# errors), 77 when em++ is not installed (apt-get install emscripten).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
DEPS="" JOBS=$(nproc) QUIET=0 ONLY=()
[[ -d build-web/deps/include ]] && DEPS=build-web/deps
while [[ $# -gt 0 ]]; do
  case "$1" in
    --deps) DEPS=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --quiet) QUIET=1; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "check_portable: unknown flag $1" >&2; exit 2 ;;
    *) ONLY+=("$1"); shift ;;
  esac
done
[[ "$DEPS" == none ]] && DEPS=""
if ! command -v em++ >/dev/null; then
  echo "check_portable: em++ is not installed (apt-get install emscripten): nothing checked" >&2
  exit 77
fi
export NODE_PATH=/usr/share/nodejs

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
INC=()
if [[ -n "$DEPS" ]]; then
  INC=(-isystem "$(realpath "$DEPS")/include" -isystem "$(realpath "$DEPS")/include/SDL2")
else
  # The system's headers of the libraries, each in a folder of its own (never /usr/include
  # itself: the host's C library must not stand in for the browser's).
  mkdir -p "$WORK/inc"
  for h in SDL2 box2d nlohmann CLI; do
    [[ -e /usr/include/$h ]] && ln -s "/usr/include/$h" "$WORK/inc/$h"
  done
  # Debian's SDL_config.h includes the configuration of its own architecture's folder.
  mkdir -p "$WORK/arch"
  arch=$(gcc -print-multiarch 2>/dev/null || true)
  [[ -n "$arch" && -d /usr/include/$arch/SDL2 ]] && ln -s "/usr/include/$arch/SDL2" "$WORK/arch/SDL2"
  INC=(-isystem "$WORK/inc" -isystem "$WORK/inc/SDL2" -isystem "$WORK/arch")
fi

# What the web build compiles (engine/CMakeLists.txt, app/CMakeLists.txt): the engine less
# its desktop back-ends, the game, the content and the game's executable.
if [[ ${#ONLY[@]} -gt 0 ]]; then
  FILES=("${ONLY[@]}")
else
  mapfile -t FILES < <(git ls-files 'engine/*.cpp' 'game/*.cpp' 'content/*.cpp' 'app/game/*.cpp' |
    grep -Ev '(Native\.cpp|/platform/HttpClient\.cpp)$')
fi

# One file: prints nothing when it parses, else "FILE" and its first errors.
check() {
  local f=$1 out
  if ! out=$(em++ -std=c++20 -fsyntax-only -Wall -Wextra -I"$ROOT" "${INC[@]}" "$f" 2>&1); then
    # A library header neither the prefix nor the system has: named, not a failure. A
    # standard header missing (<source_location>, <format>) is a failure like any other.
    if grep -Eq "fatal error: '(SDL|box2d/|openssl/|nlohmann/|CLI/|httplib)[^']*' file not found" <<<"$out"; then
      echo "SKIP $f: $(grep -m1 -o "'[^']*' file not found" <<<"$out")"
    else
      echo "FAIL $f"
      grep -m6 -E "error" <<<"$out" | sed 's/^/    /'
    fi
  fi
}
export -f check
export ROOT
export INC_TEXT="${INC[*]}"
results=$(printf '%s\n' "${FILES[@]}" |
  xargs -P "$JOBS" -I{} bash -c 'INC=($INC_TEXT); check "$1"' _ {})
failed=$(grep -c '^FAIL' <<<"$results" || true)
skipped=$(grep -c '^SKIP' <<<"$results" || true)
[[ "$QUIET" == 1 ]] || grep '^SKIP' <<<"$results" || true
if [[ "$failed" -gt 0 ]]; then
  grep -v '^SKIP' <<<"$results"
  cat <<'MSG'
check_portable: the browser build's compiler rejects the files above. Its standard library
(the libc++ of Debian's Emscripten 3.1.6) lacks floating-point std::to_chars/from_chars (use
sd::chars::toChars/fromChars, engine/core/CharConv.h), std::bit_cast (std::memcpy into the
other type), <format>, <source_location>, std::jthread and the std::ranges algorithms.
MSG
fi
checked=$(( ${#FILES[@]} - skipped ))
echo "check_portable: $checked files parsed with em++, $failed rejected, $skipped skipped (headers missing)"
[[ "$failed" -eq 0 ]]
