#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and runs every
# test. Extra arguments go to CMake (for example -DKANTENWERK_WERROR=ON);
# BUILD_DIR picks the build folder (default: build); CMAKE_BUILD_PARALLEL_LEVEL
# limits the parallel jobs of the build and the tests.
set -euo pipefail
cd "$(dirname "$0")"

build=${BUILD_DIR:-build}
# A build folder left by another user cannot be built in: say so first.
bash scripts/check_build_folder.sh "$build" "$0"
bash scripts/setup.sh test
cmake -S . -B "$build" "$@"
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs and, unless
# CTEST_PARALLEL_LEVEL says otherwise, the tests run at once; else one per core.
jobs=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
cmake --build "$build" "${jobs[@]}"
cd "$build"
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
