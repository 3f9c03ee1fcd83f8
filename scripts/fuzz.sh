#!/usr/bin/env bash
# Fuzzes the graph file reader and every algorithm for FUZZ_SECONDS (default
# 60) from the committed seed corpus. A finding fails, and its input is
# printed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
bash scripts/setup.sh clang libclang-rt-14-dev
CXX=clang++ cmake -S . -B build-fuzz -DKANTENWERK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target graph_file_fuzzer -j "$(nproc)"

mkdir -p build-fuzz/corpus build-fuzz/findings
status=0
build-fuzz/tests/graph_file_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 build-fuzz/corpus tests/fuzz/corpus || status=$?
for finding in build-fuzz/findings/*; do
  [[ -e $finding ]] || continue
  echo "=== reproducer $finding (as text, then hex) ==="
  cat -v "$finding"
  echo
  od -A d -t x1 "$finding" | head -n 40
done
exit $status
