#!/usr/bin/env bash
# Installs the Debian packages that building and playing the game need, when missing; with
# --dev first, also what the tests, benchmarks and developers' tools need; and any further
# packages named as arguments.
#   scripts/install-deps.sh [--dev] [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxmp-dev libpng-dev
  libboost-dev
)
if [ "${1:-}" = "--dev" ]; then
  shift
  packages+=(
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-apps x11-utils openbox imagemagick
    clang libclang-rt-14-dev clang-format valgrind tmux console-data python3
    lintian desktop-file-utils appstream man-db dpkg-dev
  )
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
