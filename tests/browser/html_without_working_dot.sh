#!/usr/bin/env bash
# Without a dot that draws, --html writes no page: one line on standard
# error, nothing on standard output, and status 1. Without dot on PATH the
# line names the Debian package; a dot that fails after some SVG (a stand-in
# first on PATH) fails the page. With -o, a page of that name stays as it
# was and nothing else is left beside it.
#
#   html_without_working_dot.sh PROGRAM DATA_DIR
set -uo pipefail
program=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/failing" "$work/pages"
printf '#!/bin/sh\ncat >/dev/null\necho "<svg></svg>"\nexit 1\n' >"$work/failing/dot"
chmod +x "$work/failing/dot"
failed=0

# PATH, then the expected standard error.
cases=(
  "$work/empty" "kantenwerk: --html braucht Graphviz' dot; es fehlt (Debian-Paket graphviz)"
  "$work/failing:$PATH" "kantenwerk: dot ist gescheitert; die Schritte zeigt kantenwerk --trace"
)
for ((k = 0; k < ${#cases[@]}; k += 2)); do
  path=${cases[k]}
  expected=${cases[k + 1]}
  (cd "$data_dir" && PATH=$path "$program" --html graph1.txt prim 0 >"$work/stdout" 2>"$work/stderr")
  status=$?
  stderr=$(<"$work/stderr")
  if [[ $status -ne 1 || $stderr != "$expected" || -s $work/stdout ]]; then
    echo "PATH=$path: status $status, $(wc -c <"$work/stdout") bytes of page, standard error: $stderr"
    failed=1
  fi
  echo 'the old page' >"$work/pages/seite.html"
  (cd "$data_dir" && PATH=$path "$program" --html graph1.txt prim 0 -o "$work/pages/seite.html" 2>"$work/stderr")
  status=$?
  if [[ $status -ne 1 || $(<"$work/pages/seite.html") != 'the old page' || $(ls -A "$work/pages") != seite.html ]]; then
    echo "PATH=$path with -o: status $status, the folder holds $(ls -A "$work/pages" | tr '\n' ' ')," \
      "the page reads $(head -c 40 "$work/pages/seite.html")"
    failed=1
  fi
done
exit $failed
