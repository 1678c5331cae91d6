#!/bin/sh
# Installs the Windows installer silently under Wine for a user whose profile
# folder is named in Japanese, as that user and with no administrator asked
# for: into %LOCALAPPDATA%\Programs\Pelorin, with the Start menu entry, the
# desktop shortcut asked for, the licences, and an uninstall entry under HKCU
# that gives the version, size, publisher and address. It starts the
# installed program, lands a fish and finds the catch in the user's
# %APPDATA%\Pelorin and the settings beside it; a message file of the user's
# own there is read (a broken one is reported by its full name). The
# uninstall entry's silent command, run while Pelorin plays, asks it to
# close, removes the program, its shortcuts and its entry, and leaves the
# catch log. Then for all users, into Program Files with the entry under
# HKLM, started from its Start menu shortcut, and uninstalled.
# (Wine writes a shortcut's target in the ANSI code page, which has no
# Japanese here, so the user's own shortcuts are only read, not started.)
#   usage: installer_wine.sh SETUP_EXE SOURCE_DIR
set -eu
setup=$1
source=$2

. "$source/tests/support/xvfb.sh"
. "$(dirname "$0")/wine_support.sh"
need_tools wine wineserver Xvfb xdotool import strings /usr/bin/python3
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
profile="$drive/users/$USER"
[ -d "$profile" ] || fail "Wine made no profile folder for $USER"
program="$profile/AppData/Local/Programs/Pelorin"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pelorin.lnk"
desktop="$profile/Desktop/Pelorin.lnk"
roaming="$profile/AppData/Roaming/Pelorin"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelorin'
run='Software\Microsoft\Windows\CurrentVersion\Run'

# The value NAME of the registry key KEY (its root first), from the key
# exported as a file (reg query would print the Japanese as "?"); nothing
# when there is none.
registry() {
  rm -f "$work/entry.reg"
  "$wine" reg export "$1" "Z:$(printf '%s' "$work" | tr / '\\')\\entry.reg" /y >/dev/null 2>&1 || return 0
  /usr/bin/python3 - "$work/entry.reg" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-16").read()
match = re.search(r'^"%s"=(.*)$' % re.escape(sys.argv[2]), text, re.M)
if match:
    value = match.group(1)
    if value.startswith("dword:"):
        print(int(value[6:], 16))
    else:
        print(re.sub(r'\\(.)', r'\1', value[1:-1]))
PY
}
# The uninstall entry's value NAME under ROOT (HKCU or HKLM).
entry() { registry "$1\\$key" "$2"; }
# The size of FOLDER's files in KiB, as the uninstall entry should give it.
kib() { find "$1" -type f -printf '%s\n' | awk '{ n += $1 } END { printf "%d\n", n / 1024 }'; }

"$wine" "$setup" /S /DESKTOPSHORTCUT || fail "the installer failed"
wineserver -w
for file in bin/pelorin.exe bin/pelorin-sound.dll bin/Qt6Widgets.dll bin/platforms/qwindows.dll \
            bin/styles/qwindowsvistastyle.dll bin/translations/qtbase_ja.qm \
            share/pelorin/qelpin.mes share/pelorin/qelpin.wav \
            LICENSE.txt Uninstall.exe; do
  [ -f "$program/$file" ] || fail "the installer did not install $file in %LOCALAPPDATA%\\Programs\\Pelorin"
done
[ ! -e "$drive/Program Files/Pelorin" ] || fail "the installer for one user wrote into Program Files"
for link in "$menu" "$desktop"; do
  [ -f "$link" ] || fail "the installer made no $(basename "$(dirname "$link")") shortcut of the user's"
  strings "$link" | grep -q '\\AppData\\Local\\Programs\\Pelorin\\bin\\pelorin\.exe$' ||
    fail "the shortcut $link does not start the installed program: $(strings "$link" | tail -n 1)"
done
/usr/bin/python3 "$(dirname "$0")/licences.py" "$program" || fail "the installed licences are not complete"

# The uninstall entry, the user's own.
[ -z "$(entry HKLM DisplayName)" ] || fail "the installer for one user wrote its entry under HKLM"
size=$(kib "$program")
for value in "DisplayName=Pelorin" "DisplayVersion=$(sed -n 's/^project(Pelorin VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" \
             "Publisher=The Pelorin developers" "URLInfoAbout=https://pelorin.org/" "HelpLink=https://pelorin.org/" \
             "InstallLocation=C:\\users\\$USER\\AppData\\Local\\Programs\\Pelorin"; do
  got=$(entry HKCU "${value%%=*}")
  [ "$got" = "${value#*=}" ] || fail "the uninstall entry's ${value%%=*} is '$got', not '${value#*=}'"
done
estimated=$(entry HKCU EstimatedSize)
[ "$estimated" -ge $((size * 95 / 100)) ] && [ "$estimated" -le $((size * 105 / 100)) ] ||
  fail "the uninstall entry's EstimatedSize is $estimated KiB, the folder holds $size KiB"
