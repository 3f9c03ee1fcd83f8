#!/usr/bin/env bash
# Without Graphviz's dot on PATH, --html names the Debian package it needs,
# in one line, and ends with status 1.
#
#   html_without_dot.sh PROGRAM DATA_DIR
set -uo pipefail
program=$1
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
stderr=$(cd "$2" && PATH=$empty "$program" --html graph1.txt prim 0 2>&1 >/dev/null)
status=$?
expected="kantenwerk: --html braucht Graphviz' dot; es fehlt (Debian-Paket graphviz)"
if [[ $status -ne 1 || $stderr != "$expected" ]]; then
  echo "status $status, standard error: $stderr"
  exit 1
fi
