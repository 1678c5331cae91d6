#!/bin/sh
# The real program under Xvfb (1024 x 768) with a window manager (openbox)
# and a tray host (trayer), as a user keeps it on the desktop, each item
# chosen in the menu with its shortcut letter:
#   - the first start puts the window, frame and all, at the bottom right;
#   - "Start at login" writes the autostart entry, whose Exec line started
#     as the desktop starts it (gio launch) starts the program, and takes it
#     away again;
#   - "Frameless" leaves no frame, the caption's strip above the scene and
#     the scene below it; a drag of the strip moves the window, and the next
#     start is frameless at the place it was dragged to;
#   - the album at 4x fits the screen whole, beside the window;
#   - closing the window ends the program, tray icon and all.
#   usage: desktop_window.sh PELORIN SOURCE_DIR [SHOTS_DIR]
# SHOTS_DIR, when given, receives the screen at each step.
set -eu
pelorin=$1
source=$2
shots=${3:-}

. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb openbox trayer xdotool xprop xwininfo import gio desktop-file-validate /usr/bin/python3
make_work desktop
app=
on_exit '[ -n "$app" ] && kill "$app" 2>/dev/null'
mkdir "$work/data" "$work/config" "$work/ポータブル ゲーム"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY
# A portable copy in a folder whose name needs quoting in an Exec line.
game="$work/ポータブル ゲーム"
cp "$pelorin" "$game/pelorin"
cp "$source/data/qelpin.mes" "$game/"
settings="$game/pelorin.ini"
entry="$XDG_CONFIG_HOME/autostart/org.pelorin.pelorin.desktop"
start_xvfb 1024x768 || exit 1
ignore_libdbus_leak
export LANG=C.UTF-8 LC_ALL= LANGUAGE=

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  [ -f "$settings" ] && { echo "--- $settings"; cat "$settings"; }
  exit 1
}
keep() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

start_openbox || fail "no window manager"
start_trayer || fail "no tray host"

# The main window of process $1, once it shows: of its windows the one of
# the normal type that is neither the album nor the tray's small icon. (Its
# name will not do: it is the caption, which a bite changes.)
window_of() {
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_NORMAL || continue
      xprop -id "$id" WM_NAME | grep -q '"Pelorin album"' && continue
      [ "$(xwininfo -id "$id" | awk '/^ *Width/ {print $NF}')" -ge 152 ] || continue
      echo "$id"
      return 0
    done
    sleep 0.1
  done
  return 1
}

start() {
  (cd "$game" && exec ./pelorin) 2>"$work/stderr" >/dev/null &
  app=$!
  window=$(window_of "$app") || fail "no window appeared"
  # Until the window manager has framed it and it has come to rest there.
  sleep 0.5
}

stop() {
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  [ -s "$work/stderr" ] && fail "the program wrote to standard error"
  return 0
}

# The frame of window $1 on the screen: LEFT TOP RIGHT BOTTOM, from its
# client area and the frame's extents the window manager gives.
frame_of() {
  set -- "$1" $(client_area "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || extents=0,0,0,0
  l=$(echo "$extents" | cut -d, -f1) r=$(echo "$extents" | cut -d, -f2)
  t=$(echo "$extents" | cut -d, -f3) b=$(echo "$extents" | cut -d, -f4)
  echo $(($2 - l)) $(($3 - t)) $(($2 + $4 - 1 + r)) $(($3 + $5 - 1 + b))
}
client() { client_area "$window"; }

# The menu, then the item of shortcut letter $1.
choose() {
  shown=$(xdotool search --onlyvisible --class pelorin | wc -l)
  xdotool mousemove --window "$window" 100 60 click 3
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --class pelorin | wc -l)" -gt "$shown" ] && break
    sleep 0.1
  done
  xdotool key "$1"
  sleep 0.3
}

# The first start: the bottom right corner, frame and all.
start
set -- $(frame_of "$window")
[ "$3" = 1023 ] && [ "$4" = 767 ] || fail "the first start put the frame at $*, not at the bottom right"
keep first

# Start at login: the entry appears, valid, naming this very copy.
choose l
for _ in $(seq 30); do [ -f "$entry" ] && break; sleep 0.1; done
[ -f "$entry" ] || fail "Start at login wrote no $entry"
desktop-file-validate "$entry" >"$work/validate" 2>&1 || { cat "$work/validate"; fail "the entry is not valid"; }
grep -qF "Exec=\"$game/pelorin\"" "$entry" || fail "the entry does not start $game/pelorin: $(grep Exec "$entry")"
# Its Exec line, as the desktop runs it, starts the program: a second window.
gio launch "$entry" >"$work/gio.log" 2>&1 || { cat "$work/gio.log"; fail "gio launch failed"; }
second=
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --class pelorin 2>/dev/null); do
    pid=$(xprop -id "$id" _NET_WM_PID | sed -n 's/.* = //p')
    [ -n "$pid" ] && [ "$pid" != "$app" ] && second=$pid
  done
  [ -n "$second" ] && break
  sleep 0.1
