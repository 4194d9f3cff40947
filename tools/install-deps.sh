#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libvorbis-dev libogg-dev libzip-dev zip
  liblua5.1-0-dev lua5.1 libboost-dev libboost-iostreams-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri libegl-dev libgles-dev
  fonts-misaki libfreetype-dev libpng-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
