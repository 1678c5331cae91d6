#!/bin/sh
# Runs the X11 title test on a private Xvfb in the C locale.
#   usage: x11_title.sh TEST_PROGRAM
set -eu
. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb
make_work x11title
start_xvfb || exit 1
ignore_libdbus_leak
LANG=C LC_ALL=C "$1"
