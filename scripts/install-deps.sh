#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing, and any
# further packages named as arguments.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxmp-dev libpng-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils openbox imagemagick
  clang libclang-rt-14-dev valgrind tmux console-data python3
  lintian desktop-file-utils appstream man-db dpkg-dev
  libboost-dev
  "$@"
)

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
