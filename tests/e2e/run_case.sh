#!/usr/bin/env bash
# Runs one end-to-end case against the real program and compares, byte for
# byte, everything it prints after its self-check report.
#
#   run_case.sh PROGRAM CASE_DIR DATA_DIR
#
# A case folder holds:
#   input         standard input (absent: empty input)
#   expected      the console text after the report; cases that end on
#                 choice 10 end on the prompt, without a final line break.
#                 "{menu}" stands for the menu's eleven lines and its prompt
#                 "? > ", "{load}" for the load sub-menu and its prompt "?> ".
#   graph*.txt    graph files put into the folder the program starts in
#   shipped       if present, the shipped graph files are put there first,
#                 or into the subfolder the file names, if it names one
#   folder/       if present, copied there too (graph files for a folder
#                 argument, or files for --dot)
#   prepare       if present, a bash script run in that folder before the
#                 program starts, for what git cannot hold (FIFOs, links)
#   report        if present, an extended regular expression that some line
#                 of the self-check report must match
#   args          if present, the program's arguments, one per line
#   whole         if present, `expected` is the whole standard output: the
#                 program prints no self-check report
#   status        if present, the expected exit status (default 0)
#   stderr        if present, the exact expected standard error (default:
#                 nothing)
set -euo pipefail

program=$1
case_dir=$2
data_dir=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -e $case_dir/shipped ]]; then
  target=$work/$(cat "$case_dir/shipped")
  mkdir -p "$target"
  cp "$data_dir"/graph*.txt "$target"/
fi
[[ -d $case_dir/folder ]] && cp -r "$case_dir/folder" "$work"/
for file in "$case_dir"/graph*.txt; do
  [[ -e $file ]] && cp -r "$file" "$work"/
done
[[ -e $case_dir/prepare ]] && (cd "$work" && bash "$case_dir/prepare")
input=$case_dir/input
[[ -e $input ]] || input=/dev/null
args=()
[[ -e $case_dir/args ]] && mapfile -t args <"$case_dir/args"
expected_status=0
[[ -e $case_dir/status ]] && expected_status=$(cat "$case_dir/status")

status=0
(cd "$work" && timeout 120 "$program" "${args[@]}" <"$input" >"$work/stdout" 2>"$work/stderr") || status=$?

failed=0
if [[ $status -ne $expected_status ]]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
if [[ -e $case_dir/stderr ]]; then
  if ! cmp -s "$case_dir/stderr" "$work/stderr"; then
    echo "standard error differs (--- expected, +++ actual):"
    diff -u "$case_dir/stderr" "$work/stderr" | head -n 50 || true
    failed=1
  fi
elif [[ -s $work/stderr ]]; then
  echo "standard error is not empty:"
  head -c 4000 "$work/stderr"
  failed=1
fi

if [[ -e $case_dir/whole ]]; then
  cp "$work/stdout" "$work/console"
  : >"$work/report"
else
  # The report ends with its totals line and one empty line.
  totals=$(grep -a -n -m1 -E '^(All tests passed|No tests ran|assertions: )' "$work/stdout" | cut -d: -f1 || true)
  if [[ -z $totals ]]; then
    echo "no self-check report found"
    head -c 4000 "$work/stdout"
    exit 1
  fi
  head -n $((totals + 1)) "$work/stdout" >"$work/report"
  tail -n +$((totals + 2)) "$work/stdout" >"$work/console"
fi

if [[ -e $case_dir/report ]] && ! grep -a -q -E -f "$case_dir/report" "$work/report"; then
  echo "the report matches no line of: $(cat "$case_dir/report")"
  tail -n 5 "$work/report"
  failed=1
fi

menu=$'Quarnel 4: Graphenalgorithem:\n1) Graph einlesen\n2) Tiefensuche\n3) Breitensuche\n4) MST nach Prim\n5) MST nach Kruskal\n6) Kuerzeste Wege nach Dijkstra\n7) Ausgabe der Adjazenzliste\n8) Kante löschen\n9) Kante hinzufügen\n10) Programm beenden\n? > '
load=$'Graph einlesen\n1) Graph1\n2) Graph2\n3) Graph3\n?> '
MENU=$menu LOAD=$load perl -0pe 's/\{menu\}/$ENV{MENU}/g; s/\{load\}/$ENV{LOAD}/g' "$case_dir/expected" >"$work/expected"

if ! cmp -s "$work/expected" "$work/console"; then
  echo "console text differs (--- expected, +++ actual):"
  diff -u "$work/expected" "$work/console" | head -n 200 || true
  failed=1
fi
exit $failed
