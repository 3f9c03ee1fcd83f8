#!/usr/bin/env bash
# Feeds the real program random token streams against random small graph
# files, well-formed and malformed. Every run must end by itself within a few
# seconds with status 0 and nothing on standard error (where the sanitizers
# report).
#
#   console_stress.sh PROGRAM SEED RUNS
set -euo pipefail

program=$1
RANDOM=$2
runs=$3

pick() {
  local -n choices=$1
  printf '%s' "${choices[RANDOM % ${#choices[@]}]}"
}

weights=(0 1 2 3 5 7 9 0.5 2.25 -1 -3 1e308 -1e308 100)
junk=(abc x 2.5 99999999999 -2147483648 2147483647 + - 1e3 '#' 0x10)

# A graph file: mostly well-formed, sometimes with a wrong count, a vertex
# out of range, a stray token or an absurd vertex count.
graph_file() {
  local V=$((RANDOM % 9)) E=$((RANDOM % 14)) declared i
  declared=$E
  case $((RANDOM % 20)) in
    0) declared=$((E + 1)) ;;
    1) V=-$((RANDOM % 3 + 1)) ;;
    2) V=$((RANDOM % 2 ? 10000001 : 0)) ;;
  esac
  case $((RANDOM % 20)) in
    0) return ;;            # empty file
    1) echo "$V"; return ;; # vertex count only
  esac
  echo "$V"
  echo "$declared"
  local n=$((V > 0 ? V : 1))
  for ((i = 0; i < E; i++)); do
    local v=$((RANDOM % n)) w=$((RANDOM % n))
    case $((RANDOM % 60)) in
      0) v=-1 ;;
      1) v=$n ;;
      2) v=$(pick junk) ;;
    esac
    echo "$v $w $(pick weights)"
  done
}

# Menu numbers in and out of range, vertices in and out of the graph,
# weights and non-numeric tokens.
token_stream() {
  local count=$((RANDOM % 80)) i
  ((RANDOM % 4)) && echo "1 $((RANDOM % 3 + 1))"
  for ((i = 0; i < count; i++)); do
    case $((RANDOM % 6)) in
      0 | 1) echo $((RANDOM % 13 - 1)) ;;
      2 | 3) echo $((RANDOM % 10 - 1)) ;;
      4) echo $((RANDOM % 3 + 1)) ;;
      5) pick junk; echo ;;
    esac
  done
  ((RANDOM % 2)) && echo 10
  return 0
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for ((run = 0; run < runs; run++)); do
  rm -rf "$work/run" && mkdir "$work/run"
  for n in 1 2 3; do ((RANDOM % 6)) && graph_file >"$work/run/graph$n.txt"; done
  token_stream >"$work/run/input"
  status=0
  (cd "$work/run" && timeout 20 "$program" <input >stdout 2>stderr) || status=$?
  if [[ $status -ne 0 || -s $work/run/stderr ]]; then
    failed=1
    echo "run $run: exit status $status"
    head -c 3000 "$work/run/stderr"
    for file in "$work"/run/graph*.txt "$work/run/input"; do
      [[ -e $file ]] || continue
      echo "--- $(basename "$file"):"
      tr '\n' ' ' <"$file"
      echo
    done
  fi
done
exit $failed
