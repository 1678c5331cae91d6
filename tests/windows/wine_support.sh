# Sourced by the tests that run the Windows packages under Wine on a private
# X server. With $work set to the test's folder they have:
#   need_tools TOOL...   ends the test as skipped (77) when a tool is missing
#   make_prefix [SOUND]  a new Wine prefix in $work/wine, Wine's sound driver
#                        SOUND ("pulse", ...) or none; the user's profile
#                        folder is named after $USER
#   wait_window TITLE    prints the id of the visible window of exactly that
#                        title once there is one, or fails after 10 s
#   own_errors FILE      FILE without the lines Wine's gaps make Qt print
#   end_wine             stops every Windows process of the prefix
# The X server comes from tests/support/xvfb.sh.

wine=/usr/bin/wine

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

make_prefix() {
  WINEPREFIX="$work/wine" WINEDEBUG=-all
  export WINEPREFIX WINEDEBUG
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || true
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "${1:-}" /f \
    >>"$work/wineboot.log" 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: Wine made no prefix: $(tail -n 5 "$work/wineboot.log")"; exit 1; }
}

wait_window() {
  for _ in $(seq 100); do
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

end_wine() {
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  return 0
}
