#!/usr/bin/env bash
# A build folder the user cannot write (as sudo ./run.sh leaves one of
# root's): ./run.sh and ./test.sh stop at once with status 1 and one line
# that names the folder and says what to do, and build nothing. Run as root,
# the scripts are run as the user nobody on a folder of root's.
#
#   build_folder_not_writable.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/build"
echo 'made by another user' >"$work/build/CMakeCache.txt"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod a-w "$work/build/CMakeCache.txt"
fi
failed=0
for script in run.sh test.sh; do
  status=0
  (cd "$source_dir" && BUILD_DIR=$work/build "${as_user[@]}" "./$script" --help >"$work/out" 2>"$work/err") || status=$?
  message=$(<"$work/err")
  if [[ $status -ne 1 || -s $work/out || $(wc -l <"$work/err") -ne 1 || $message != *"$work/build"* ||
    $message != *"rm -rf"* || $message != *BUILD_DIR=* ]]; then
    echo "$script: status $status, standard output $(wc -c <"$work/out") bytes, standard error: $message"
    failed=1
  fi
done
[[ $(ls -A "$work/build") == CMakeCache.txt ]] || { echo "something was built: $(ls -A "$work/build")"; failed=1; }
exit $failed
