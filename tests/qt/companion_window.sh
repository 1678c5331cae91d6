#!/bin/sh
# The real program under Xvfb with a window manager (openbox): "Always on
# top" from the menu sets _NET_WM_STATE_ABOVE and the next start has it
# again; a place the user moved the window to survives a restart; a saved
# place off every screen, or one that leaves only a corner of the window on
# it, brings all of the window, frame and all, back onto the screen.
#   usage: companion_window.sh PELORIN SOURCE_DIR
set -eu
pelorin=$1
source=$2

. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb openbox xdotool xprop xwininfo
make_work companion
app=
on_exit '[ -n "$app" ] && kill "$app" 2>/dev/null'
mkdir "$work/game" "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY
# A portable copy: its settings are the pelorin.ini beside it.
cp "$pelorin" "$work/game/pelorin"
cp "$source/data/qelpin.mes" "$work/game/"
settings="$work/game/pelorin.ini"
start_xvfb || exit 1

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  [ -f "$settings" ] && { echo "--- $settings"; cat "$settings"; }
  exit 1
}

start_openbox || fail "no window manager"

start() {
  (cd "$work/game" && exec ./pelorin) 2>"$work/stderr" >/dev/null &
  app=$!
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Pelorin$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "no window appeared"
}

stop() {
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  [ -s "$work/stderr" ] && fail "the program wrote to standard error"
  return 0
}

above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }

# The window's client area on the screen: LEFT TOP WIDTH HEIGHT.
client() { client_area "$window"; }
place() { client | cut -d' ' -f1,2; }

# Always on top, chosen in the menu with the keyboard: Zoom, then the item.
start
above && fail "the window starts on top before it was asked to"
shown=$(xdotool search --onlyvisible --class pelorin | wc -l)
xdotool mousemove --window "$window" 100 60 click 3
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --class pelorin | wc -l)" -gt "$shown" ] && break
  sleep 0.1
done
xdotool key Down Down Return
for _ in $(seq 30); do
  window=$(xdotool search --onlyvisible --name '^Pelorin$' | head -n 1)
  [ -n "$window" ] && above && break
  sleep 0.1
done
above || fail "Always on top did not set _NET_WM_STATE_ABOVE"
grep -q '^alwaysOnTop=true' "$settings" || fail "Always on top was not saved"

# A move by the user is saved once the window rests.
saved() { grep '^[xy]=' "$settings" | tr '\n' ' '; }
before=$(saved)
was=$(place)
xdotool windowmove "$window" 60 30
for _ in $(seq 50); do
  [ "$(saved)" != "$before" ] && break
  sleep 0.1
done
moved=$(place)
[ "$moved" != "$was" ] || fail "the window did not move from $was"
[ "$(saved)" != "$before" ] || fail "the moved place was not saved"
stop

start
above || fail "_NET_WM_STATE_ABOVE did not survive a restart"
[ "$(place)" = "$moved" ] || fail "the window came back at $(place), not at $moved"
stop

# A place off every screen, or with a corner on it: all of the window, its
# frame too, comes back onto the screen.
screen=$(xdotool getdisplaygeometry)
sw=${screen% *}
sh=${screen#* }
for place in 'x=5000\ny=4000' 'x=-100\ny=-150' "x=$((sw - 48))\ny=$((sh - 48))"; do
  printf "[window]\nzoom=1\nalwaysOnTop=false\n$place\n" >"$settings"
  start
  sleep 0.5
  set -- $(client)
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  l=$(echo "$extents" | cut -d, -f1) r=$(echo "$extents" | cut -d, -f2)
  t=$(echo "$extents" | cut -d, -f3) b=$(echo "$extents" | cut -d, -f4)
  [ $(($1 - l)) -ge 0 ] && [ $(($2 - t)) -ge 0 ] && [ $(($1 + $3 + r)) -le "$sw" ] &&
    [ $(($2 + $4 + b)) -le "$sh" ] ||
    fail "saved at $place, the window is at $1,$2 ($3x$4, frame $extents), off the ${sw}x$sh screen"
  above && fail "the window is on top though the settings say not"
  stop
done
echo "always on top and the window's place survive a restart; a lost place comes back whole on screen"
