#!/usr/bin/env bash
# Where --html puts its page: -o and --output write exactly what standard
# output gets; a terminal gets a one-line refusal instead (checked through a
# pseudo-terminal); a file that cannot be written fails without a trace of a
# page; a dot that takes its time is announced on standard error.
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

# Status, then standard error, of a call whose standard output is a terminal.
on_terminal() {
  /usr/bin/python3 - "$@" <<'PY'
import os, pty, subprocess, sys
leader, follower = pty.openpty()
run = subprocess.run(sys.argv[1:], stdout=follower, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
os.close(follower)
shown = b""
while True:
    try:
        piece = os.read(leader, 65536)
    except OSError:
        break
    if not piece:
        break
    shown += piece
print(run.returncode)
print(run.stderr.decode(), end="")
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
