# Sourced by the shell tests that run the real window under a private Xvfb.
# They call, in this order:
#   need_tools TOOL...  skips the test (status 77) when a tool is missing
#   make_work NAME      makes $work, a fresh folder removed on exit, and a
#                       private XDG_RUNTIME_DIR in it
#   start_xvfb [WxH]    starts the X server (320x240 by default) and points
#                       the window at it
#   start_openbox, start_trayer  a window manager, a tray host, where wanted
# and hand each process they start to end_on_exit, and anything more to undo
# to on_exit, so that an early exit or a failed check leaves nothing running.

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

exit_pids=""
exit_commands=""
end_on_exit() { exit_pids="$exit_pids $*"; }
on_exit() { exit_commands="$exit_commands
$*"; }

# Runs from the EXIT trap, where a failing step must not cut the rest short.
clean_up_work() {
  for pid in $exit_pids; do kill "$pid" 2>/dev/null || true; done
  eval "$exit_commands" || true
  for pid in $exit_pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# A private runtime folder: no sound server, nothing shared with the desktop
# the test may run on.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/pelorin-$1.XXXXXX")
  trap clean_up_work EXIT
  trap 'exit 1' INT TERM
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime"
  export XDG_RUNTIME_DIR
}

# Starts Xvfb on a free display of its own, exports DISPLAY and has the
# window use it at its designed size. A server that names its display but
# takes no client (seen once on a loaded machine, as another test's server
# went away) is replaced by a new one. When no server comes up it says why
# and returns 1.
start_xvfb() {
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-320x240}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    end_on_exit $xvfb_pid
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ ! -s "$work/display" ]; then
      echo "Xvfb did not start: $(tail -n 5 "$work/xvfb.log")"
      return 1
    fi
    DISPLAY=":$(cat "$work/display")"
    QT_QPA_PLATFORM=xcb
    export DISPLAY QT_QPA_PLATFORM
    unset QT_SCALE_FACTOR
    command -v xprop >/dev/null 2>&1 || return 0
    for _ in $(seq 30); do
      xprop -root -len 0 >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "Xvfb on $DISPLAY takes no client (attempt $attempt): $(tail -n 3 "$work/xvfb.log")"
    kill "$xvfb_pid" 2>/dev/null || true
  done
  return 1
}

# Under the sanitizers: what libdbus keeps to the end of the process (Qt's
# xcb platform and its tray icon open the session bus through it) is no leak
# of the program's. For the tests that start the program on a desktop.
ignore_libdbus_leak() {
  LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../support" && pwd)/dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
}

# The client area of window $1 on the screen: LEFT TOP WIDTH HEIGHT.
# (xdotool counts a reparented window's frame in twice.)
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width/ {w = $NF} /^ *Height/ {h = $NF} END {print x, y, w, h}'
}

# Starts openbox on the Xvfb and waits until it manages the screen, once
# more should it give up at its start. When it does not it says so and
# returns 1.
start_openbox() {
  for _ in 1 2; do
    openbox >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    end_on_exit $openbox_pid
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$openbox_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "openbox did not start: $(tail -n 5 "$work/openbox.log")"
  return 1
}

# Starts trayer, a tray host, as a 96 x 24 panel in the top right corner,
# and waits until its window is there (it owns the tray's selection then).
start_trayer() {
  trayer --edge top --align right --widthtype pixel --width 96 --heighttype pixel --height 24 \
    --SetDockType true --transparent false >"$work/trayer.log" 2>&1 &
  end_on_exit $!
  for _ in $(seq 100); do
    [ -n "$(xdotool search --class trayer 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "trayer did not start: $(tail -n 5 "$work/trayer.log")"
  return 1
}

# Starts weston's headless back end (the pixman renderer is the only one that
# draws there) on a socket of its own in the private runtime folder, with any
# further options given, and exports WAYLAND_DISPLAY. When the compositor does
# not come up it says why and returns 1.
start_weston() {
  weston --backend=headless-backend.so --use-pixman --socket=pelorin-test --idle-time=0 "$@" \
    >"$work/weston.out" 2>&1 &
  end_on_exit $!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pelorin-test" ] && break; sleep 0.1; done
  if [ ! -S "$XDG_RUNTIME_DIR/pelorin-test" ]; then
    echo "weston did not start: $(tail -n 5 "$work/weston.out")"
    return 1
  fi
  WAYLAND_DISPLAY=pelorin-test
  export WAYLAND_DISPLAY
  unset DISPLAY QT_SCALE_FACTOR
}

# The screen against the sprite sheet, for a window whose scene's top left is
# at $left, $top; the test sets $source to the source tree. expect_scene
# shoots until the window shows what it should, for at most three seconds (a
# loaded machine can be that slow to draw the frame), and
# passes its arguments to tests/qt/check_window_shot.py; $zoom, when set, is
# the window's.
shot() { import -window root "$work/shot.png"; }
check() {
  /usr/bin/python3 "$source/tests/qt/check_window_shot.py" ${zoom:+--zoom "$zoom"} \
    "$work/shot.png" "$left" "$top" "$source/assets/SpriteSheet.png" "$@"
}
expect_scene() {
  for _ in $(seq 30); do
    shot
    check "$@" >"$work/problems" 2>&1 && return 0
    sleep 0.1
  done
  cat "$work/problems"
  return 1
}
