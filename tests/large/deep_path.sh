#!/usr/bin/env bash
# Every algorithm on a path of VERTICES vertices (default 1,000,000), loaded
# as a graph file: the searches must complete with the whole path in their
# visiting order, without overflowing the stack, and the spanning trees and
# the shortest path must come out whole, in time linear in the graph.
#
#   deep_path.sh PROGRAM [VERTICES]
set -euo pipefail

program=$1
n=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$n" 'BEGIN { print n; print n - 1; for (i = 0; i < n - 1; i++) print i, i + 1, 1 }' >"$work/graph1.txt"
printf '1 1\n2 0\n3 0\n4 0\n5\n6 0 %d\n10\n' $((n - 1)) >"$work/input"
status=0
(cd "$work" && timeout 600 "$program" <input >stdout 2>stderr) || status=$?
if [[ $status -ne 0 || -s $work/stderr ]]; then
  echo "exit status $status"
  head -c 3000 "$work/stderr"
  exit 1
fi

# The visiting orders as the program must print them.
awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%s%d", (i ? " -> " : ""), i; print "" }' >"$work/dfs"
awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d ", i; print "" }' >"$work/bfs"
failed=0
grep -q -x -F -f "$work/dfs" "$work/stdout" || { echo "depth-first visiting order missing"; failed=1; }
grep -q -x -F -f "$work/bfs" "$work/stdout" || { echo "breadth-first visiting order missing"; failed=1; }
verdicts=$(grep -c -x 'Graph ist zusammenhaengend' "$work/stdout" || true)
[[ $verdicts -eq 2 ]] || { echo "expected two verdicts 'Graph ist zusammenhaengend', found $verdicts"; failed=1; }
last=$(grep -c -x "$((n - 1)) -> $((n - 2))" "$work/stdout" || true)
[[ $last -eq 2 ]] || { echo "expected the parent of the last vertex in both edge-to arrays"; failed=1; }
weights=$(grep -c -x "Gewicht: $((n - 1))" "$work/stdout" || true)
[[ $weights -eq 2 ]] || { echo "expected both spanning trees to weigh $((n - 1)), found $weights"; failed=1; }
grep -q -x "Kosten: $((n - 1))" "$work/stdout" || { echo "shortest path cost missing"; failed=1; }
exit $failed
