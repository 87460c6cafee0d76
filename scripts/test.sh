#!/usr/bin/env bash
# Installs, builds and runs every test, headless (no display, GPU, sound card or network).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
