#!/bin/sh
# Folders named in bytes that are no UTF-8 (Latin-1's "é" is the byte 0xE9)
# are folders like any other: a portable copy in one starts, with its
# settings beside it; an installed copy in one without its message file
# reports the full paths it looked in, with the odd byte shown as \xe9; a home
# folder named so takes the catch log's folder under that very name.
#   usage: file_names.sh PELORIN SOURCE_DIR
set -u
pelorin=$1
source=$2

. "$(dirname "$0")/../support/xvfb.sh"
make_work filenames
failed=0
fail() { echo "FAIL: $*"; failed=1; }
e=$(printf '\351')

# Starts $1 with the environment that follows, for at most a second and a half;
# $alive tells whether it was still running then.
start() {
  program=$1
  shift
  env "$@" QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" &
  app=$!
  end_on_exit $app
  for _ in $(seq 15); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  alive=0
  kill -0 $app 2>/dev/null && alive=1
  kill $app 2>/dev/null
  wait $app 2>/dev/null
}

# A portable copy, with its settings beside it.
portable="$work/caf$e"
mkdir -p "$portable"
cp "$pelorin" "$source/data/qelpin.mes" "$source/data/qelpin.wav" "$portable/"
printf '[window]\nzoom=2\nx=10\ny=10\n' >"$portable/pelorin.ini"
start "$portable/pelorin" HOME="$work/home"
[ "$alive" -eq 1 ] || fail "the portable copy did not start: $(cat "$work/err")"
grep -q 'pelorin:' "$work/err" && fail "the portable copy said: $(cat "$work/err")"

# An installed copy without its message file.
installed="$work/inst$e"
mkdir -p "$installed/bin" "$work/home"
cp "$pelorin" "$installed/bin/"
start "$installed/bin/pelorin" HOME="$work/home" XDG_DATA_HOME="$work/data"
shown="$work/inst\\xe9"
expected="pelorin: $shown/share/pelorin/qelpin.mes: file not found; qelpin.mes was looked for in $shown/bin, $work/data/pelorin and $shown/share/pelorin"
grep -qxF "$expected" "$work/err" || {
  fail "not the report of the missing message file"
  echo "--- expected"; echo "$expected"; echo "--- standard error"; cat "$work/err"
}

# A home folder named so.
mkdir -p "$installed/share/pelorin" "$work/h$e"
cp "$source/data/qelpin.mes" "$installed/share/pelorin/"
start "$installed/bin/pelorin" HOME="$work/h$e" XDG_DATA_HOME= XDG_CONFIG_HOME=
[ "$alive" -eq 1 ] || fail "the installed copy did not start with that home: $(cat "$work/err")"
[ -d "$work/h$e/.local/share/pelorin" ] ||
  fail "the catch log's folder is not in the home folder: $(find "$work" -name pelorin -type d)"

[ "$failed" -eq 0 ] && echo "each folder named in other bytes served as it is"
exit "$failed"