done
[ -n "$second" ] || fail "the entry's Exec line started no program"
[ "$(readlink "/proc/$second/exe")" = "$game/pelorin" ] || fail "the entry started $(readlink "/proc/$second/exe")"
kill "$second"
# Unticked, the entry goes.
choose l
for _ in $(seq 30); do [ -f "$entry" ] || break; sleep 0.1; done
[ -f "$entry" ] && fail "unticking Start at login left $entry"

# Frameless: no frame, the strip above the scene.
choose f
for _ in $(seq 50); do
  window=$(window_of "$app")
  xprop -id "$window" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x1, 0x0,' && break
  sleep 0.1
done
xprop -id "$window" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x1, 0x0,' ||
  fail "the window keeps its frame: $(xprop -id "$window" _MOTIF_WM_HINTS)"
grep -q '^frameless=true' "$settings" || fail "Frameless was not saved"
set -- $(client)
[ "$3" = 152 ] && [ "$4" = 182 ] || fail "the frameless window is $3 x $4, not 152 x 182"
left=$1
top=$(($2 + 16))
sleep 0.5
expect_scene alone || fail "the scene is not below the strip"
# The strip: the caption's letters in the middle, none at its left end.
/usr/bin/python3 - "$work/shot.png" "$1" "$2" <<'EOF' || fail "the strip does not show the caption"
import sys
from PIL import Image
shot, x, y = Image.open(sys.argv[1]).convert("RGB"), int(sys.argv[2]), int(sys.argv[3])
strip = [[shot.getpixel((x + i, y + j)) for i in range(152)] for j in range(16)]
ground = strip[0][0]
ink = [i for i in range(16, 136) if any(strip[j][i] != ground for j in range(16))]
if ground != (0, 96, 0) or len(ink) < 20 or any(strip[j][i] != ground for j in range(16) for i in range(16)):
    sys.exit(f"ground {ground}, {len(ink)} columns of letters")
EOF
keep frameless

# A drag of the strip moves the window, and the place is saved.
before="$1 $2"
xdotool mousemove --window "$window" 60 8 mousedown 1
sleep 0.2
xdotool mousemove_relative -- -150 -100
sleep 0.1
xdotool mousemove_relative -- -150 -100
sleep 0.2
xdotool mouseup 1
for _ in $(seq 50); do
  [ "$(client | cut -d' ' -f1,2)" != "$before" ] && grep -q "^x=$(client | cut -d' ' -f1)\$" "$settings" && break
  sleep 0.1
done
set -- $(client)
[ "$1 $2" != "$before" ] || fail "a drag of the strip did not move the window from $before"
moved="$1 $2"
grep -q "^x=$1\$" "$settings" || fail "the dragged place was not saved"
stop

# The next start: frameless, where it was dragged to.
start
xprop -id "$window" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x1, 0x0,' || fail "the next start has a frame"
[ "$(client | cut -d' ' -f1,2)" = "$moved" ] || fail "the window came back at $(client), not at $moved"
stop

# The album at 4x fits the screen whole, beside the window.
printf '[window]\nzoom=4\nframeless=false\n' >"$settings"
start
choose a
album=
for _ in $(seq 50); do
  album=$(xdotool search --onlyvisible --name '^Pelorin album$' 2>/dev/null | head -n 1)
  [ -n "$album" ] && break
  sleep 0.1
done
[ -n "$album" ] || fail "the album did not open"
sleep 0.5
set -- $(frame_of "$album")
[ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le 1023 ] && [ "$4" -le 767 ] ||
  fail "the album's frame, $*, is not on the 1024 x 768 screen"
height=$(xwininfo -id "$album" | awk '/^ *Height/ {print $NF}')
[ "$height" -ge 184 ] || fail "the album is $height high, less than its first row"
keep album

# Closing the window ends the program, the tray's icon notwithstanding.
xdotool windowactivate --sync "$window" key alt+F4
status=0
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program goes on after its window closed"
wait "$app" || status=$?
app=
[ "$status" = 0 ] || fail "the program ended with status $status"
[ -s "$work/stderr" ] && fail "the program wrote to standard error"
echo "first place, start at login, frameless, the album at 4x and closing all hold"
