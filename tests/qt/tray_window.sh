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
ignore_libdbus_leak
LANG=C.UTF-8 LC_ALL= LANGUAGE= "$1"
