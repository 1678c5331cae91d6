#!/bin/sh
# Starts the real program under Xvfb, plays it with xdotool as a user would
# and checks the screen's pixels against the scene it should show. Then
# starts it without its message file, which must end in an error report.
#   usage: smoke_window.sh PELORIN SOURCE_DIR [WINDOW_PNG]
# WINDOW_PNG, when given, receives the window's first scene.
set -eu
pelorin=$1
source=$2
keep=${3:-}

. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb xdotool xprop import /usr/bin/python3
make_work smoke
# No catch log of the user's own.
mkdir "$work/game" "$work/bare" "$work/data"
export XDG_DATA_HOME="$work/data"
cp "$pelorin" "$work/game/pelorin"
cp "$pelorin" "$work/bare/pelorin"
cp "$source/data/qelpin.mes" "$work/game/"
start_xvfb || exit 1

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  exit 1
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

wait_visible() {
  for _ in $(seq 100); do
    id=$(visible "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The game.
(cd "$work/game" && exec ./pelorin) 2>"$work/stderr" >/dev/null &
app=$!
end_on_exit $app
window=$(wait_visible '^Pelorin$') || fail "no window appeared"
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
[ "$WIDTH" = 152 ] && [ "$HEIGHT" = 166 ] || fail "the window is ${WIDTH}x${HEIGHT}"
left=$X
top=$Y

# What the window manager is told: a fixed size, a close button but neither
# minimize nor maximize, and the icon in both sizes.
hints=$(xprop -id "$window" WM_NORMAL_HINTS _MOTIF_WM_HINTS _NET_WM_ICON)
echo "$hints" | grep -q 'minimum size: 152 by 166' || fail "the window may shrink: $hints"
echo "$hints" | grep -q 'maximum size: 152 by 166' || fail "the window may grow: $hints"
motif=$(echo "$hints" | sed -n 's/^_MOTIF_WM_HINTS.* = //p' | tr -d ' ')
functions=$(($(echo "$motif" | cut -d, -f2)))
decorations=$(($(echo "$motif" | cut -d, -f3)))
[ $((functions & 32)) -ne 0 ] || fail "the window cannot be closed: $motif"
[ $((functions & 24)) -eq 0 ] && [ $((decorations & 96)) -eq 0 ] ||
  fail "the window offers minimize or maximize: $motif"
echo "$hints" | grep -q 'Icon (16 x 16)' && echo "$hints" | grep -q 'Icon (32 x 32)' ||
  fail "the window has not both icons"

# Its few small rectangles a frame go down the X connection, not through a
# segment shared with the X server.
grep -q -e 'memfd:xorg' -e 'SYSV' "/proc/$app/maps" && fail "the frames go through MIT-SHM"

# The first tick paints the scene and the first ticker tick its band.
sleep 1.5
expect_scene alone ${keep:+"$keep"} || fail "the first scene is wrong"

# A click on the scene makes her reel in from any of those scenes.
xdotool mousemove --window "$window" 100 60 click 1
expect_scene reel1 || fail "a click on the scene did not make her reel in"

# A double-click on the tackle box opens the catch log over the scene; the
# close button shuts it again.
sleep 1
xdotool mousemove --window "$window" 16 104 click --repeat 2 --delay 60 1
expect_scene view ${keep:+"${keep%.png}-view.png"} ||
  fail "a double-click on the tackle box did not open the catch log"
xdotool mousemove --window "$window" 80 136 click 1
sleep 0.3
shot
check view >/dev/null 2>&1 && fail "the close button did not close the catch log"

kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
kill "$app"
wait "$app" 2>/dev/null || true
[ -s "$work/stderr" ] && fail "the program wrote to standard error"

# Without its message file: a report that names the file, no window, and a
# status that says it failed once the report is acknowledged.
(cd "$work/bare" && exec ./pelorin) 2>"$work/stderr" >/dev/null &
app=$!
end_on_exit $app
box=$(wait_visible '^Pelorin stopped$') || fail "no error report appeared"
grep -q 'qelpin.mes' "$work/stderr" || fail "the report does not name the message file"
[ -z "$(visible '^Pelorin$')" ] || fail "the window was shown after all"
xdotool windowfocus --sync "$box" key Return
status=0
wait "$app" || status=$?
[ "$status" -ne 0 ] || fail "the failed start ended with status 0"
echo "the window played, and the failed start was reported (status $status)"
