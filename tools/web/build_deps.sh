#!/usr/bin/env bash
# First step of the WebAssembly build: the libraries the game links, built for the browser
# with Debian's Emscripten (3.1.6) from Debian's own source packages (Emscripten's ports are
# downloads, which cannot work here): SDL2, SDL2_image (its own stb and nanosvg decoders),
# SDL2_mixer (its own stb_vorbis and dr_* decoders), FreeType and SDL2_ttf, Box2D, and
# OpenSSL's libcrypto (the save cipher), plus copies of the header-only JSON and CLI11 headers.
# Everything is installed into one prefix (include/, lib/, lib/cmake/) that the web build
# points CMake at (tools/web/build.sh). A library already built (its stamp in DIR/stamps) is
# not built again; --only NAME rebuilds it.
#
#   tools/web/build_deps.sh [--out DIR] [--jobs N] [--only NAME...] [--enable-deb-src]
#
# Needs the emscripten package and deb-src lines for Debian's archive (apt-get source);
# --enable-deb-src (as root) adds them in /etc/apt/sources.list.d/debian-src.sources.
# Not run by CI: the whole build takes about half an hour.
set -euo pipefail
cd "$(dirname "$0")/../.."

OUT=build-web JOBS=2 ENABLE_SRC=0 ONLY=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --out) OUT=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --only) shift; while [[ $# -gt 0 && "$1" != --* ]]; do ONLY+=("$1"); shift; done ;;
    --enable-deb-src) ENABLE_SRC=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "build_deps: unknown flag $1" >&2; exit 2 ;;
  esac
done
OUT=$(realpath -m "$OUT")
PREFIX="$OUT/deps" SRC="$OUT/src" LOGS="$OUT/logs" STAMPS="$OUT/stamps"
mkdir -p "$PREFIX" "$SRC" "$LOGS" "$STAMPS"
export NODE_PATH=/usr/share/nodejs

if ! command -v emcmake >/dev/null; then
  echo "build_deps: emscripten is not installed (apt-get install emscripten)" >&2
  exit 1
fi
if [[ "$ENABLE_SRC" == 1 ]]; then
  cat >/etc/apt/sources.list.d/debian-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update -qq
fi

# fetch PACKAGE: downloads Debian's source package once and unpacks its upstream tarball;
# prints the folder.
fetch() {
  local pkg=$1 dir
  if ! ls "$SRC/$pkg"_*.orig.tar.* >/dev/null 2>&1; then
    (cd "$SRC" && apt-get source --download-only "$pkg" >"$LOGS/fetch-$pkg.log" 2>&1) || {
      echo "build_deps: apt-get source $pkg failed (deb-src lines missing? see --enable-deb-src):" >&2
      tail -3 "$LOGS/fetch-$pkg.log" >&2
      exit 1
    }
  fi
  local tarball
  tarball=$(ls "$SRC/$pkg"_*.orig.tar.* | grep -v '\.asc$' | head -1)
  dir=$(tar tf "$tarball" | head -1 | cut -d/ -f1)
  [[ -d "$SRC/$dir" ]] || tar xf "$tarball" -C "$SRC"
  echo "$SRC/$dir"
}

wanted() {
  if [[ ${#ONLY[@]} -eq 0 ]]; then
    [[ -e "$STAMPS/$1" ]] && { echo "build_deps: $1 already built"; return 1; }
    return 0
  fi
  local n
  for n in "${ONLY[@]}"; do [[ "$n" == "$1" ]] && return 0; done
  return 1
}

# cmake_build NAME SOURCE_DIR CMAKE_FLAGS...: configures, builds and installs with emcmake.
cmake_build() {
  local name=$1 dir=$2
  shift 2
  echo "build_deps: $name"
  emcmake cmake -S "$dir" -B "$OUT/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$LOGS/$name-configure.log" 2>&1 ||
    { tail -20 "$LOGS/$name-configure.log" >&2; exit 1; }
  cmake --build "$OUT/build-$name" -j "$JOBS" >"$LOGS/$name-build.log" 2>&1 ||
    { grep -m5 -i error "$LOGS/$name-build.log" >&2; exit 1; }
  cmake --install "$OUT/build-$name" >"$LOGS/$name-install.log" 2>&1
  touch "$STAMPS/$name"
}

if wanted sdl2; then
  cmake_build sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
fi
if wanted box2d; then
  cmake_build box2d "$(fetch box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
fi
if wanted sdl2-image; then
  cmake_build sdl2-image "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON
fi
if wanted sdl2-mixer; then
  cmake_build sdl2-mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
fi
if wanted freetype; then
  cmake_build freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi
if wanted sdl2-ttf; then
  cmake_build sdl2-ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
fi
if wanted openssl; then
  echo "build_deps: openssl (libcrypto)"
  dir=$(fetch openssl)
  (
    cd "$dir"
    CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
      no-dso no-engine no-afalgeng no-secure-memory no-sock no-tests \
      --prefix="$PREFIX" --libdir=lib >"$LOGS/openssl-configure.log" 2>&1
    make -j "$JOBS" build_libs >"$LOGS/openssl-build.log" 2>&1
    make install_dev >"$LOGS/openssl-install.log" 2>&1
  ) || { tail -n 20 "$LOGS"/openssl-*.log >&2; exit 1; }
  touch "$STAMPS/openssl"
fi
if wanted headers; then
  # Header-only, so the desktop packages' copies serve the browser too.
  for h in /usr/include/nlohmann /usr/include/CLI; do
    [[ -d "$h" ]] || { echo "build_deps: $h missing (tools/setup.sh installs it)" >&2; exit 1; }
    rm -rf "$PREFIX/include/$(basename "$h")"
    cp -r "$h" "$PREFIX/include/"
  done
  touch "$STAMPS/headers"
fi
echo "build_deps: done: $PREFIX"
ls "$PREFIX/lib"