quiet=$(entry HKCU QuietUninstallString)
echo "installed into %LOCALAPPDATA%\\Programs\\Pelorin; uninstall entry under HKCU: $estimated KiB, $quiet"

exe="C:\\users\\$USER\\AppData\\Local\\Programs\\Pelorin\\bin\\pelorin.exe"
"$wine" start "$exe" || fail "the installed program does not start"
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
# Start at login, chosen in the menu by its letter: the installed program's
# command in the user's Run key, which the uninstaller takes away below.
xdotool mousemove --window "$window" 100 60 click 3
sleep 1
xdotool key l
command="\"C:\\users\\$USER\\AppData\\Local\\Programs\\Pelorin\\bin\\pelorin.exe\""
for _ in $(seq 30); do
  [ "$(registry "HKCU\\$run" Pelorin)" = "$command" ] && break
  sleep 0.1
done
[ "$(registry "HKCU\\$run" Pelorin)" = "$command" ] ||
  fail "Start at login wrote \"$(registry "HKCU\\$run" Pelorin)\" in the Run key, not $command"
"$wine" taskkill /IM pelorin.exe >/dev/null 2>&1
wineserver -w

# A message file of the user's own in the same folder comes first; a broken
# one stops the program with a report that names it in full.
# (Started by its file this time, as start.exe keeps no standard error.)
printf 'ALWAYS,1/1,12/31,0:00,23:59:59,"ONE"\r\n9,1/1,12/31,0:00,23:59:59,"END"\r\n' >"$roaming/qelpin.mes"
"$wine" "$exe" 2>"$work/stderr" &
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

# Uninstalled as Settings, Apps does it silently, while Pelorin plays: the
# uninstaller asks it to close, and it ends as when its window is closed.
"$wine" "$exe" 2>"$work/stderr" &
app=$!
end_on_exit $app
wait_window Pelorin >/dev/null || fail "the installed program showed no window"
eval "set -- $(printf '%s' "$quiet" | sed 's/\\/\\\\/g')"
"$wine" "$@" || fail "the uninstaller failed: $quiet"
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Pelorin still ran 30 s after the uninstaller started"
status=0
wait "$app" || status=$?
wineserver -w
[ "$status" -eq 0 ] || fail "Pelorin, asked to close by the uninstaller, ended with status $status"
[ ! -e "$program" ] || fail "the uninstaller left $(find "$program" | sed "s|$drive/||" | tr '\n' ' ')"
[ ! -e "$menu" ] && [ ! -e "$desktop" ] || fail "the uninstaller left a shortcut"
[ -z "$(entry HKCU DisplayName)" ] || fail "the uninstaller left its entry under HKCU"
[ -z "$(registry "HKCU\\$run" Pelorin)" ] || fail "the uninstaller left Start at login in the Run key"
[ -s "$roaming/qelpin.dat" ] || fail "the uninstaller took the user's catch log"
echo "uninstalled while Pelorin ran: it was asked to close and ended with status 0; the catch log stays"

# For all users: Program Files, the shared Start menu, the entry under HKLM.
"$wine" "$setup" /S /ALLUSERS || fail "the installer for all users failed"
wineserver -w
shared="$drive/Program Files/Pelorin"
[ -f "$shared/bin/pelorin.exe" ] || fail "the installer for all users did not install into Program Files"
[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelorin.lnk" ] ||
  fail "the installer for all users made no shared Start menu shortcut"
[ ! -e "$program" ] || fail "the installer for all users wrote into %LOCALAPPDATA%"
[ -z "$(entry HKCU DisplayName)" ] || fail "the installer for all users wrote its entry under HKCU"
quiet=$(entry HKLM QuietUninstallString)
[ -n "$quiet" ] || fail "the installer for all users made no uninstall entry under HKLM"
echo "installed for all users into C:\\Program Files\\Pelorin; uninstall entry under HKLM: $quiet"
# From the Start menu, as a user starts it.
"$wine" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pelorin.lnk' ||
  fail "the Start menu shortcut does not start"
wait_window Pelorin >/dev/null || fail "the program for all users showed no window"
"$wine" taskkill /IM pelorin.exe >/dev/null 2>&1
wineserver -w
eval "set -- $(printf '%s' "$quiet" | sed 's/\\/\\\\/g')"
"$wine" "$@" || fail "the uninstaller for all users failed: $quiet"
wineserver -w
[ ! -e "$shared" ] || fail "the uninstaller for all users left $(find "$shared" | sed "s|$drive/||" | tr '\n' ' ')"
[ -z "$(entry HKLM DisplayName)" ] || fail "the uninstaller for all users left its entry under HKLM"
echo "installed for the user and for all users, played, logged under %APPDATA%, reported the user's file," \
  "uninstalled both"
