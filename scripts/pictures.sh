#!/usr/bin/env bash
# Makes the README's pictures: for each line of docs/pictures.txt, the DOT
# text of the program (docs/NAME.dot) and Graphviz's drawing of it
# (docs/NAME.svg).
#
#   scripts/pictures.sh [PROGRAM]    (default: build/kantenwerk, built first)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-}
if [[ -z $program ]]; then
  bash scripts/setup.sh graphviz
  cmake -S . -B build >/dev/null
  cmake --build build --target kantenwerk -j "$(nproc)" >/dev/null
  program=build/kantenwerk
fi
while read -r name graph algorithm; do
  [[ -z $name || $name == \#* ]] && continue
  # shellcheck disable=SC2086 # the algorithm's words are separate arguments
  "$program" --dot "data/$graph" $algorithm >"docs/$name.dot"
  dot -Tsvg "docs/$name.dot" >"docs/$name.svg"
  echo "docs/$name.svg"
done <docs/pictures.txt
