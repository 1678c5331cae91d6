#!/bin/sh
# Installs the Windows installer silently under Wine for a user whose profile
# folder is named in Japanese, starts the installed program from its Start
# menu shortcut, lands a fish and finds the catch in the user's
# %APPDATA%\Pelorin and the settings beside it; a message file of the user's
# own there is read (a broken one is reported by its full name); the silent
# uninstaller then removes the program, its shortcut and its registry
# entries, and leaves the catch log.
#   usage: installer_wine.sh SETUP_EXE SOURCE_DIR
set -eu
setup=$1
source=$2

. "$source/tests/support/xvfb.sh"
. "$(dirname "$0")/wine_support.sh"
need_tools wine wineserver Xvfb xdotool import /usr/bin/python3
make_work wine-setup

fail() {
  echo "FAIL: $*"
  [ -s "$work/stderr" ] && { echo "--- the program's standard error"; cat "$work/stderr"; }
  exit 1
}

export HOME="$work/home" USER=ユーザー
mkdir -p "$HOME"
# The X server first: Wine's desktop process, started with the prefix, keeps
# the display it found.
start_xvfb || exit 1
make_prefix
drive="$WINEPREFIX/drive_c"
program="$drive/Program Files/Pelorin"
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pelorin.lnk'
roaming="$drive/users/$USER/AppData/Roaming/Pelorin"
[ -d "$drive/users/$USER" ] || fail "Wine made no profile folder for $USER"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelorin'

"$wine" "$setup" /S || fail "the installer failed"
wineserver -w
for file in bin/pelorin.exe bin/pelorin-sound.dll bin/Qt6Widgets.dll bin/platforms/qwindows.dll \
            share/pelorin/qelpin.mes share/pelorin/qelpin.wav Uninstall.exe; do
  [ -f "$program/$file" ] || fail "the installer did not install $file"
done
[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelorin.lnk" ] ||
  fail "the installer made no Start menu shortcut"
"$wine" reg query "$uninstall_key" /v QuietUninstallString >"$work/reg" 2>&1 ||
  fail "the installer did not register its uninstaller: $(cat "$work/reg")"
echo "installed into C:\\Program Files\\Pelorin"


# From the Start menu, as a user starts it.
"$wine" start "$shortcut" || fail "the shortcut does not start"
window=$(wait_window Pelorin) || fail "the installed program showed no window"
/usr/bin/python3 "$source/tests/package/player.py" "$window" "$source/assets/SpriteSheet.png" 600 ||
  fail "no fish landed"
sleep 0.5
[ -s "$roaming/qelpin.dat" ] || fail "no catch log in %APPDATA%\\Pelorin: $(find "$drive/users" -iname 'qelpin*')"
[ ! -e "$program/bin/qelpin.dat" ] && [ ! -e "$program/qelpin.dat" ] || fail "the program wrote beside itself"
echo "the catch log, in C:\\users\\$USER\\AppData\\Roaming\\Pelorin:"
/usr/bin/python3 -c "import sys; print(open(sys.argv[1], 'rb').read().decode('cp932'), end='')" \
  "$roaming/qelpin.dat"
# The settings go with the catch log: Always on top, chosen in the menu with
# the keyboard (Zoom, then the item), is saved there.
xdotool mousemove --window "$window" 100 60 click 3
sleep 1
xdotool key Down Down Return
for _ in $(seq 30); do
  grep -q '^alwaysOnTop=true' "$roaming/pelorin.ini" 2>/dev/null && break
  sleep 0.1
done
grep -q '^alwaysOnTop=true' "$roaming/pelorin.ini" 2>/dev/null ||
  fail "Always on top was not saved in %APPDATA%\\Pelorin\\pelorin.ini: $(ls "$roaming")"
"$wine" taskkill /IM pelorin.exe >/dev/null 2>&1
wineserver -w

# A message file of the user's own in the same folder comes first; a broken
# one stops the program with a report that names it in full.
# (Started by its file this time, as start.exe keeps no standard error.)
printf 'ALWAYS,1/1,12/31,0:00,23:59:59,"ONE"\r\n9,1/1,12/31,0:00,23:59:59,"END"\r\n' >"$roaming/qelpin.mes"
"$wine" 'C:\Program Files\Pelorin\bin\pelorin.exe' 2>"$work/stderr" &
app=$!
end_on_exit $app
box=$(wait_window 'Pelorin stopped') || fail "a broken message file of the user's was not reported"
expected="C:\\users\\$USER\\AppData\\Roaming\\Pelorin\\qelpin.mes:1: record 1: kind is not a number"
grep -qF "$expected" "$work/stderr" || fail "the report does not name $expected"
xdotool windowfocus --sync "$box" key Return
status=0
wait "$app" || status=$?
[ "$status" -ne 0 ] || fail "the stopped program ended with status 0"
wineserver -w
rm "$roaming/qelpin.mes"

"$wine" "C:\\Program Files\\Pelorin\\Uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ ! -e "$program" ] || fail "the uninstaller left $(find "$program" | sed "s|$drive/||" | tr '\n' ' ')"
[ ! -e "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelorin.lnk" ] ||
  fail "the uninstaller left the shortcut"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left its registry entry"
[ -s "$roaming/qelpin.dat" ] || fail "the uninstaller took the user's catch log"
echo "installed silently, played, logged under %APPDATA%, reported the user's file, uninstalled"
