#!/usr/bin/env bash
# Draws every shipped graph with every algorithm through Graphviz: dot must
# accept the program's DOT text without a single error or warning.
#
#   render_all.sh PROGRAM DATA_DIR
set -euo pipefail

program=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for graph in "$data_dir"/graph*.txt; do
  for algorithm in '' 'dfs 0' 'bfs 0' 'prim 0' 'kruskal' 'dijkstra 0 6' 'dijkstra 1 0'; do
    # shellcheck disable=SC2086 # the algorithm's words are separate arguments
    if ! "$program" --dot "$graph" $algorithm >"$work/picture.dot" 2>"$work/program.err"; then
      echo "$(basename "$graph") ${algorithm:-(plain)}: kantenwerk failed"
      cat "$work/program.err"
      failed=1
      continue
    fi
    if ! dot -Tsvg "$work/picture.dot" >"$work/picture.svg" 2>"$work/dot.err" || [[ -s $work/dot.err ]]; then
      echo "$(basename "$graph") ${algorithm:-(plain)}: dot complained"
      cat "$work/dot.err"
      failed=1
    fi
  done
done
exit $failed
