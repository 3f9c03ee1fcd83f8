#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine lacks, builds, and starts the
# program in the data folder with the shipped graph files. Arguments go to
# the program (see ./run.sh --help); paths among them are taken from the
# folder this script was called from (the Werkbank's folder too). Standard output carries the program's
# output alone, and the exit status is the program's: this script's own
# messages and the build's go to standard error, so that
#   ./run.sh --dot data/graph1.txt prim 0 | dot -Tsvg > prim.svg
# works. BUILD_DIR picks the build folder (default: build);
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs.
set -euo pipefail

# Only paths are taken from the caller's folder: the file after --dot,
# --trace or --html and the page after -o or --output, or else the folder, a
# lone argument that is no option. A vertex or an algorithm's name goes as
# typed, whatever files bear its name.
args=("$@")
absolute() {
  [[ -n ${args[$1]} ]] && args[$1]=$(realpath -m -- "${args[$1]}")
  return 0
}
file_option=0
for k in "${!args[@]}"; do
  case ${args[k]} in
    --dot | --trace | --html)
      file_option=1
      ((k + 1 < ${#args[@]})) && absolute $((k + 1))
      for ((j = k + 2; j + 1 < ${#args[@]}; ++j)); do
        [[ ${args[j]} == -o || ${args[j]} == --output ]] && absolute $((j + 1))
      done
      break
      ;;
  esac
done
if ((!file_option)); then
  lone=()
  for k in "${!args[@]}"; do
    # --werkbank's port is a number, not a folder.
    ((k > 0)) && [[ ${args[k - 1]} == --port ]] && continue
    [[ ${args[k]} == -* ]] || lone+=("$k")
  done
  ((${#lone[@]} == 1)) && absolute "${lone[0]}"
fi
cd "$(dirname "$0")"
build=$(realpath -m "${BUILD_DIR:-build}")
# A build folder left by another user cannot be built in: say so first.
bash scripts/check_build_folder.sh "$build" "$0"

exec 3>&1 1>&2
echo "kantenwerk: checking the packages the build needs ..."
bash scripts/setup.sh run
echo "kantenwerk: building (the first build takes about a minute) ..."
cmake -S . -B "$build" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs; else one per core.
jobs=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
cmake --build "$build" --target kantenwerk "${jobs[@]}"
echo "kantenwerk: starting in data/"
cd data
exec "$build/kantenwerk" "${args[@]}" 1>&3 3>&-
