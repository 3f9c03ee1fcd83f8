#!/usr/bin/env bash
# Makes kantenwerk.html, the Werkbank in one file that runs in any browser
# without a server: installs what it needs (scripts/setup.sh page: Debian's
# emscripten, nodejs and npm; viz.js as page/package-lock.json pins it, from
# the npm registry) and builds it into BUILD_DIR (default: build). Extra
# arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
bash scripts/check_build_folder.sh "$build" "$0"
bash scripts/setup.sh page
locked=$(node -p 'require("./page/package-lock.json").packages["node_modules/@viz-js/viz"].version')
there=$(node -p 'try { require("./page/node_modules/@viz-js/viz/package.json").version } catch (e) { "" }')
if [[ $there != "$locked" ]]; then
  (cd page && npm ci --ignore-scripts --no-audit --no-fund)
fi
cmake -S . -B "$build" "$@"
jobs=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] || jobs=(-j "$(nproc)")
cmake --build "$build" "${jobs[@]}" --target kantenwerk_html
echo "kantenwerk.html: $build/kantenwerk.html"
