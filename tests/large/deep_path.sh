#!/usr/bin/env bash
# Every menu command on a path of VERTICES vertices (default 1,000,000),
# loaded as a graph file, one command after another in one session, each
# within its own time budget: the searches must complete with the whole path
# in their visiting order, without overflowing the stack, and the spanning
# trees and the shortest path must come out whole, in time linear in the
# graph. A step that is quadratic on a path blows its budget by far.
# Then Kruskal on a 1000 x 1000 grid with random weights, where a union-find
# without its shortcuts climbs long chains of parents (minutes instead of
# about a second), also within a budget.
#
#   deep_path.sh PROGRAM [VERTICES [SLOWDOWN]]
#
# SLOWDOWN (default 1) multiplies every budget, for sanitizer builds.
set -euo pipefail

program=$1
n=${2:-1000000}
slowdown=${3:-1}
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n ${grid_pid:-} ]] && kill "$grid_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Budgets in seconds on a million vertices, about ten times what each step
# took on a two-core machine (start 2 s with its self-check, load 0.2 s,
# every command 0.1 to 0.5 s), so that only a change of growth rate fails: a
# quadratic step needs minutes here. The steps, their input and budget:
steps=(
  'start:|20'
  'load:1 1|3'
  'dfs:2 0|3'
  'bfs:3 0|3'
  'prim:4 0|3'
  'kruskal:5|3'
  "dijkstra:6 0 $((n - 1))|5"
  'print:7|3'
)
# The grid's session, without the self-check: load, then Kruskal.
grid_steps=(
  'grid start:|10'
  'grid load:1 1|5'
  'grid kruskal:5|10'
)
total=0
for step in "${steps[@]}"; do total=$((total + ${step##*|} * slowdown)); done
grid_total=0
for step in "${grid_steps[@]}"; do grid_total=$((grid_total + ${step##*|} * slowdown)); done

awk -v n="$n" 'BEGIN { print n; print n - 1; for (i = 0; i < n - 1; i++) print i, i + 1, 1 }' >"$work/graph1.txt"
mkfifo "$work/input"
(cd "$work" && exec timeout "$total" "$program" <input >stdout 2>stderr) &
pid=$!
exec 3>"$work/input"

prompt=$'10) Programm beenden\n? > '
# Waits until the program has printed more than `before` bytes and ends on
# the menu prompt again, or fails after `budget` seconds.
await_menu() {
  local name=$1 before=$2 budget=$3 start=$EPOCHREALTIME elapsed size
  while true; do
    size=$(stat -c %s "$work/stdout" 2>/dev/null || echo 0)
    if ((size > before)) && [[ $(tail -c ${#prompt} "$work/stdout") == "$prompt" ]]; then break; fi
    elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
    if ((elapsed > budget * 1000)); then
      echo "$name took more than its budget of ${budget} s"
      exit 1
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name: the program ended early"
      head -c 3000 "$work/stderr"
      exit 1
    fi
    sleep 0.02
  done
  elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  echo "$name: ${elapsed} s (budget ${budget} s)"
}


# Types each step's input and waits for the menu within the step's budget.
run_steps() {
  local -n list=$1
  local step name rest input budget before
  for step in "${list[@]}"; do
    name=${step%%:*}
    rest=${step#*:}
    input=${rest%|*}
    budget=$((${rest##*|} * slowdown))
    # The start types nothing and waits for the first menu, which a start
    # without the self-check may have printed already.
    before=0
    if [[ -n $input ]]; then
      before=$(stat -c %s "$work/stdout" 2>/dev/null || echo 0)
      echo "$input" >&3
    fi
    await_menu "$name" "$before" "$budget"
  done
}

run_steps steps
echo 10 >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=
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
grep -q -x "$((n - 1)) -> $((n - 2))\[1\]" "$work/stdout" || { echo "adjacency list of the last vertex missing"; failed=1; }
[[ $failed -eq 0 ]] || exit 1

# The grid, weights from a fixed linear congruential sequence.
mkdir "$work/grid"
awk 'BEGIN {
  w = 1000; h = 1000; x = 12345
  print w * h; print (w - 1) * h + w * (h - 1)
  for (r = 0; r < h; r++) for (c = 0; c < w; c++) {
    v = r * w + c
    if (c + 1 < w) { x = (x * 1103515245 + 12345) % 2147483648; print v, v + 1, 1 + x % 1000000 }
    if (r + 1 < h) { x = (x * 1103515245 + 12345) % 2147483648; print v, v + w, 1 + x % 1000000 }
  } }' >"$work/grid/graph1.txt"
mkfifo "$work/grid/input"
(cd "$work/grid" && exec timeout "$grid_total" "$program" --skip-self-check <input >stdout 2>stderr) &
grid_pid=$!
pid=$grid_pid
exec 3>"$work/grid/input"
work=$work/grid
run_steps grid_steps
echo 10 >&3
exec 3>&-
status=0
wait "$grid_pid" || status=$?
pid=
grid_pid=
work=${work%/grid}
if [[ $status -ne 0 || -s $work/grid/stderr ]]; then
  echo "grid: exit status $status"
  head -c 3000 "$work/grid/stderr"
  exit 1
fi
grep -q -F 'Minimaler Spannbaum(MST) nach Kruskal' "$work/grid/stdout" || { echo "grid: no Kruskal tree"; exit 1; }
