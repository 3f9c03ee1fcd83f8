#!/usr/bin/env bash
# Fails when a registered test has no TIMEOUT: a test that hangs must end
# by itself, not at an outer limit.
#
#   every_test_has_timeout.sh BUILD_DIR
set -euo pipefail
ctest --test-dir "$1" --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
missing = [t["name"] for t in tests
           if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in t.get("properties", []))]
for name in missing:
    print("no TIMEOUT:", name)
print(len(tests), "tests,", len(missing), "without a timeout")
sys.exit(1 if missing or not tests else 0)
'
