#!/bin/sh
# Runs the tray's test under a private Xvfb with a window manager (openbox)
# and a tray host (trayer) in its top right corner.
#   usage: tray_window.sh TEST_PROGRAM
set -eu
. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb openbox trayer xdotool xprop xwininfo
make_work tray
start_xvfb 640x480 || exit 1
openbox >"$work/openbox.log" 2>&1 &
end_on_exit $!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
trayer --edge top --align right --widthtype pixel --width 96 --heighttype pixel --height 24 \
  --SetDockType true --transparent false >"$work/trayer.log" 2>&1 &
end_on_exit $!
# The host owns the tray's selection once it is up.
for _ in $(seq 100); do
  [ -n "$(xdotool search --class trayer 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 0.3
# Under the sanitizers, what libdbus keeps is no leak of the program's.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/dbus.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
LANG=C.UTF-8 LC_ALL= LANGUAGE= "$1"
