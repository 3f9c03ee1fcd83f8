#!/usr/bin/env bash
# setup.sh run by a user with sudo: apt-get must still be told not to ask
# (sudo resets the environment, so an exported DEBIAN_FRONTEND is lost).
# sudo, apt-get, dpkg-query and id are stand-ins that record what they get;
# sudo clears the environment as the real one does.
#
#   setup_through_sudo.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo 1000
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec env -i PATH="$PATH" LOG="$LOG" "$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset} apt-get $*" >>"$LOG"
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
exit 1
STUB
chmod +x "$work/bin"/*

LOG=$work/log PATH="$work/bin:$PATH" bash "$source_dir/scripts/setup.sh" run kantenwerk-test-package >/dev/null
# Other packages may be missing on this machine too; the package asked for
# must be among those installed, and every call must be told not to ask.
if ! grep -q -x 'DEBIAN_FRONTEND=noninteractive apt-get update' "$work/log" ||
  ! grep -q -E '^DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends (.* )?kantenwerk-test-package$' "$work/log" ||
  grep -q -v '^DEBIAN_FRONTEND=noninteractive ' "$work/log"; then
  echo "apt-get was called so:"
  cat "$work/log"
  exit 1
fi
