#!/bin/sh
# The real program at 3x and 4x under Xvfb, where the X server enlarges the
# frames: after a few seconds of animation frames the screen must show the
# scene with each of its pixels a block, exactly as at 1x; and so it must
# where another window covered it and is gone, which Qt shows again from the
# window's backing store. Without a frame (2x, the last run) the scene stands
# below the caption's strip, and the X server enlarges it there.
#   usage: zoomed_window.sh PELORIN SOURCE_DIR [WINDOW_PNG]
# WINDOW_PNG, when given, receives the window at 4x.
set -eu
pelorin=$1
source=$2
keep=${3:-}

. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb xdotool import xlogo /usr/bin/python3
make_work zoomed
mkdir "$work/game" "$work/data"
export XDG_DATA_HOME="$work/data"
cp "$pelorin" "$work/game/pelorin"
cp "$source/data/qelpin.mes" "$work/game/"
start_xvfb 640x700 || exit 1
export QT_LOGGING_RULES=pelorin.frames.debug=true

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  exit 1
}

for run in 3 4 2-frameless; do
  zoom=${run%-frameless}
  strip=0
  [ "$run" = "$zoom" ] || strip=16
  frameless=false
  [ "$strip" = 0 ] || frameless=true
  printf '[window]\nzoom=%s\nframeless=%s\n' "$zoom" "$frameless" >"$work/game/pelorin.ini"
  (cd "$work/game" && exec ./pelorin) 2>"$work/stderr" >/dev/null &
  app=$!
  end_on_exit $app
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Pelorin$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared at ${zoom}x"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = $((152 * zoom)) ] && [ "$HEIGHT" = $(((166 + strip) * zoom)) ] ||
    fail "the window is ${WIDTH}x${HEIGHT} at $run"
  left=$X
  top=$((Y + strip * zoom))
  # Gulls, surf, lamp and ticker have changed many times by then.
  sleep 3
  expect_scene alone ${keep:+"$keep"} || fail "the scene at $run is wrong"
  grep -q 'frames scaled by the X server' "$work/stderr" ||
    fail "the X server did not scale the frames at $run"
  xlogo -geometry "$((100 * zoom))x$((100 * zoom))+$((left + 20 * zoom))+$((top + 20 * zoom))" &
  cover=$!
  end_on_exit $cover
  sleep 1
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  sleep 0.5
  expect_scene alone || fail "the scene at $run is wrong where a window covered it"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
unset zoom
echo "the X server showed the scene pixel for pixel at 3x and 4x, and at 2x without a frame"
