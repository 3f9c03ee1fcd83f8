#!/usr/bin/env bash
# The README's pictures must show what the program draws now: the DOT text
# each committed picture was made from must be what the program writes
# today. Otherwise run scripts/pictures.sh.
#
#   pictures_current.sh PROGRAM SOURCE_DIR
set -euo pipefail

program=$1
cd "$2"
failed=0
while read -r name graph algorithm; do
  [[ -z $name || $name == \#* ]] && continue
  [[ -e docs/$name.svg ]] || { echo "docs/$name.svg is missing"; failed=1; }
  # shellcheck disable=SC2086 # the algorithm's words are separate arguments
  if ! "$program" --dot "data/$graph" $algorithm | cmp -s - "docs/$name.dot"; then
    echo "docs/$name.dot is stale: run scripts/pictures.sh"
    failed=1
  fi
done <docs/pictures.txt
exit $failed
