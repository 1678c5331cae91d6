#!/bin/sh
# The menu's "Always on top" on a native Wayland connection: weston, headless,
# with the window's tests that look at it run there.
#   usage: wayland_menu.sh COMPANION_TESTS
set -eu
tests=$1
command -v weston >/dev/null 2>&1 || { echo "skipped: weston is not installed"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "skipped: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

work=$(mktemp -d /tmp/pelorin-wayland.XXXXXX)
compositor=
cleanup() {
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY QT_SCALE_FACTOR
weston --backend=headless-backend.so --use-pixman --socket=pelorin-test --idle-time=0 \
  >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/pelorin-test" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/pelorin-test" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
# Qt's Wayland platform and libwayland-client leave a few allocations behind
# at exit; in a sanitized build those are none of this program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
WAYLAND_DISPLAY=pelorin-test QT_QPA_PLATFORM=wayland "$tests" alwaysOnTopNeedsX11 menuHoldsItsItemsInOrder
