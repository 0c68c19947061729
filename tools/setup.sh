#!/usr/bin/env bash
# Installs every Debian package Sector Drift needs to build, run and test.
# Idempotent: packages already present are skipped and nothing is printed for them.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-wqy-microhei
  libbox2d-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev openssl
  libsqlite3-dev libhiredis-dev redis-server libboost-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth imagemagick
  clang libclang-rt-14-dev
  python3
)
if [[ "${1:-}" == "--bench" ]]; then
  PACKAGES+=(wrk nginx)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
