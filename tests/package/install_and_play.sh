#!/bin/sh
# Builds the Debian package as tools/package.sh does, holds it to lintian (any
# error or warning fails), installs it with apt as a user's system would,
# starts the installed program under Xvfb, lands a fish by playing it, and
# finds the catch in the user's own catch log.
#   usage: install_and_play.sh SOURCE_DIR
set -eu
source=$1

. "$(dirname "$0")/../support/xvfb.sh"
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
need_tools apt-get cpack dpkg-buildflags lintian Xvfb xdotool import /usr/bin/python3
make_work package

"$source/tools/package.sh" "$work/deb" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb=$(ls "$work"/deb/pelorin_*_amd64.deb)
echo "built $(basename "$deb")"
# Every tag is shown, down to the pedantic ones and the overridden ones with
# their reasons; an error or a warning that is not overridden fails.
lintian --display-info --pedantic --show-overrides "$deb" 2>&1 |
  grep -v '^running with root privileges' >"$work/lintian.log" || true
cat "$work/lintian.log"
grep -q '^[EW]: ' "$work/lintian.log" && { echo "FAIL: lintian found errors or warnings"; exit 1; }
# The two overridden tags show whenever lintian has read the package.
grep -q '^O: ' "$work/lintian.log" || { echo "FAIL: lintian did not run"; exit 1; }
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; exit 1; }
id=org.pelorin.pelorin
for file in /usr/games/pelorin /usr/games/pelorin-sim /usr/lib/games/pelorin/pelorin-sound.so \
            /usr/share/pelorin/qelpin.mes /usr/share/pelorin/qelpin.wav \
            /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
            /usr/share/icons/hicolor/16x16/apps/$id.png /usr/share/icons/hicolor/32x32/apps/$id.png \
            /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/64x64/apps/$id.png \
            /usr/share/icons/hicolor/128x128/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
            /usr/share/icons/hicolor/scalable/apps/$id.svg \
            /usr/share/doc/pelorin/copyright /usr/share/doc/pelorin/changelog.Debian.gz \
            /usr/share/man/man6/pelorin.6.gz /usr/share/man/man6/pelorin-sim.6.gz; do
  [ -f "$file" ] || { echo "FAIL: the package did not install $file"; exit 1; }
done
/usr/games/pelorin-sim --check /usr/share/pelorin/qelpin.mes >"$work/check.log" 2>&1 ||
  { cat "$work/check.log"; echo "FAIL: the installed pelorin-sim does not pass the installed messages"; exit 1; }

# A user of their own: a home, the private runtime folder, no data folder yet.
mkdir -p "$work/home"
export HOME="$work/home"
unset XDG_DATA_HOME
start_xvfb || exit 1

(cd "$work/home" && exec /usr/games/pelorin) 2>"$work/stderr" &
app=$!
end_on_exit $app
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --all --pid "$app" --name '.' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the installed program showed no window"; cat "$work/stderr"; exit 1; }

/usr/bin/python3 "$source/tests/package/player.py" "$window" "$source/assets/SpriteSheet.png" 600 ||
  { echo "FAIL: no fish landed"; exit 1; }
sleep 0.5
log="$HOME/.local/share/pelorin/qelpin.dat"
[ -s "$log" ] || { echo "FAIL: no catch log at $log"; ls -laR "$HOME"; exit 1; }
echo "the user's catch log:"
/usr/bin/python3 -c "import sys; print(open(sys.argv[1], 'rb').read().decode('cp932'), end='')" "$log"
[ ! -e /usr/games/qelpin.dat ] || { echo "FAIL: the program wrote beside itself"; exit 1; }
kill "$app"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq pelorin >/dev/null 2>&1 || true
echo "installed, played and logged"
