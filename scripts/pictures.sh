#!/usr/bin/env bash
# Makes the README's pictures: for each line of docs/pictures.txt, the DOT
# text of the program (docs/NAME.dot) and Graphviz's drawing of it
# (docs/NAME.svg); and one step of the --html page of Dijkstra from 0 to 6, with its table and its line,
# on graph1.txt, as headless Chromium shows it (docs/graph1-dijkstra-step.png); the two pages of the
# worksheet of Prim from 0 after step 7 as Chromium prints it on A4 (docs/graph1-prim-worksheet-1.png and -2.png,
# through pdftoppm); and a small page to open without the program, breadth-first search on graph1.txt
# (docs/page-sample.html).
#
#   scripts/pictures.sh [PROGRAM]    (default: build/kantenwerk, built first)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-}
if [[ -z $program ]]; then
  bash scripts/setup.sh run chromium poppler-utils
  cmake -S . -B build >/dev/null
  jobs=()
  [[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
  cmake --build build --target kantenwerk "${jobs[@]}" >/dev/null
  program=build/kantenwerk
fi
while read -r name graph algorithm; do
  [[ -z $name || $name == \#* ]] && continue
  # shellcheck disable=SC2086 # the algorithm's words are separate arguments
  "$program" --dot "data/$graph" $algorithm >"docs/$name.dot"
  dot -Tsvg "docs/$name.dot" >"docs/$name.svg"
  echo "docs/$name.svg"
done <docs/pictures.txt

"$program" --html data/graph1.txt bfs 0 -o docs/page-sample.html
echo "docs/page-sample.html"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --html data/graph1.txt dijkstra 0 6 >"$work/page.html"
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
  --disable-sync "--user-data-dir=$work/profile" --hide-scrollbars --window-size=1600,900)
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)  # Chromium refuses to run as root with its sandbox
chromium "${flags[@]}" --screenshot="$PWD/docs/graph1-dijkstra-step.png" "file://$work/page.html#schritt-11" \
  >/dev/null 2>&1
echo "docs/graph1-dijkstra-step.png"

# The worksheet is what its button prints: a copy of the page presses it
# once the page has started, and Chromium prints that.
"$program" --html data/graph1.txt prim 0 >"$work/prim.html"
printf '%s\n' '<script>window.print = () => {}; document.getElementById("print-worksheet").click();</script>' \
  >>"$work/prim.html"
chromium "${flags[@]}" --no-pdf-header-footer --print-to-pdf="$work/worksheet.pdf" "file://$work/prim.html#schritt-7" \
  >/dev/null 2>&1
pdftoppm -png -r 60 "$work/worksheet.pdf" "$work/worksheet"
for page in 1 2; do
  cp "$work/worksheet-$page.png" "docs/graph1-prim-worksheet-$page.png"
  echo "docs/graph1-prim-worksheet-$page.png"
done
