#!/usr/bin/env bash
# Every menu command on a path of VERTICES vertices (default 1,000,000),
# loaded as a graph file, one command after another in one session: the
# searches must complete with the whole path in their visiting order,
# without overflowing the stack, and the spanning trees and the shortest
# path must come out whole. Then Kruskal on a 1000 x 1000 grid with random
# weights, where a union-find without its shortcuts climbs long chains of
# parents.
#
# How long a step takes depends on the machine and on what else runs on it,
# so no step has a time budget. Instead a second session runs the same steps
# on an eighth of the graph, step for step beside the first, and each step's
# time on the whole graph is held against its time on the eighth: a step
# that grows linearly (or as n log n) takes about 8 times as long, a
# quadratic one 64 times. A step whose ratio is above LIMIT (24) is measured
# again, up to three times (the start only once), and fails only when every
# try is above it. Times below 0.05 s count as 0.05 s, the
# resolution of this measurement.
#
#   deep_path.sh PROGRAM [VERTICES [SLOWDOWN]]
#
# SLOWDOWN (default 1) multiplies the guard against a hanging program (four
# minutes per session), for sanitizer builds.
set -euo pipefail

program=$1
n=${2:-1000000}
slowdown=${3:-1}
limit=24
floor=0.05
guard=$((240 * slowdown))
work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

path_file() {
  awk -v n="$1" 'BEGIN { print n; print n - 1; for (i = 0; i < n - 1; i++) print i, i + 1, 1 }'
}
# A w x w grid, weights from a fixed linear congruential sequence.
grid_file() {
  awk -v w="$1" 'BEGIN {
    h = w; x = 12345
    print w * h; print (w - 1) * h + w * (h - 1)
    for (r = 0; r < h; r++) for (c = 0; c < w; c++) {
      v = r * w + c
      if (c + 1 < w) { x = (x * 1103515245 + 12345) % 2147483648; print v, v + 1, 1 + x % 1000000 }
      if (r + 1 < h) { x = (x * 1103515245 + 12345) % 2147483648; print v, v + w, 1 + x % 1000000 }
    } }'
}

declare -A fd pid
# start NAME [ARGS...]: the program in $work/NAME, reading its typed input
# from a FIFO.
start() {
  local name=$1 dir=$work/$1 descriptor
  shift
  mkfifo "$dir/input"
  (cd "$dir" && exec timeout "$guard" "$program" "$@" <input >stdout 2>stderr) &
  pid[$name]=$!
  pids+=($!)
  exec {descriptor}>"$dir/input"
  fd[$name]=$descriptor
}

