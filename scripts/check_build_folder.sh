#!/usr/bin/env bash
# Exits 1 with one line saying what to do when the build folder $1 holds
# anything the caller may not write: a folder left by a run as another user
# (sudo ./run.sh makes one of root's) cannot be built in. $2 names the
# script to call again.
set -euo pipefail
build=$1
script=$2
unwritable=
[[ -e $build ]] && unwritable=$(find "$build" ! -writable -print -quit 2>/dev/null || true)
if [[ -n $unwritable ]]; then
  echo "kantenwerk: the build folder $build is not yours to write ($unwritable, owner $(stat -c %U "$unwritable"))," \
    "left by a run as another user, for example through sudo; remove it (sudo rm -rf $build) or build" \
    "elsewhere: BUILD_DIR=other-build $script" >&2
  exit 1
fi
