#!/usr/bin/env bash
# When the page's browser test cannot have its browser, it fails with one
# line that says why, not with Selenium's stack: a chromedriver that quits
# at once (a stand-in, after the real Chromium started), none at the given
# path, and a Chromium (a stand-in) that quits saying it has no sandbox.
#
#   browser_start_failure.sh PROGRAM DATA_DIR
set -euo pipefail

program=$1
data_dir=$2
script=$(dirname "$0")/trace_page.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/chromedriver" <<'STUB'
#!/bin/sh
echo "Starting ChromeDriver on port $1"
echo "bind() failed: Cannot assign requested address (99)" >&2
exit 1
STUB
cat >"$work/chromium" <<'STUB'
#!/bin/sh
echo "[1:1:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox!" >&2
exit 1
STUB
chmod +x "$work/chromedriver" "$work/chromium"

failed=0
# expect NAME TEXT VARIABLE=VALUE...: the test fails, with one line on
# standard error that holds TEXT.
expect() {
  local name=$1 text=$2
  shift 2
  local status=0
  # The browser fails before the test needs its dump program and second
  # graph, so the program and a shipped graph stand in for them.
  env "$@" /usr/bin/python3 "$script" "$program" "$data_dir" "$work" "$program" "$data_dir/graph1.txt" \
    >"$work/out" 2>"$work/err" || status=$?
  if [[ $status -eq 0 || $(wc -l <"$work/err") -ne 1 || -s $work/out ]] || ! grep -q -F "$text" "$work/err"; then
    echo "$name: status $status, expected a failure and one line with '$text'; it wrote:"
    cat "$work/out" "$work/err"
    failed=1
  fi
}

expect "driver quits" "chromedriver $work/chromedriver did not start (status 1): bind() failed: Cannot assign" \
  KANTENWERK_CHROMEDRIVER="$work/chromedriver"
expect "no driver" "no chromedriver at $work/none (Debian package chromium-driver" \
  KANTENWERK_CHROMEDRIVER="$work/none"
expect "browser quits" "Chromium $work/chromium did not start (status 1): [1:1:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox!" \
  KANTENWERK_CHROMIUM="$work/chromium"
exit $failed
