# Sourced, after tests/support/xvfb.sh, by the tests that run the Windows
# packages under Wine on a private X server. With $work made they have:
#   make_prefix [SOUND]  a new Wine prefix in $work/wine, Wine's sound driver
#                        SOUND ("pulse", ...) or none, stopped on exit; the
#                        user's profile folder is named after $USER
#   wait_window TITLE    prints the id of the visible window of exactly that
#                        title once there is one, or fails after 10 s
#   own_errors FILE      FILE without the lines Wine's gaps make Qt print

wine=/usr/bin/wine

make_prefix() {
  WINEPREFIX="$work/wine" WINEDEBUG=-all
  export WINEPREFIX WINEDEBUG
  on_exit 'wineserver -k 2>/dev/null'
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || true
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "${1:-}" /f \
    >>"$work/wineboot.log" 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: Wine made no prefix: $(tail -n 5 "$work/wineboot.log")"; exit 1; }
}

# The id of the first window shown with the name $1. Wine starts a program
# slowly on a loaded machine: it is given 30 s.
wait_window() {
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Wine has no EnableNonClientDpiScaling, and Qt's Windows plugin says so for
# each window it makes; Windows itself has it.
own_errors() {
  grep -v 'EnableNonClientDpiScaling() failed for HWND .*(Call not implemented.)' "$1" || true
}
