#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-sanitize exec bash test.sh -DKANTENWERK_SANITIZE=ON "$@"
