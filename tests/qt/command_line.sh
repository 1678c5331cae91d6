#!/bin/sh
# The command line answers before any window exists, so with no display at
# all: --help and --version on standard output with status 0, an unknown
# option named on standard error with the usage and status 2.
#   usage: command_line.sh PELORIN VERSION
set -u
pelorin=$1
version=$2

work=$(mktemp -d /tmp/pelorin-cli.XXXXXX)
trap 'rm -rf "$work"' EXIT
# No display of any kind; a program that reached for one would fail here.
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

failed=0
fail() {
  echo "FAIL: $*"
  echo "--- standard output"; cat "$work/out"
  echo "--- standard error"; cat "$work/err"
  failed=1
}

run() {
  status=0
  "$pelorin" "$@" >"$work/out" 2>"$work/err" || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help ended with status $status"
grep -q '^Usage: pelorin' "$work/out" || fail "--help printed no usage"
grep -q -- '--version' "$work/out" || fail "--help does not list --version"
[ -s "$work/err" ] && fail "--help wrote to standard error"

run --version
[ "$status" -eq 0 ] || fail "--version ended with status $status"
[ "$(cat "$work/out")" = "pelorin $version" ] || fail "--version printed something else"
[ -s "$work/err" ] && fail "--version wrote to standard error"

for wrong in --bogus -x extra; do
  run "$wrong"
  [ "$status" -eq 2 ] || fail "$wrong ended with status $status"
  [ -s "$work/out" ] && fail "$wrong wrote to standard output"
  grep -q -- "unknown option $wrong" "$work/err" || fail "$wrong is not named"
  grep -q '^Usage: pelorin' "$work/err" || fail "$wrong gave no usage"
done

# Nothing of the user's was made on the way.
[ -e "$work/config" ] || [ -e "$work/data" ] && fail "the command line created files"
[ "$failed" -eq 0 ] && echo "--help, --version and unknown options answer as they should"
exit "$failed"
