#!/bin/sh
# Starts the real program, laid out as installed, where its catches cannot be
# written: the user's folder cannot be made, or the catch log is a folder.
# Each must warn at once on standard error with the path and the cause, and
# play on; nothing is made where the log goes. Where the catches can be
# written, start-up says nothing and makes the folder but not the log.
#   usage: catch_log_warning.sh PELORIN SOURCE_DIR
set -eu
pelorin=$1
source=$2

. "$(dirname "$0")/../support/xvfb.sh"
make_work catchlogwarning
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$work/prefix/bin" "$work/prefix/share/pelorin" "$work/config" "$work/data/pelorin/qelpin.dat"
cp "$pelorin" "$work/prefix/bin/pelorin"
cp "$source/data/qelpin.mes" "$work/prefix/share/pelorin/"
: >"$work/blocker"

# Starts the program with XDG_DATA_HOME=$1, waits for a warning for up to
# five seconds, and answers whether it was still playing a second later.
play() {
  XDG_DATA_HOME=$1 XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
    "$work/prefix/bin/pelorin" >/dev/null 2>"$work/stderr" &
  app=$!
  end_on_exit $app
  for _ in $(seq 50); do grep -q 'warning' "$work/stderr" && break; sleep 0.1; done
  sleep 1
  alive=0
  kill -0 "$app" 2>/dev/null && alive=1
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  [ "$alive" -eq 1 ]
}

expect_warning() {
  grep -qxF "pelorin: warning: $1" "$work/stderr" || {
    fail "$2: not the warning"
    cat "$work/stderr"
  }
}

log="$work/blocker/data/pelorin/qelpin.dat"
play "$work/blocker/data" || fail "a file in the way: the program did not play on"
expect_warning "$log: cannot be opened for appending: cannot make the folder $work/blocker/data: $work/blocker is a file, not a folder" "a file in the way"
[ -f "$work/blocker" ] && [ ! -s "$work/blocker" ] || fail "a file in the way: it was changed"

play "$work/data" || fail "the log is a folder: the program did not play on"
expect_warning "$work/data/pelorin/qelpin.dat: cannot be written: is a folder" "the log is a folder"
[ -z "$(ls -A "$work/data/pelorin/qelpin.dat")" ] || fail "the log is a folder: something was put in it"

play "$work/fresh" || fail "a fresh home: the program did not play on"
grep -q 'warning' "$work/stderr" && fail "a fresh home: a warning: $(cat "$work/stderr")"
[ -d "$work/fresh/pelorin" ] || fail "a fresh home: the folder of the log was not made"
[ -e "$work/fresh/pelorin/qelpin.dat" ] && fail "a fresh home: start-up made the log"

[ "$failed" -eq 0 ] && echo "each warning at once, and the program played on"
exit "$failed"
