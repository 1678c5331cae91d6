#!/usr/bin/env bash
# Copies beside Windows programs the DLLs they need from the cross-built Qt
# and from mingw-w64's runtime, plus Qt's Windows platform and style plugins,
# so that the folder runs under Wine or on Windows as it is.
#
#   deploy-dlls.sh FOLDER [PROGRAM.exe ...]     (default: every *.exe in FOLDER)
#
# The imports are followed from each program through every DLL found, so a
# new Qt module or a runtime DLL comes along without this list changing.
# DLLs that Windows itself has (KERNEL32, USER32, ...) are found in none of
# the folders searched and are left out.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# >= 1)) || die "usage: $0 FOLDER [PROGRAM.exe ...]"
dest="$1"; shift
[[ -d "$dest" ]] || die "no folder $dest"
programs=("$@")
if ((${#programs[@]} == 0)); then
  shopt -s nullglob
  programs=("$dest"/*.exe)
fi
((${#programs[@]})) || die "no programs in $dest"

qt="$PELORIN_WINDOWS_QT_PREFIX"
[[ -f "$qt/.pelorin-windows-stamp" ]] || die "no finished Qt in $qt; run build-qt.sh first"
cxx=x86_64-w64-mingw32-g++-posix
objdump=x86_64-w64-mingw32-objdump
search=("$qt/bin")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  found="$($cxx -print-file-name="$dll")"
  [[ -f "$found" ]] || die "mingw-w64 has no $dll"
  search+=("$(cd "$(dirname "$found")" && pwd)")
done

declare -A done_=()
copy_with_imports() {  # FILE: copies every DLL it imports that is ours, then theirs
  local name path dir
  while read -r name; do
    [[ -n "${done_[${name,,}]:-}" ]] && continue
    done_[${name,,}]=1
    for dir in "${search[@]}"; do
      path="$(find "$dir" -maxdepth 1 -iname "$name" -print -quit)"
      if [[ -n "$path" ]]; then
        cp -u "$path" "$dest/"
        copy_with_imports "$path"
        break
      fi
    done
  done < <("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p')
}

# The plugins Qt loads by name rather than by import: the Windows platform,
# and the style that draws the controls and the menus as Windows draws its
# own (without it, Qt falls back to its classic Windows 95 look).
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)
for plugin in "${plugins[@]}"; do
  mkdir -p "$dest/$(dirname "$plugin")"
  cp -u "$qt/plugins/$plugin" "$dest/$plugin"
done
for f in "${programs[@]}" "${plugins[@]/#/$dest/}"; do
  copy_with_imports "$f"
done
log "copied into $dest: $(cd "$dest" && ls -1 ./*.dll "${plugins[@]}" | sed 's|^\./||' | tr '\n' ' ')"
