#!/bin/sh
# The menu's "Always on top" on a native Wayland connection: weston, headless,
# with the window's tests that look at it run there.
#   usage: wayland_menu.sh COMPANION_TESTS
set -eu
tests=$1
command -v weston >/dev/null 2>&1 || { echo "skipped: weston is not installed"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "skipped: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

. "$(dirname "$0")/../support/xvfb.sh"
make_work wayland-menu
start_weston || exit 1
# Qt's Wayland platform and libwayland-client leave a few allocations behind
# at exit; in a sanitized build those are none of this program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
QT_QPA_PLATFORM=wayland "$tests" alwaysOnTopNeedsX11 menuHoldsItsItemsInOrder
