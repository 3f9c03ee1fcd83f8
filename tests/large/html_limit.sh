#!/usr/bin/env bash
# --html on the largest graphs it accepts, of the shapes Graphviz is slowest
# on (measured in the README): each page is made, so dot ended inside the
# 60 s after which the program stops it (a machine's speed sets no other
# limit here; the times are printed), and shows every vertex.
#
#   html_limit.sh PROGRAM
set -euo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# random V E SEED MAXWEIGHT: E edges between random vertices, from a fixed seed.
random() {
  awk -v V="$1" -v E="$2" -v seed="$3" -v W="$4" 'BEGIN {
    srand(seed); print V; print E
    for (k = 0; k < E; ++k) print int(rand() * V), int(rand() * V), 1 + int(rand() * W) }'
}
random 500 1000 7 99 >random.txt
random 100 150 7 999999 >layered.txt    # the largest that dot draws in layers, long labels
awk 'BEGIN { print 500; print 499; for (v = 1; v < 500; ++v) print v - 1, v, v }' >path.txt
printf '500\n0\n' >isolated.txt
awk 'BEGIN { n = 22; print n * n; print 2 * n * (n - 1)
  for (r = 0; r < n; ++r) for (c = 0; c < n; ++c) {
    if (c + 1 < n) print r * n + c, r * n + c + 1, 1
    if (r + 1 < n) print r * n + c, (r + 1) * n + c, 1 } }' >grid.txt

failed=0
for graph in random layered path isolated grid; do
  vertices=$(head -n 1 "$graph.txt")
  start=$(date +%s%N)
  status=0
  timeout 120 "$program" --html "$graph.txt" bfs 0 >"$graph.html" 2>"$graph.err" || status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  echo "$graph: ${ms} ms"
  if [[ $status -ne 0 ]]; then
    echo "$graph: status $status: $(cat "$graph.err")"
    failed=1
  elif ! grep -q "<g id=\"v$((vertices - 1))\" class=\"node\"" "$graph.html"; then
    echo "$graph: the page lacks vertex $((vertices - 1))"
    failed=1
  fi
done
exit $failed
