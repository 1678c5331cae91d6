#!/bin/sh
# A new developer's first game: with a fresh home, `tools/dev.sh run
# --land-fish` builds (nothing is left to build here), starts the program from
# the build folder under a private Xvfb and plays until a fish is landed. The
# catch must be in the user's data folder, and the build folder's catch log
# (which cleaning the build would delete) must be as it was.
#   usage: fresh_home.sh SOURCE_DIR BUILD_DIR PRESET
set -eu
source=$1
build=$2
preset=$3

. "$source/tests/support/xvfb.sh"
need_tools Xvfb xdotool import /usr/bin/python3
make_work freshhome
mkdir "$work/home"
export HOME="$work/home"
unset XDG_DATA_HOME
start_xvfb || exit 1

before=$(cat "$build/qelpin.dat" 2>/dev/null | cksum || true)
status=0
PELORIN_RUN_PRESET=$preset "$source/tools/dev.sh" run --land-fish >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { tail -n 30 "$work/run.log"; echo "FAIL: tools/dev.sh run --land-fish: status $status"; exit 1; }
log="$HOME/.local/share/pelorin/qelpin.dat"
[ -s "$log" ] || { echo "FAIL: no catch log at $log"; ls -laR "$HOME"; exit 1; }
echo "the catch, in the fresh home's data folder:"
/usr/bin/python3 -c "import sys; print(open(sys.argv[1], 'rb').read().decode('cp932'), end='')" "$log"
after=$(cat "$build/qelpin.dat" 2>/dev/null | cksum || true)
[ "$before" = "$after" ] || { echo "FAIL: the catch went into $build/qelpin.dat as well"; exit 1; }
echo "the build folder's catch log is untouched"
