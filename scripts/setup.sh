#!/usr/bin/env bash
# Installs the Debian packages of one set, and does nothing when all is there:
#
#   setup.sh run  [PACKAGE...]   building and running (the --html page needs dot,
#                                the Werkbank nlohmann-json)
#   setup.sh test [PACKAGE...]   that, and what the tests run: valgrind,
#                                headless Chromium driven by Selenium,
#                                rsvg-convert and pdftoppm for the page's
#                                picture and print, and {fmt} and fast_float,
#                                whose number texts are held against the
#                                library's
#   setup.sh libcxx [PACKAGE...] the test set and clang with libc++, for
#                                the second build (scripts/libcxx.sh)
#   setup.sh page [PACKAGE...]   the run set, and what makes kantenwerk.html:
#                                emscripten, node, npm, {fmt} and fast_float
#                                (scripts/page.sh)
#
# Extra package names are for optional tools (the fuzzing build needs clang
# and libclang-rt-14-dev, the benchmark libboost-graph-dev and hyperfine, for
# instance). Without root and without sudo it prints the line to run as root.
set -euo pipefail

usage="usage: scripts/setup.sh run|test|libcxx|page [PACKAGE...]"
[[ $# -gt 0 ]] || { echo "$usage" >&2; exit 2; }
set_name=$1
shift

wanted=(cmake g++ make catch2 graphviz nlohmann-json3-dev)
case $set_name in
  run) ;;
  page) wanted+=(emscripten nodejs npm libfmt-dev libfast-float-dev) ;;
  test | libcxx)
    wanted+=(valgrind chromium chromium-driver python3-selenium librsvg2-bin poppler-utils libfmt-dev
      libfast-float-dev)
    [[ $set_name == libcxx ]] && wanted+=(clang libc++-dev libc++abi-dev)
    # Chromium sandboxes itself in user namespaces; where a user may not make
    # them (many containers), a non-root user needs the setuid helper. Root
    # runs the browser without a sandbox.
    if [[ $(id -u) -ne 0 ]] && ! unshare --user true 2>/dev/null; then
      wanted+=(chromium-sandbox)
    fi
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
wanted+=("$@")

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' && return 0
  # A nodejs from elsewhere (NodeSource's) brings its own npm.
  [[ $1 == npm ]] && command -v npm >/dev/null
}

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Each apt-get is told not to ask: sudo does not pass the caller's
# environment on, and a root shell may not have it set.
update=(env DEBIAN_FRONTEND=noninteractive apt-get update)
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}")
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "kantenwerk needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  ${update[*]} && ${install[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" "${update[@]}"
"${sudo[@]}" "${install[@]}"
