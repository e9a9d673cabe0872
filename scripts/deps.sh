#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the viewer need, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git
    clang libclang-rt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libpng-dev
    libsdl2-dev libegl-dev libgl-dev libegl1-mesa-dev libgl1-mesa-dri
    libassimp-dev libspnav-dev
    xvfb xauth openbox
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
