#!/usr/bin/env bash
# Installs what the game needs to build and run on Debian 12 (only the missing packages),
# then configures and builds it. Used by both play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ cmake ninja-build pkg-config clang-format
    libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglm-dev
    libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
