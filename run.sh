#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and starts the
# program in the data folder with the shipped graph files. Arguments go to
# the program (see ./run.sh --help); paths among them are taken from the
# folder this script was called from. Standard output carries the program's
# output alone, and the exit status is the program's: this script's own
# messages and the build's go to standard error, so that
#   ./run.sh --dot data/graph1.txt prim 0 | dot -Tsvg > prim.svg
# works. BUILD_DIR picks the build folder (default: build).
set -euo pipefail

args=()
for arg in "$@"; do
  if [[ $arg != -* && -e $arg ]]; then
    args+=("$(realpath "$arg")")
  else
    args+=("$arg")
  fi
done
cd "$(dirname "$0")"
build=$(realpath -m "${BUILD_DIR:-build}")

exec 3>&1 1>&2
echo "kantenwerk: checking the packages the build needs ..."
bash scripts/setup.sh run
echo "kantenwerk: building (the first build takes about a minute) ..."
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target kantenwerk -j "$(nproc)"
echo "kantenwerk: starting in data/"
cd data
exec "$build/kantenwerk" "${args[@]}" 1>&3 3>&-
