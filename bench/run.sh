#!/usr/bin/env bash
# The benchmark: every menu command as a whole session on generated graph
# families, beside the Boost Graph Library running the same algorithms on the
# same files, all in one run. Prints one table (Markdown).
#
#   bench/run.sh [--small] [--runs N] [--only PATTERN]
#
# A command's time is the median session that loads the graph and runs it,
# minus the median session that only loads it; the load's time is the load
# session minus a session that only starts and ends. The peer times itself:
# the median of its runs, for reading the file and building the graph, and
# for the algorithm alone. "Bound" is the goal for a command: 3 x the peer's time plus
# 10 ns per byte the command prints; for the load, half the peer's read.
# Each algorithm's command is followed by its --trace row: the trace's time
# (its run minus the load session) against the menu command's ("ratio" is
# trace / command, "BGL ms" holds the command's), with the goal of 3 x the
# command plus 10 ns per byte the trace prints.
# Sessions skip the self-check; the last rows time the start to the menu with
# the self-check and the family's graph as graph1.txt. --small runs tiny
# graphs once, to show that the benchmark still works, not how fast anything
# is. --only times just the families whose name matches the extended regular
# expression. A second table times the Werkbank's rerun after an edit, a
# third its first page and an edit over HTTP against --html.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
small=0
only=
while [[ $# -gt 0 ]]; do
  case $1 in
    --small) small=1; runs=1 ;;
    --runs) runs=$2; shift ;;
    --only) only=$2; shift ;;
    *) echo "usage: bench/run.sh [--small] [--runs N] [--only PATTERN]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh run libboost-graph-dev hyperfine time python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Building (Release) ..." >&2
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs; else one per core.
jobs=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
cmake --build build-bench --target kantenwerk "${jobs[@]}" >/dev/null
program=$PWD/build-bench/kantenwerk
g++ -O2 -std=c++17 -o "$work/generate" bench/generate.cpp
g++ -O2 -std=c++17 -o "$work/bgl" bench/bgl.cpp

# name | generator arguments | start vertex | Dijkstra's start and target
# In the families with ties the target is the farthest one whose path meets
# a vertex with two closest parents, so that the keyed queue's order decides
# the path printed (target V-1 often has no such vertex on its path).
if [[ $small -eq 1 ]]; then
  families=(
    'random 10^3/10^4|random 1000 10000 1|0|0 999'
    'ties 10^3/10^4 (weights 1-9)|ties 1000 10000 2|0|0 999'
    'path 10^4|path 10000|0|0 9999'
    'grid 30x30|grid 30 30 3|0|0 899'
    'unit weights 10^3/10^4|weights 1000 10000 1 1 1|0|0 999'
    'fan 10^3|fan 1000|0|0 998'
  )
else
  families=(
    'random 10^4/10^5|random 10000 100000 1|0|0 9999'
    'random 10^5/10^6|random 100000 1000000 1|0|0 99999'
    'tie-free weights 10^5/10^6 (1 to 10^12)|weights 100000 1000000 1 1 1000000000000|0|0 99999'
    'ties 10^4/10^5 (weights 1-9)|ties 10000 100000 2|0|0 9999'
    'path 10^6|path 1000000|0|0 999999'
    'grid 1000x1000|grid 1000 1000 3|0|0 999999'
    'unit weights 10^5/10^6|weights 100000 1000000 1 1 1|0|0 1093'
    'unit weights 3*10^5/3*10^6|weights 300000 3000000 1 1 1|0|0 2341'
    'unit grid 1000x1000|unitgrid 1000 1000|0|0 999999'
    'weights {0,1} 10^5/10^6|weights 100000 1000000 1 0 1|0|0 13'
    'weights {1,2} 10^5/10^6|weights 100000 1000000 1 1 2|0|0 16192'
    'weights 1-9 10^5/10^6|weights 100000 1000000 1 1 9|0|0 33983'
    'fan 10^5 (built for the fallback)|fan 100000|0|0 99998'
  )
