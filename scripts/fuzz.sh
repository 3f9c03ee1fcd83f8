#!/usr/bin/env bash
# Fuzzes for FUZZ_SECONDS each (default 60), from the committed seed corpora:
# the graph file reader and every algorithm (graph_file_fuzzer), then the
# console's menu loop on generated graph files and typed bytes
# (console_fuzzer), then the command line, read and run in a folder of its
# own with a stand-in dot, and the traces and pages of every algorithm on
# generated graph files (trace_fuzzer), then the Werkbank's request handler
# without a socket (werkbank_fuzzer). A finding
# fails, and its input is printed.
#
#   scripts/fuzz.sh [-DOPTION=VALUE ...] [graph_file_fuzzer|console_fuzzer|trace_fuzzer|werkbank_fuzzer]
#
# (default: all four); -D options go to CMake, e.g. -DKANTENWERK_WERROR=ON.
# Inputs may grow to 4 KiB (the Werkbank's to 16 KiB, which holds a real
# drawing after its request), and reach that length early in the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
targets=()
# Off unless asked for, so that an earlier -Werror does not stay in the cache.
cmake_options=(-DKANTENWERK_WERROR=OFF)
for arg in "$@"; do
  case $arg in
    -D*) cmake_options+=("$arg") ;;
    *) targets+=("$arg") ;;
  esac
done
[[ ${#targets[@]} -gt 0 ]] || targets=(graph_file_fuzzer console_fuzzer trace_fuzzer werkbank_fuzzer)
bash scripts/setup.sh run clang libclang-rt-14-dev llvm-14
# A finding's stack names functions and lines only through llvm-symbolizer,
# which Debian's llvm-14 has under a versioned name.
symbolizer=$(command -v llvm-symbolizer llvm-symbolizer-14 /usr/lib/llvm-14/bin/llvm-symbolizer | head -n 1 || true)
if [[ -n $symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
else
  echo "fuzz.sh: no llvm-symbolizer (Debian package llvm-14): a finding's stack shows addresses only" >&2
fi
CXX=clang++ cmake -S . -B build-fuzz -DKANTENWERK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_options[@]}" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs; else one per core.
jobs=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
cmake --build build-fuzz --target "${targets[@]}" "${jobs[@]}"

status=0
for target in "${targets[@]}"; do
  case $target in
    graph_file_fuzzer) seeds=tests/fuzz/corpus ;;
    console_fuzzer) seeds=tests/fuzz/console_corpus ;;
    trace_fuzzer) seeds=tests/fuzz/trace_corpus ;;
    werkbank_fuzzer) seeds=tests/fuzz/werkbank_corpus ;;
    *) echo "unknown fuzz target $target" >&2; exit 2 ;;
  esac
  # Absolute paths: the console fuzzer runs in a folder of its own.
  corpus=$PWD/build-fuzz/corpus-$target
  findings=$PWD/build-fuzz/findings-$target
  seeds=$PWD/$seeds
  mkdir -p "$corpus" "$findings"
  echo "=== $target for $seconds s ==="
  length=4096
  [[ $target != werkbank_fuzzer ]] || length=16384
  build-fuzz/tests/$target -max_total_time="$seconds" -max_len=$length -len_control=10 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds" || status=$?
  for finding in "$findings"/*; do
    [[ -e $finding ]] || continue
    echo "=== $target reproducer $finding (as text, then hex) ==="
    cat -v "$finding"
    echo
    od -A d -t x1 "$finding" | head -n 40
  done
done
exit $status
