#!/usr/bin/env bash
# Installs what the game needs to build and run on Debian 12 (only the missing packages),
# then configures and builds it (JOBS=N at most N jobs at once). Used by both play.sh and
# test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each package is here for a file the build or the game needs; nothing is taken for granted
# from what a development machine happens to have.
packages=(
    # compiler and build tools; pkg-config finds stb, epoxy and bullet
    g++ cmake ninja-build pkg-config clang-format
    # find_package(SDL2 CONFIG): the window, input and sound device
    libsdl2-dev
    # pkg-config epoxy, and find_package(OpenGL COMPONENTS OpenGL EGL): GL/gl.h (libgl-dev),
    # libOpenGL.so (libopengl-dev), EGL/egl.h and libEGL.so (libegl-dev)
    libepoxy-dev libgl-dev libopengl-dev libegl-dev
    # at run time: Mesa's EGL and its software rasteriser draw offscreen without a GPU
    libegl-mesa0 libgl1-mesa-dri
    # find_package(glm CONFIG), pkg-config bullet, find_package(SQLite3),
    # find_package(nlohmann_json), pkg-config stb
    libglm-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
    # at run time: the UI's font, DejaVuSans.ttf and DejaVuSans-Bold.ttf
    fonts-dejavu-core
    # find_package(GTest) for the tests, find_package(benchmark) for bench/
    libgtest-dev libgmock-dev libbenchmark-dev
    # CI's second pass (.ci/run): clang with libFuzzer and the address and undefined-behaviour
    # sanitizers' run-time libraries (libclang-rt-14-dev) builds the fuzz targets and the tests
    clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
    # A package removed but not purged still has a status entry: only "installed" counts.
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Installing needs root: run this as root, or install sudo." >&2
            exit 1
        fi
        sudo_cmd="sudo"
    fi
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
