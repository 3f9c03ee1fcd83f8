#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and runs every
# test. Extra arguments go to CMake (for example -DKANTENWERK_WERROR=ON);
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")"

build=${BUILD_DIR:-build}
bash scripts/setup.sh test
cmake -S . -B "$build" "$@"
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
