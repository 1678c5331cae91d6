# Shared by the tools/windows build scripts: where the Windows cache lives and
# how missing Debian packages get installed.  Sourced, not run.

PELORIN_WINDOWS_CACHE="${PELORIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelorin-windows}"
PELORIN_WINDOWS_TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PELORIN_WINDOWS_TOOLCHAIN="$PELORIN_WINDOWS_TOOLS/mingw-w64-x86_64.cmake"
# Kept in step with mingw-w64-x86_64.cmake, which finds both the same way.
PELORIN_WINDOWS_QT_PREFIX="$PELORIN_WINDOWS_CACHE/qt-6.4.2-mingw64"
PELORIN_WINDOWS_GTEST_PREFIX="$PELORIN_WINDOWS_CACHE/googletest-mingw64"

log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }
die() { log "error: $*"; exit 1; }

# Installs the named Debian packages that are not installed yet; nothing is
# asked of apt when all are there, so a warm run stays quick and works offline.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]]; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]})) || return 0
  log "installing ${missing[*]}"
  local sudo=()
  ((EUID == 0)) || sudo=(sudo)
  local out
  out="$(mktemp)"
  "${sudo[@]}" apt-get update -o DPkg::Lock::Timeout=600 >"$out" 2>&1 ||
    log "apt-get update failed; trying the install with the lists as they are"
  if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 \
      --no-install-recommends "${missing[@]}" >>"$out" 2>&1; then
    tail -n 30 "$out" >&2
    rm -f "$out"
    die "could not install ${missing[*]}"
  fi
  rm -f "$out"
}

# Seconds since the epoch, for the closing "took" line.
now() { date +%s; }
took() {
  local s=$(($(now) - $1))
  printf '%dm%02ds' $((s / 60)) $((s % 60))
}
