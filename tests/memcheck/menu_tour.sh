#!/usr/bin/env bash
# Runs the program under valgrind through every menu choice on the shipped
# graphs, ending once on choice 10 and once at the end of input. Any memory
# error or leak fails, but for what libc++abi keeps of its own.
#
#   menu_tour.sh PROGRAM DATA_DIR
set -euo pipefail

program=$1
data_dir=$2
suppressions=$(cd "$(dirname "$0")" && pwd)/libcxxabi.supp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data_dir"/graph*.txt "$work"/

tour='1 1  2 0  3 0  4 0  5  6 0 6  7  8 0 1  8 0 2  9 0 1 3  abc  9 0 9 2  8 0 9  1 3  6 1 16  1 9  0 11'
failed=0
for ending in '10' ''; do
  printf '%s %s\n' "$tour" "$ending" >"$work/input"
  if ! (cd "$work" && valgrind --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
    --suppressions="$suppressions" --error-exitcode=1 "$program" <input >/dev/null 2>valgrind.log); then
    echo "valgrind found errors (input ending '${ending:-end of input}'):"
    cat "$work/valgrind.log"
    failed=1
  fi
done
exit $failed
