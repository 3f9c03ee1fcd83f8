#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and starts the
# program in the data folder with the shipped graph files. Arguments go to
# the program (see ./run.sh --help); paths among them are taken from the
# folder this script was called from.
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

echo "kantenwerk: checking the packages the build needs ..."
bash scripts/setup.sh
echo "kantenwerk: building (the first build takes about a minute) ..."
cmake -S . -B build >/dev/null
cmake --build build --target kantenwerk -j "$(nproc)"
echo "kantenwerk: starting in data/"
cd data
exec ../build/kantenwerk "${args[@]}"
