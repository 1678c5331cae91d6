#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, in a Wine prefix of its own
# inside the Windows cache (made at the first run, some seconds), with Wine's
# debug chatter off and the cross-built Qt and mingw-w64's runtime DLLs on
# the program's DLL path, so a build folder's programs run without copying.
# Also serves as CMAKE_CROSSCOMPILING_EMULATOR (see mingw-w64-x86_64.cmake).
#
#   wine-run.sh PROGRAM.exe [ARGS...]
#   wine-run.sh --prefix        only makes the prefix, so that a test run that
#                               follows sees none of that on its output
#
# Environment: WINEPREFIX (default: <cache>/wine), WINEDEBUG (default: -all).
# The exit code is the program's.  `wineserver -k` with the same WINEPREFIX
# stops what is left running.
#
# Wine hands no QT_ variable to a Windows program, only its WINEQT_ twin, so
# each QT_ variable here (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...) goes over as
# its twin.  A prefix made here has Wine's sound driver off: a build machine
# has no sound card, and ALSA would say so on every program's standard error.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# >= 1)) || die "usage: $0 PROGRAM.exe [ARGS...] | --prefix"

# Debian 12's wine64 keeps its loader in /usr/lib/wine; /usr/bin/wine (from
# the wine package it pulls in) picks it for 64-bit programs.
ensure_packages wine64 wine
if [[ -x /usr/bin/wine ]]; then wine=/usr/bin/wine
elif [[ -x /usr/lib/wine/wine64 ]]; then wine=/usr/lib/wine/wine64
else die "Wine is not installed (apt-get install wine64)"; fi

export WINEPREFIX="${WINEPREFIX:-$PELORIN_WINDOWS_CACHE/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$WINEPREFIX"
# The prefix is made up front, under a lock, so its first-start messages stay
# out of the program's output and parallel test runs do not make it twice.
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      log "making the Wine prefix $WINEPREFIX"
      "$wine" wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 || true
      "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f \
        >>"$WINEPREFIX/wineboot.log" 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$WINEPREFIX/.lock"
  [[ -f "$WINEPREFIX/system.reg" ]] || die "Wine could not make $WINEPREFIX; see $WINEPREFIX/wineboot.log"
fi
[[ "$1" == --prefix ]] && exit 0

to_windows() { local p; p="$(cd "$1" && pwd)"; printf 'Z:%s' "${p//\//\\}"; }
dll_path=()
[[ -d "$PELORIN_WINDOWS_QT_PREFIX/bin" ]] && dll_path+=("$(to_windows "$PELORIN_WINDOWS_QT_PREFIX/bin")")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  found="$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll" 2>/dev/null || true)"
  [[ -f "$found" ]] && dll_path+=("$(to_windows "$(dirname "$found")")")
done
WINEPATH="$(IFS=';'; printf '%s' "${dll_path[*]}")${WINEPATH:+;$WINEPATH}"
export WINEPATH

for name in $(compgen -e); do
  [[ "$name" == QT_* ]] && export "WINE$name=${!name}"
done

exec "$wine" "$@"