fi

# Median seconds of a shell command over the runs.
median() {
  hyperfine --style none --runs "$runs" --warmup "$((runs > 1 ? 1 : 0))" --export-csv "$work/time.csv" "$1" \
    >/dev/null 2>&1 || { echo "failed: $1" >&2; exit 1; }
  awk -F, 'NR == 2 { print $4 }' "$work/time.csv"
}

# Peak memory in MB and output bytes of one session.
peak_mb() { /usr/bin/time -f %M bash -c "$1" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.0f", $1 / 1024 }'; }
bytes() { bash -c "$1" | wc -c; }

ms() { awk -v s="$1" 'BEGIN { v = s * 1000; printf "%.1f", (v < 0 ? 0 : v) }'; }

echo "| family | command | kantenwerk ms | BGL ms | ratio | printed | bound ms | met | peak MB |"
echo "|---|---|---:|---:|---:|---:|---:|---|---:|"
for family in "${families[@]}"; do
  IFS='|' read -r name generator start path <<<"$family"
  [[ -z $only || $name =~ $only ]] || continue
  dir=$work/family
  rm -rf "$dir"
  mkdir -p "$dir"
  # shellcheck disable=SC2086 # the generator's words are separate arguments
  "$work/generate" $generator >"$dir/graph1.txt"
  echo "Timing $name ..." >&2

  session() { echo "cd '$dir' && printf '%s\\n' $1 | '$program' --skip-self-check >/dev/null"; }
  printed() { echo "cd '$dir' && printf '%s\\n' $1 | '$program' --skip-self-check"; }
  # Median of one column of the peer's own timing over the runs.
  peer() {
    local column=$1
    shift
    for ((i = 0; i < runs; i++)); do "$work/bgl" "$dir/graph1.txt" "$@"; done |
      awk -v c="$column" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
  }

  t_start=$(median "$(session '10')")
  t_load=$(median "$(session '1 1 10')")
  b_load=$(bytes "$(printed '1 1 10')")
  p_read=$(peer 1 read)
  # Differences below the noise can come out negative; they count as 0.
  ours_load=$(awk -v a="$t_load" -v b="$t_start" 'BEGIN { v = a - b; print (v < 0 ? 0 : v) }')
  bound=$(awk -v p="$p_read" 'BEGIN { print p / 2 }')
  met=$(awk -v o="$ours_load" -v b="$bound" 'BEGIN { print (o <= b ? "yes" : "no") }')
  ratio=$(awk -v o="$ours_load" -v p="$p_read" 'BEGIN { printf "%.2f", (p > 0 ? o / p : 0) }')
  echo "| $name | 1 load (both views) | $(ms "$ours_load") | $(ms "$p_read") | $ratio | | $(ms "$bound") | $met |" \
    "$(peak_mb "$(session '1 1 10')") |"

  for command in "2 $start|dfs $start|2 depth-first search" "3 $start|bfs $start|3 breadth-first search" \
    "4 $start|prim $start|4 Prim" "5|kruskal|5 Kruskal" "6 $path|dijkstra $path|6 Dijkstra" "7||7 adjacency lists"; do
    IFS='|' read -r input peer_args label <<<"$command"
    t_command=$(median "$(session "1 1 $input 10")")
    ours=$(awk -v a="$t_command" -v b="$t_load" 'BEGIN { v = a - b; print (v < 0 ? 0 : v) }')
    out=$(($(bytes "$(printed "1 1 $input 10")") - b_load))
    if [[ -n $peer_args ]]; then
      # shellcheck disable=SC2086 # the algorithm's words are separate arguments
      theirs=$(peer 2 $peer_args)
    else
      theirs=0  # the peer prints nothing; the bound is the printing alone
    fi
    bound=$(awk -v p="$theirs" -v n="$out" 'BEGIN { print 3 * p + n * 1e-8 }')
    met=$(awk -v o="$ours" -v b="$bound" 'BEGIN { print (o <= b ? "yes" : "no") }')
    ratio=$(awk -v o="$ours" -v p="$theirs" 'BEGIN { if (p > 0) printf "%.2f", o / p; else printf "-" }')
    echo "| $name | $label | $(ms "$ours") | $(ms "$theirs") | $ratio | $out B | $(ms "$bound") | $met |" \
      "$(peak_mb "$(session "1 1 $input 10")") |"
    [[ -n $peer_args ]] || continue

    # The same algorithm's --trace, against the menu's command: the goal is
    # 3 x the command plus 10 ns per byte the trace prints. The trace reads
    # the file as the load session does, so that session is taken off.
    trace="cd '$dir' && '$program' --trace graph1.txt $peer_args"
    t_trace=$(median "$trace >/dev/null")
    ours_trace=$(awk -v a="$t_trace" -v b="$t_load" 'BEGIN { v = a - b; print (v < 0 ? 0 : v) }')
    trace_out=$(bytes "$trace")
    bound=$(awk -v c="$ours" -v n="$trace_out" 'BEGIN { print 3 * c + n * 1e-8 }')
    met=$(awk -v o="$ours_trace" -v b="$bound" 'BEGIN { print (o <= b ? "yes" : "no") }')
    ratio=$(awk -v o="$ours_trace" -v c="$ours" 'BEGIN { if (c > 0) printf "%.2f", o / c; else printf "-" }')
    echo "| $name | --trace $peer_args | $(ms "$ours_trace") | (menu) $(ms "$ours") | $ratio | $trace_out B |" \
      "$(ms "$bound") | $met | $(peak_mb "$trace >/dev/null") |"
  done

  # The start with the self-check, which reads graph1.txt 22 times.
  t_full=$(median "cd '$dir' && echo 10 | '$program' >/dev/null")
  met=$(awk -v t="$t_full" 'BEGIN { print (t < 2 ? "yes" : "no") }')
  echo "| $name | start to menu, self-check on it | $(ms "$t_full") | | | | 2000.0 | $met | |"
done

# The Werkbank's rerun after an edit, inside the handler, Graphviz's time
# apart (bench/werkbank.cpp); the goal is Graphviz's time plus 50 ms.
cmake --build build-bench --target werkbank_bench "${jobs[@]}" >/dev/null
build-bench/werkbank_bench data "$((runs < 9 ? 9 : runs))"

# The same over a real socket, one kept-alive connection, against --html of
# the same run in the same run of the benchmark; the goals are 1.2 x --html
# for the first page and 2 ms for an edit.
echo "Timing the Werkbank over HTTP ..." >&2
http_runs=$((runs < 9 ? 9 : runs))
pages=$(mktemp -d)
cp data/graph1.txt "$pages/"
t_html=$(median "cd '$pages' && '$program' --html graph1.txt prim 0 -o seite.html")
rm -rf "$pages"
http_times=$(python3 bench/werkbank_http.py "$program" data "$http_runs")
t_run=$(awk '$1 == "run" { print $2 }' <<<"$http_times")
t_edit=$(awk '$1 == "edit" { print $2 }' <<<"$http_times")
html_ms=$(awk -v s="$t_html" 'BEGIN { print s * 1000 }')
echo
echo "| Werkbank over HTTP (kept alive) | ms | --html ms | ratio | goal | met |"
echo "|---|---:|---:|---:|---|---|"
awk -v r="$t_run" -v h="$html_ms" 'BEGIN { printf "| graph1.txt (7/11), first page, Prim ab 0 | %.2f | %.1f | %.2f | 1.2 x --html | %s |\n", r, h, r / h, (r <= 1.2 * h ? "yes" : "no") }'
awk -v e="$t_edit" 'BEGIN { printf "| graph1.txt, delete 0-3 | %.2f | | | 2 ms | %s |\n", e, (e <= 2 ? "yes" : "no") }'
