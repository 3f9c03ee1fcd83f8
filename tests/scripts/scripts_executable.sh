#!/usr/bin/env bash
# Every script the README tells the reader to run can be run as written.
#
#   scripts_executable.sh SOURCE_DIR
set -euo pipefail

cd "$1"
failed=0
for script in $(grep -oE '(\./)?[A-Za-z0-9_./-]+\.sh' README.md | sed 's|^\./||' | sort -u); do
  [[ -e $script ]] || continue
  if [[ ! -x $script ]]; then
    echo "$script is named in README.md but is not executable (git update-index --chmod=+x $script)"
    failed=1
  fi
done
exit $failed
