#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and starts the
# program in the data folder with the shipped graph files.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build --target kantenwerk -j "$(nproc)" >/dev/null
cd data
exec ../build/kantenwerk
