#!/usr/bin/env bash
# The second build: clang with libc++ in build-libcxx (Release), the whole
# suite there, and its program held byte for byte against a libstdc++
# build's: --trace texts, --html pages and menu sessions on random
# tie-heavy graphs (scripts/compare_traces.py), the self-check's report, and
# --dot (the reader's verdict and the shortest number texts) on every graph
# file of the reader's fuzz corpus, the one the fuzzer grew included.
#
#   scripts/libcxx.sh [CMAKE ARGUMENT...]
#
# LIBSTDCXX_PROGRAM names the libstdc++ build's kantenwerk (default: one
# built in build-libstdcxx); LIBCXX_COMPARE="TRACES PAGES MENUS" the number
# of graphs of each comparison (default "3000 500 3000"); LIBCXX_CTEST_ARGS
# what ctest is given (default: all but the browser's five-minute walk over
# the pages, whose bytes the comparison holds to the libstdc++ build's, where
# the walk runs; LIBCXX_CTEST_ARGS= runs it too).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh libcxx
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
read -r traces pages menus <<<"${LIBCXX_COMPARE:-3000 500 3000}"

reference=${LIBSTDCXX_PROGRAM:-}
if [[ -z $reference ]]; then
  cmake -S . -B build-libstdcxx -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build build-libstdcxx --target kantenwerk -j "$jobs" >/dev/null
  reference=$PWD/build-libstdcxx/kantenwerk
fi
reference=$(realpath "$reference")

bash scripts/check_build_folder.sh build-libcxx "$0"
CXX=clang++ CXXFLAGS=-stdlib=libc++ cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-libcxx -j "$jobs"
program=$PWD/build-libcxx/kantenwerk
if ! ldd "$program" | grep -q 'libc++\.so'; then
  echo "libcxx.sh: $program is not linked with libc++" >&2
  exit 1
fi
read -r -a ctest_args <<<"${LIBCXX_CTEST_ARGS--E ^trace_page_browser\$}"
(cd build-libcxx && ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$jobs}" "${ctest_args[@]}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 scripts/compare_traces.py "$reference" "$program" "$work/compare" "$traces" "$pages" "$menus"

# The self-check's report and the shipped files' menu, then every file of
# the reader's corpus through --dot, with and without an algorithm.
different=0
same() {  # same INPUT COMMAND...: the two programs print the same and end alike
  local input=$1
  shift
  local a b
  a=$(cd "$work" && { "$reference" "$@" <"$input" 2>&1; echo "status $?"; })
  b=$(cd "$work" && { "$program" "$@" <"$input" 2>&1; echo "status $?"; })
  if [[ $a != "$b" ]]; then
    echo "DIFFERENT: $*"
    different=$((different + 1))
  fi
}
printf '1 1 2 0 4 0 5 6 0 6 7 10\n' >"$work/tour"
same "$work/tour" "$PWD/data"
files=0
for file in tests/fuzz/corpus/* build-fuzz/corpus-graph_file_fuzzer/*; do
  [[ -f $file ]] || continue
  file=$(realpath "$file")
  same /dev/null --dot "$file"
  same /dev/null --dot "$file" kruskal
  files=$((files + 1))
done
echo "compared the self-check and $files corpus files' --dot (2 calls each): $different different"
[[ $different -eq 0 ]]
