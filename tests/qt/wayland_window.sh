#!/bin/sh
# Starts the program on Qt's Wayland platform under weston's headless back
# end (with the pixman renderer, the only one that draws there), reads what it
# asked of the compositor from weston's protocol log (the fixed size, the
# title, the app id), and checks a screenshot of the scene (weston-screenshooter,
# allowed by weston's --debug) against the pictures.
#   usage: wayland_window.sh PELORIN SOURCE_DIR APP_ID [WINDOW_PNG]
# WINDOW_PNG, when given, receives the screenshot.
set -eu
pelorin=$1
source=$2
id=$3
keep=${4:-}

command -v weston >/dev/null 2>&1 || { echo "skipped: weston is not installed"; exit 77; }
for tool in weston-screenshooter /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

. "$(dirname "$0")/../support/xvfb.sh"
make_work wayland
fail() {
  echo "FAIL: $*"
  for log in stderr weston.out; do
    [ -s "$work/$log" ] && { echo "--- $log"; tail -n 20 "$work/$log"; }
  done
  exit 1
}

mkdir "$work/game" "$work/data" "$work/shots"
cp "$pelorin" "$work/game/pelorin"
cp "$source/data/qelpin.mes" "$work/game/"
export XDG_DATA_HOME="$work/data"
start_weston --width=400 --height=300 --no-config --debug --logger-scopes=proto \
  --log="$work/protocol.log" || fail "weston did not start"

(cd "$work/game" && QT_QPA_PLATFORM=wayland exec ./pelorin) >/dev/null 2>"$work/stderr" &
app=$!
end_on_exit $app
asked() { grep -F "xdg_toplevel@" "$work/protocol.log" | grep -qF "$1"; }
for _ in $(seq 100); do asked ".set_app_id(" && break; sleep 0.1; done
kill -0 "$app" 2>/dev/null || fail "the program ended"
for request in "set_app_id(\"$id\")" 'set_title("Pelorin")' "set_min_size(152, 166)" \
               "set_max_size(152, 166)"; do
  asked "$request" || fail "the window did not ask for $request: $(grep -F xdg_toplevel@ "$work/protocol.log")"
done

# The first tick paints the scene, the first ticker tick its band.
sleep 1.5
for _ in $(seq 10); do
  rm -f "$work"/shots/*
  (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || fail "weston-screenshooter failed"
  shot=$(ls "$work"/shots/*.png)
  /usr/bin/python3 "$source/tests/qt/check_window_shot.py" "$shot" find find \
    "$source/assets/SpriteSheet.png" alone >"$work/problems" 2>&1 && break
  sleep 0.2
done
[ -n "$keep" ] && cp "$shot" "$keep"
[ -s "$work/problems" ] && { cat "$work/problems"; fail "the scene under Wayland is wrong"; }
kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
echo "the window ran under weston with app id $id, a fixed 152 x 166 size and the right scene"
