#!/usr/bin/env bash
# ./run.sh writes the program's output alone on standard output and ends
# with the program's status; its own messages and the build's go to
# standard error. It builds in the given folder, which is up to date.
#
#   run_sh_output.sh PROGRAM BUILD_DIR SOURCE_DIR
set -euo pipefail

program=$1
build_dir=$2
source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Compares run.sh's standard output and status with the program's.
same() {
  local name=$1 input=$2
  shift 2
  local status=0 expected_status=0
  (cd "$source_dir/data" && "$program" "$@" <"$input" >"$work/expected" 2>/dev/null) || expected_status=$?
  (cd "$source_dir" && BUILD_DIR=$build_dir ./run.sh "$@" <"$input" >"$work/actual" 2>"$work/stderr") || status=$?
  if ! cmp -s "$work/expected" "$work/actual"; then
    echo "$name: standard output differs from the program's (--- program, +++ run.sh):"
    diff -u "$work/expected" "$work/actual" | head -n 20 || true
    failed=1
  fi
  if [[ $status -ne $expected_status ]]; then
    echo "$name: status $status, the program's is $expected_status"
    failed=1
  fi
  if ! grep -q '^kantenwerk: starting in data/$' "$work/stderr"; then
    echo "$name: run.sh's messages are missing from standard error"
    failed=1
  fi
}

printf '10\n' >"$work/quit"
same "--help" /dev/null --help
same "--dot" /dev/null --dot "$source_dir/data/graph1.txt" prim 0
same "wrong call" /dev/null --bogus
same "menu" "$work/quit" --skip-self-check

# Only paths are taken from the caller's folder: the graph file, or the
# folder; a vertex and an algorithm go as typed, even where files bear their
# names.
caller=$work/caller
mkdir -p "$caller/ordner"
cp "$source_dir/data/graph1.txt" "$caller/g.txt"
cp "$source_dir/data"/graph*.txt "$caller/ordner/"
: >"$caller/prim"
: >"$caller/0"
# Where, then the arguments; run.sh and the program are both called from there.
from_caller() {
  local where=$1 input=$2
  shift 2
  local status=0 expected_status=0
  (cd "$where" && "$program" "$@" <"$input" >"$work/expected" 2>&1) || expected_status=$?
  (cd "$where" && BUILD_DIR=$build_dir "$source_dir/run.sh" "$@" <"$input" >"$work/actual" 2>"$work/stderr") || status=$?
  if ! cmp -s "$work/expected" "$work/actual" || [[ $status -ne $expected_status || $status -ne 0 ]]; then
    echo "run.sh $* from $where: status $status (the program's $expected_status), output (--- program, +++ run.sh):"
    diff -u "$work/expected" "$work/actual" | head -n 20 || true
    failed=1
  fi
}
from_caller "$caller" /dev/null --trace g.txt prim 0
from_caller "$caller" /dev/null --dot g.txt dfs 0
from_caller "$caller" "$work/quit" --skip-self-check ordner
from_caller "$caller/ordner" "$work/quit" --skip-self-check .

# The page of -o lands in the caller's folder, not in data/.
(cd "$caller" && BUILD_DIR=$build_dir "$source_dir/run.sh" --html g.txt prim 0 -o seite.html 2>/dev/null)
(cd "$caller" && "$program" --html g.txt prim 0 >"$work/expected.html")
if ! cmp -s "$work/expected.html" "$caller/seite.html" || [[ -e $source_dir/data/seite.html ]]; then
  echo "run.sh --html ... -o seite.html did not write the page into the caller's folder"
  rm -f "$source_dir/data/seite.html"
  failed=1
fi

# The README's example: relative to the caller's folder, into Graphviz.
(cd "$source_dir" && BUILD_DIR=$build_dir ./run.sh --dot data/graph1.txt prim 0 2>/dev/null) | dot -Tsvg >"$work/prim.svg" ||
  { echo "the --dot picture through run.sh does not draw"; failed=1; }
exit $failed
