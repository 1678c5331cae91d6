#!/bin/sh
# Runs the tray's test under a private Xvfb with a window manager (openbox)
# and a tray host (trayer) in its top right corner.
#   usage: tray_window.sh TEST_PROGRAM
set -eu
. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb openbox trayer xdotool xprop xwininfo
make_work tray
start_xvfb 640x480 || exit 1
start_openbox || exit 1
start_trayer || exit 1
sleep 0.3
# Under the sanitizers, what libdbus keeps is no leak of the program's.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/dbus.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
LANG=C.UTF-8 LC_ALL= LANGUAGE= "$1"
