#!/bin/sh
# Unpacks the portable zip into a folder with a Japanese name and plays the
# Windows program under Wine on a private X server, as the Linux smoke test
# plays the Linux one: the scene pixel for pixel, a click that reels in, a
# fish landed and written to the catch log beside the program as code page
# 932, the catch log view listing the Japanese names, the caption, and the
# bite sound through a private sound server. Before that, the style that
# the folder's Qt gives the controls and the menus: Windows' own.
#   usage: smoke_wine.sh ZIP SOURCE_DIR STYLE_PROBE [WINDOW_PNG]
# WINDOW_PNG, when given, receives the window's first scene.
set -eu
zip=$1
source=$2
probe=$3
keep=${4:-}

. "$source/tests/support/xvfb.sh"
. "$(dirname "$0")/wine_support.sh"
need_tools wine wineserver Xvfb xdotool import cmake /usr/bin/python3
make_work wine-smoke

fail() {
  echo "FAIL: $*"
  [ -s "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  exit 1
}

# Somewhere a Japanese user might unpack it, with an earlier catch log.
folder="$work/ポータブル"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
game="$folder/Pelorin"
for file in pelorin.exe pelorin-sound.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
            styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
            qelpin.mes qelpin.wav; do
  [ -f "$game/$file" ] || fail "the zip has no Pelorin/$file"
done
cp "$source/tests/scenarios/catchlog_three_items.dat" "$game/qelpin.dat"

# A user of the test's own: a home and a sound server.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
sound=
if command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v sox >/dev/null &&
   pulseaudio --start --exit-idle-time=-1 --disable-shm=true --log-target=file:"$work/pulse.log" \
     2>>"$work/pulse.log"; then
  # It empties its runtime folder on its way out: wait for that.
  on_exit 'pulseaudio --kill; for _ in $(seq 30); do pulseaudio --check || break; sleep 0.1; done'
  if pactl load-module module-null-sink sink_name=pelorin_test >/dev/null; then
    pactl set-default-sink pelorin_test
    parec --latency-msec=20 -d pelorin_test.monitor --format=s16le --rate=22050 --channels=1 \
      >"$work/sink.raw" &
    parec_pid=$!
    end_on_exit $parec_pid
    sound=pulse
  fi
fi
[ -n "$sound" ] || echo "no sound server here: the bite sound is not listened for"
# The X server first: Wine's desktop process, started with the prefix, keeps
# the display it found.
start_xvfb || exit 1
make_prefix "$sound"

# The style QApplication picks in the folder as unpacked, which pelorin.exe
# gets as it sets none, and without the style plugin, Qt's classic one.
cp "$probe" "$game/style-probe.exe"
for case in "as unpacked:windowsvista" "without styles\\:windows"; do
  expected=${case#*:}
  [ "$expected" = windows ] && mv "$game/styles" "$work/styles"
  style=$("$wine" "$game/style-probe.exe" 2>/dev/null | tr -d '\r')
  [ "$expected" = windows ] && mv "$work/styles" "$game/styles"
  [ "$style" = "$expected" ] || fail "the style ${case%%:*} is '$style', not $expected"
  echo "the style ${case%%:*}: $style"
done
rm "$game/style-probe.exe"

# Started from elsewhere: the folder is the program's, not the working one.
started=$(date +%s.%N)
(cd "$work" && exec "$wine" "$game/pelorin.exe") 2>"$work/stderr" >/dev/null &
app=$!
end_on_exit $app
window=$(wait_window Pelorin) || fail "no window captioned Pelorin appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 152 ] && [ "$HEIGHT" = 166 ] || fail "the window is ${WIDTH}x${HEIGHT}"
left=$X
top=$Y
expect_scene alone || fail "the first scene is wrong"
echo "first frame $(echo "$(date +%s.%N) - $started" | bc | cut -c1-4) s after the start"
sleep 1.5
expect_scene alone ${keep:+"$keep"} || fail "the scene is wrong once the ticker runs"

xdotool mousemove --window "$window" 100 60 click 1
expect_scene reel1 || fail "a click on the scene did not make her reel in"

# A fish, landed as a player would; the caption shows the bite in Japanese.
/usr/bin/python3 "$source/tests/package/player.py" "$window" "$source/assets/SpriteSheet.png" 600 ||
  fail "no fish landed"
sleep 0.5
/usr/bin/python3 - "$source/tests/scenarios/catchlog_three_items.dat" "$game/qelpin.dat" <<'PY' ||
import re, sys
before, after = (open(name, "rb").read() for name in sys.argv[1:3])
assert after.startswith(before), "the earlier records changed"
line = after[len(before):]
match = re.fullmatch(rb" (\d+) (\d\d/\d\d \d\d:\d\d) (.+)\r\n", line)
assert match, f"the new record is {line!r}"
name = match.group(3).decode("cp932")
assert any(ord(c) > 0x3000 for c in name), f"the name {name!r} is not Japanese"
print(f"the catch log gained {match.group(2).decode()} {name}, in code page 932")
PY
  fail "the catch log is not as it should be"

if [ -n "$sound" ]; then
  sleep 1
  kill -INT "$parec_pid" 2>/dev/null
  level=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$work/sink.raw" -n stat 2>&1 |
    awk '/Maximum amplitude/ { print $3 }')
  echo "the bite rang through the sound server, loudest sample ${level:-0}"
  awk -v level="${level:-0}" 'BEGIN { exit !(level > 0.2) }' || fail "the bite played only silence"
fi

# The view: the three earlier catches and the new one, by their Japanese names.
sleep 1
xdotool mousemove --window "$window" 16 104 click --repeat 2 --delay 60 1
expect_scene view || fail "a double-click on the tackle box did not open the catch log"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}-view-screen.png"
/usr/bin/python3 - "$work/shot.png" "$left" "$top" <<'PY' || fail "the list does not show four names"
import sys
from PIL import Image
shot, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
window = Image.open(shot).convert("RGB").crop((left, top, left + 152, top + 166))
# Inside the list's frame (rows 8 to 119), a line of text has dark ink where
# the names are: right of the dates, which end at column 60 in Wine's face,
# from the first kanji of the shortest, 金魚, on. A gap of a pixel or two is
# inside a line.
inked = [y for y in range(10, 118) if any(max(window.getpixel((x, y))) < 128 for x in range(63, 140))]
lines = sum(1 for i, y in enumerate(inked) if i == 0 or y - inked[i - 1] > 3)
print(f"{lines} lines of names in the list")
sys.exit(0 if lines == 4 else 1)
PY
xdotool mousemove --window "$window" 80 136 click 1
sleep 0.3
shot
check view >/dev/null 2>&1 && fail "the close button did not close the catch log"

kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
# As Windows asks a program to end: WM_CLOSE to its window.
"$wine" taskkill /IM pelorin.exe >/dev/null 2>&1
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "closing the window ended with status $status"
own_errors "$work/stderr" >"$work/own"
[ -s "$work/own" ] && { cp "$work/own" "$work/stderr"; fail "the program wrote to standard error"; }
echo "the portable program played, logged in code page 932 and listed its catches"
