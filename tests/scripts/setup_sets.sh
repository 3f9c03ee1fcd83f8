#!/usr/bin/env bash
# setup.sh's sets on a machine that lacks every package: the run set asks
# for the build and Graphviz only, the test set for the browser, valgrind and
# the number libraries too (and for chromium-sandbox where a user cannot
# sandbox Chromium without it), the libcxx set for clang and libc++ besides,
# the page set for emscripten, nodejs, npm and the
# number libraries; the line printed without root
# and sudo, run as root, installs them.
# PATH holds only stand-ins (id, sudo, apt-get, dpkg-query, unshare) and the
# few real tools the script uses, so nothing of this machine leaks in.
#
#   setup_sets.sh SOURCE_DIR
set -euo pipefail

setup_sh=$1/scripts/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/nosudo"
for tool in bash grep env; do
  ln -s "$(command -v "$tool")" "$work/nosudo/$tool"
done
cat >"$work/nosudo/id" <<'STUB'
#!/usr/bin/env bash
echo "$USER_ID"
STUB
cat >"$work/nosudo/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset} apt-get $*" >>"$LOG"
STUB
# Installed are the packages named in INSTALLED.
cat >"$work/nosudo/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for package in $INSTALLED; do
  [[ $package == "${!#}" ]] && { printf 'install ok installed'; exit 0; }
done
exit 1
STUB
cat >"$work/nosudo/unshare" <<'STUB'
#!/usr/bin/env bash
[[ $USERNS == yes ]]
STUB
cp "$work/nosudo"/* "$work/bin/"
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec env -i PATH="$PATH" LOG="$LOG" USER_ID=0 "$@"
STUB
# The stand-ins only: chmod on the links to the real tools would reach
# through to /usr/bin, which only root may change.
find "$work/bin" "$work/nosudo" -type f -exec chmod +x {} +

failed=0
fail() {
  echo "$1; apt-get was called so:"
  cat "$work/log"
  failed=1
}

# setup SET USER_ID USERNS [PACKAGE...]: runs setup.sh; its installed
# packages are then in $work/asked, one a line.
setup() {
  local set=$1 user=$2 userns=$3
  shift 3
  : >"$work/log"
  env -i LOG="$work/log" USER_ID="$user" USERNS="$userns" INSTALLED="${INSTALLED:-}" PATH="$work/bin" \
    bash "$setup_sh" "$set" "$@" >/dev/null
  sed -n 's/^DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends //p' "$work/log" |
    tr ' ' '\n' >"$work/asked"
}
asked() { grep -q -x "$1" "$work/asked"; }

build=(cmake g++ make catch2 graphviz nlohmann-json3-dev)
browser=(valgrind chromium chromium-driver python3-selenium librsvg2-bin poppler-utils libfmt-dev libfast-float-dev)
libcxx=(clang libc++-dev libc++abi-dev)

setup run 0 yes kantenwerk-extra
for package in "${build[@]}" kantenwerk-extra; do
  asked "$package" || fail "run set: $package not installed"
done
for package in "${browser[@]}" "${libcxx[@]}" chromium-sandbox; do
  asked "$package" && fail "run set: $package installed, only the tests need it"
done

setup page 0 yes
for package in "${build[@]}" emscripten nodejs npm libfmt-dev libfast-float-dev; do
  asked "$package" || fail "page set: $package not installed"
done
for package in valgrind chromium chromium-driver python3-selenium; do
  asked "$package" && fail "page set: $package installed, only the tests need it"
done
setup test 0 yes
for package in emscripten nodejs npm; do
  asked "$package" && fail "test set: $package installed, only kantenwerk.html needs it"
done

for case in "0 no" "1000 yes"; do
  read -r user userns <<<"$case"
  setup test "$user" "$userns"
  for package in "${build[@]}" "${browser[@]}"; do
    asked "$package" || fail "test set, user $user: $package not installed"
  done
  asked chromium-sandbox && fail "test set, user $user, user namespaces $userns: chromium-sandbox installed"
done
setup test 1000 no
asked chromium-sandbox || fail "test set, user 1000 without user namespaces: chromium-sandbox not installed"
for package in "${libcxx[@]}"; do
  asked "$package" && fail "test set: $package installed, only the second build needs it"
done
setup libcxx 0 yes
for package in "${build[@]}" "${browser[@]}" "${libcxx[@]}"; do
  asked "$package" || fail "libcxx set: $package not installed"
done

INSTALLED="${build[*]} ${browser[*]} kantenwerk-extra" setup test 0 yes kantenwerk-extra
[[ -s $work/log ]] && fail "test set, everything installed: apt-get called"

# No root, no sudo: the last line printed is the command; as root it must
# install what the test set lacks, and tell apt-get not to ask.
: >"$work/log"
status=0
env -i LOG="$work/log" USER_ID=1000 USERNS=no INSTALLED=cmake PATH="$work/nosudo" \
  bash "$setup_sh" test kantenwerk-extra >/dev/null 2>"$work/stderr" || status=$?
[[ $status -eq 1 ]] || fail "no root, no sudo: status $status, not 1"
[[ -s $work/log ]] && fail "no root, no sudo: apt-get called"
line=$(tail -n 1 "$work/stderr")
env -i LOG="$work/log" USER_ID=0 PATH="$work/nosudo" bash -c "$line" ||
  fail "no root, no sudo: the printed line '$line' failed"
expected="g++ make catch2 graphviz nlohmann-json3-dev ${browser[*]} chromium-sandbox kantenwerk-extra"
if ! grep -q -x 'DEBIAN_FRONTEND=noninteractive apt-get update' "$work/log" ||
  ! grep -q -x "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $expected" "$work/log" ||
  [[ $(wc -l <"$work/log") -ne 2 ]]; then
  fail "no root, no sudo: the printed line '$line' does not install '$expected'"
fi

status=0
PATH=$work/bin bash "$setup_sh" kantenwerk-extra 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "no set named: status $status, not 2"
exit $failed
