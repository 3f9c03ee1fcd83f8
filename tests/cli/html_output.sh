#!/usr/bin/env bash
# Where --html puts its page: -o and --output write exactly what standard
# output gets; a terminal gets a one-line refusal instead (checked through a
# pseudo-terminal); a file that cannot be written, or a write cut short, fails
# without a trace of a page and keeps the page that was there; a dot that
# takes its time is announced on standard error.
#
#   html_output.sh PROGRAM DATA_DIR
set -uo pipefail
program=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data_dir"/graph1.txt "$work"/
cd "$work"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

"$program" --html graph1.txt prim 0 >piped.html 2>piped.err || fail "piped page: status $?"
[[ -s piped.html && ! -s piped.err ]] || fail "piped page: $(wc -c <piped.html) bytes, standard error: $(<piped.err)"
for option in -o --output; do
  rm -f written.html
  "$program" --html graph1.txt prim 0 "$option" written.html >out.txt 2>err.txt || fail "$option: status $?"
  cmp -s piped.html written.html || fail "$option: the file differs from the piped page"
  [[ ! -s out.txt && ! -s err.txt ]] || fail "$option: printed $(cat out.txt err.txt)"
done
# -o may stand before the algorithm, too.
"$program" --html graph1.txt -o before.html prim 0 && cmp -s piped.html before.html || fail "-o before the algorithm"

# Status, then standard error, of a call whose standard output is a terminal,
# then how many bytes the terminal got. The terminal is read while the
# program runs, so a page written to it cannot fill the pseudo-terminal's
# buffer and stall the program; a program still running after 60 s is
# killed and reported.
on_terminal() {
  /usr/bin/python3 - "$@" <<'PY'
import os, pty, select, subprocess, sys, time
leader, follower = pty.openpty()
run = subprocess.Popen(sys.argv[1:], stdout=follower, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
os.close(follower)
shown = b""
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    ready, _, _ = select.select([leader], [], [], 0.1)
    if not ready:
        if run.poll() is not None:
            break
        continue
    try:
        piece = os.read(leader, 65536)
    except OSError:
        break
    if not piece:
        break
    shown += piece
# The terminal closes as the program ends, a moment before it has exited.
try:
    run.wait(timeout=max(0.0, deadline - time.monotonic()))
except subprocess.TimeoutExpired:
    run.kill()
    run.wait()
    print("still running after 60 s")
error = run.stderr.read()
print(run.wait())
print(error.decode(), end="")
print("terminal:", len(shown))
PY
}
expected=$'2\nkantenwerk: --html schreibt eine HTML-Seite, nicht aufs Terminal: -o seite.html oder > seite.html anhängen\nterminal: 0'
got=$(on_terminal "$program" --html graph1.txt prim 0)
[[ $got == "$expected" ]] || fail "terminal without -o: $got"
rm -f tty.html
got=$(on_terminal "$program" --html graph1.txt prim 0 -o tty.html)
[[ $got == $'0\nterminal: 0' ]] && cmp -s piped.html tty.html || fail "terminal with -o: $got"

# A page that cannot be written: status 1, one line, no file.
mkdir folder
for target in folder missing/seite.html; do
  "$program" --html graph1.txt prim 0 -o "$target" >out.txt 2>err.txt
  status=$?
  [[ $status -eq 1 && $(<err.txt) == "kantenwerk: $target: lässt sich nicht schreiben" && ! -s out.txt ]] ||
    fail "-o $target: status $status, $(<err.txt)"
done
[[ ! -e missing ]] || fail "a folder was made for the page"

# A write that fails midway (a file size limit of 8 KB, its signal ignored so
# that the write reports it): the page already there stays as it was, no
# fragment is left beside it, status 1 and the one line.
mkdir limited
echo 'the old page' >limited/seite.html
(
  trap '' XFSZ
  ulimit -f 8
  exec "$program" --html graph1.txt prim 0 -o limited/seite.html
) >out.txt 2>err.txt
status=$?
[[ $status -eq 1 && $(<err.txt) == "kantenwerk: limited/seite.html: lässt sich nicht schreiben" && ! -s out.txt ]] ||
  fail "size limit: status $status, $(<err.txt)"
[[ $(<limited/seite.html) == 'the old page' ]] || fail "size limit: the old page is lost"
[[ $(ls -A limited) == seite.html ]] || fail "size limit: left $(ls -A limited | tr '\n' ' ')"
(( $(wc -c <piped.html) > 8192 )) || fail "the page is too small for the size limit to matter"
# The same call without the limit replaces the old page, made as any file is.
"$program" --html graph1.txt prim 0 -o limited/seite.html && cmp -s piped.html limited/seite.html ||
  fail "an existing page is not replaced"
[[ $(ls -A limited) == seite.html ]] || fail "replacing: left $(ls -A limited | tr '\n' ' ')"
[[ $(stat -c %a limited/seite.html) == $(touch made && stat -c %a made) ]] ||
  fail "the page's mode is $(stat -c %a limited/seite.html)"

# A name with a right-to-left override reads as given: the override is shown
# as its code, in the title and the heading. U+202E is spelled as its UTF-8
# bytes: bash writes $'\u...' as the escape itself when no UTF-8 locale is set.
rlo=$'\xe2\x80\xae'
name="rlo-${rlo}txt.exe-graph.txt"
cp graph1.txt "$name"
"$program" --html "$name" prim 0 -o rlo.html || fail "format character: status $?"
[[ $(grep -c 'rlo-&lt;U+202E&gt;txt.exe-graph.txt<' rlo.html) -eq 2 ]] || fail "format character: $(grep -a title rlo.html)"
! grep -q "$rlo" rlo.html || fail "format character: the override is in the page"

# A slow dot (a stand-in first on PATH that waits, then draws) is announced.
real_dot=$(command -v dot)
mkdir slow
printf '#!/bin/sh\nsleep 3\nexec %s "$@"\n' "$real_dot" >slow/dot
chmod +x slow/dot
PATH=$work/slow:$PATH "$program" --html graph1.txt prim 0 -o slow.html 2>err.txt || fail "slow dot: status $?"
[[ $(<err.txt) == "kantenwerk: dot zeichnet noch den Graphen (7 Knoten, 11 Kanten) ..." ]] ||
  fail "slow dot: standard error $(<err.txt)"
cmp -s piped.html slow.html || fail "slow dot: another page"

exit $failed