prompt=$'10) Programm beenden\n? > '
# await NAME BEFORE: waits until session NAME printed more than BEFORE bytes
# and ends on the menu prompt again; prints the seconds it took. Fails when
# the program ended (or was stopped by the guard) instead.
await() {
  local name=$1 before=$2 begin=$EPOCHREALTIME size
  while true; do
    size=$(stat -c %s "$work/$name/stdout" 2>/dev/null || echo 0)
    if ((size > before)) && [[ $(tail -c ${#prompt} "$work/$name/stdout") == "$prompt" ]]; then break; fi
    if ! kill -0 "${pid[$name]}" 2>/dev/null; then
      echo "$name: the program ended early" >&2
      head -c 3000 "$work/$name/stderr" >&2
      return 1
    fi
    sleep 0.01
  done
  awk -v a="$begin" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
# check NAME TS TL: the ratio of a step's times on the whole and the eighth.
check() {
  local ratio
  ratio=$(awk -v s="$2" -v l="$3" -v f="$floor" 'BEGIN { printf "%.1f", l / (s > f ? s : f) }')
  echo "$1: $3 s on the whole, $2 s on an eighth: ratio $ratio (limit $limit)"
  awk -v r="$ratio" -v m="$limit" 'BEGIN { exit !(r <= m) }'
}
# start_step SMALL LARGE NAME [ARGS...]: starts both sessions one after the
# other and checks the ratio of their times to the first menu.
start_step() {
  local small=$1 large=$2 name=$3 ts tl
  shift 3
  start "$small" "$@"
  ts=$(await "$small" 0)
  start "$large" "$@"
  tl=$(await "$large" 0)
  check "$name" "$ts" "$tl" || { echo "$name grows faster than n log n"; exit 1; }
}
# step SMALL LARGE NAME INPUT [LARGE_INPUT]: types INPUT into both sessions
# (LARGE_INPUT into the whole one, when given), the eighth first, and checks
# the ratio of their times, up to three tries.
step() {
  local small=$1 large=$2 name=$3 input=$4 large_input=${5:-$4} try before ts tl
  for try in 1 2 3; do
    before=$(stat -c %s "$work/$small/stdout")
    echo "$input" >&"${fd[$small]}"
    ts=$(await "$small" "$before")
    before=$(stat -c %s "$work/$large/stdout")
    echo "$large_input" >&"${fd[$large]}"
    tl=$(await "$large" "$before")
    check "$name" "$ts" "$tl" && return 0
  done
  echo "$name grows faster than n log n"
  exit 1
}
# finish NAME: ends session NAME and checks that it ended well.
finish() {
  local name=$1 status=0
  echo 10 >&"${fd[$name]}"
  exec {fd[$name]}>&-
  wait "${pid[$name]}" || status=$?
  if [[ $status -ne 0 || -s $work/$name/stderr ]]; then
    echo "$name: exit status $status"
    head -c 3000 "$work/$name/stderr"
    exit 1
  fi
}

mkdir "$work/eighth" "$work/whole" "$work/grid-eighth" "$work/grid"
path_file $((n / 8)) >"$work/eighth/graph1.txt"
path_file "$n" >"$work/whole/graph1.txt"
# The start runs the self-check, which reads graph1.txt again and again.
start_step eighth whole start
step eighth whole load '1 1'
step eighth whole dfs '2 0'
step eighth whole bfs '3 0'
step eighth whole prim '4 0'
step eighth whole kruskal '5'
# The shortest path to the last vertex of each path.
step eighth whole dijkstra "6 0 $((n / 8 - 1))" "6 0 $((n - 1))"
step eighth whole print '7'
finish eighth
finish whole

# The visiting orders as the program must print them.
out=$work/whole/stdout
awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%s%d", (i ? " -> " : ""), i; print "" }' >"$work/dfs"
awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "%d ", i; print "" }' >"$work/bfs"
failed=0
grep -q -x -F -f "$work/dfs" "$out" || { echo "depth-first visiting order missing"; failed=1; }
grep -q -x -F -f "$work/bfs" "$out" || { echo "breadth-first visiting order missing"; failed=1; }
verdicts=$(grep -c -x 'Graph ist zusammenhaengend' "$out" || true)
[[ $verdicts -eq 2 ]] || { echo "expected two verdicts 'Graph ist zusammenhaengend', found $verdicts"; failed=1; }
last=$(grep -c -x "$((n - 1)) -> $((n - 2))" "$out" || true)
[[ $last -eq 2 ]] || { echo "expected the parent of the last vertex in both edge-to arrays"; failed=1; }
weights=$(grep -c -x "Gewicht: $((n - 1))" "$out" || true)
[[ $weights -eq 2 ]] || { echo "expected both spanning trees to weigh $((n - 1)), found $weights"; failed=1; }
grep -q -x "Kosten: $((n - 1))" "$out" || { echo "shortest path cost missing"; failed=1; }
grep -q -x "$((n - 1)) -> $((n - 2))\[1\]" "$out" || { echo "adjacency list of the last vertex missing"; failed=1; }
[[ $failed -eq 0 ]] || exit 1

# The grid and its eighth (354 x 354 is 125,316 vertices).
grid_file 354 >"$work/grid-eighth/graph1.txt"
grid_file 1000 >"$work/grid/graph1.txt"
start_step grid-eighth grid 'grid start' --skip-self-check
step grid-eighth grid 'grid load' '1 1'
step grid-eighth grid 'grid kruskal' '5'
finish grid-eighth
finish grid
grep -q -F 'Minimaler Spannbaum(MST) nach Kruskal' "$work/grid/stdout" || { echo "grid: no Kruskal tree"; exit 1; }
