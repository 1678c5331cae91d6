#!/usr/bin/env bash
# Makes the two Windows packages from a Windows build folder (the `windows`
# preset's, build-win):
#
#   package.sh BUILD_DIR [OUT_DIR]        (OUT_DIR defaults to BUILD_DIR/packages)
#
#   OUT_DIR/pelorin-<version>-win64.zip        the portable folder Pelorin\: the
#       programs, their DLLs, platforms\qwindows.dll, styles\qwindowsvistastyle.dll,
#       translations\qtbase_ja.qm, qelpin.mes and qelpin.wav side by side, so the catch log is kept
#       beside them, with LICENSE.txt and licenses\
#   OUT_DIR/pelorin-<version>-win64-setup.exe  the installer (NSIS), which lays
#       the same files out as bin\ and share\pelorin\ (pelorin.nsi says where)
#
# Both start from the project's install rules (cmake --install --strip), take
# the DLLs that deploy-dlls.sh finds the programs import, and the licences of
# all of it that licences.sh gathers.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# >= 1)) || die "usage: $0 BUILD_DIR [OUT_DIR]"
build="$(cd "$1" && pwd)"
out="${2:-$build/packages}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
source_dir="$(cd "$PELORIN_WINDOWS_TOOLS/../.." && pwd)"
[[ -f "$build/pelorin.exe" ]] || die "$build holds no pelorin.exe; build the windows preset first"

ensure_packages nsis binutils-mingw-w64-x86-64
version="$(sed -n 's/^project(Pelorin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
[[ -n "$version" ]] || die "no version in $source_dir/CMakeLists.txt"
homepage="$(sed -n 's/^set(PELORIN_HOMEPAGE "\(.*\)")$/\1/p' "$source_dir/CMakeLists.txt")"
[[ -n "$homepage" ]] || die "no PELORIN_HOMEPAGE in $source_dir/CMakeLists.txt"
name="pelorin-$version-win64"

stage="$out/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/tree" --strip >"$out/install.log" 2>&1 ||
  { cat "$out/install.log" >&2; die "cmake --install failed"; }

# The installed layout: only what Windows needs of the install tree (not the
# Linux desktop's menu entry and icons).
installed="$stage/installed"
mkdir -p "$installed/bin" "$installed/share/pelorin"
cp "$stage/tree/bin/"*.exe "$stage/tree/bin/"*.dll "$installed/bin/"
# Qt's own texts in Japanese (its dialogs' buttons), looked for beside the program.
cp -r "$stage/tree/bin/translations" "$installed/bin/"
cp "$stage/tree/share/pelorin/qelpin.mes" "$stage/tree/share/pelorin/qelpin.wav" "$installed/share/pelorin/"
"$PELORIN_WINDOWS_TOOLS/deploy-dlls.sh" "$installed/bin" 2>/dev/null
# Qt's and mingw-w64's DLLs come with their symbols, two to ten times their size.
find "$installed/bin" -name '*.dll' -exec x86_64-w64-mingw32-strip {} +
"$PELORIN_WINDOWS_TOOLS/licences.sh" "$installed"

portable="$stage/portable/Pelorin"
mkdir -p "$portable"
cp -r "$installed/bin/." "$portable/"
cp "$installed/share/pelorin/"* "$portable/"
cp -r "$installed/LICENSE.txt" "$installed/licenses" "$portable/"
rm -f "$out/$name.zip"
(cd "$stage/portable" && cmake -E tar cf "$out/$name.zip" --format=zip Pelorin)

# The installer names each file it installs, so that its uninstaller removes
# those and nothing else.
lists="$stage/nsis"
mkdir -p "$lists"
: >"$lists/install.nsh"
: >"$lists/uninstall.nsh"
windows_name() { printf '%s' "${1//\//\\}"; }
while read -r dir; do
  relative="${dir#"$installed"}"
  printf 'SetOutPath "$INSTDIR%s"\n' "$(windows_name "$relative")" >>"$lists/install.nsh"
  find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
    printf 'File "%s"\n' "$file" >>"$lists/install.nsh"
    printf 'Delete "$INSTDIR%s"\n' "$(windows_name "${file#"$installed"}")" >>"$lists/uninstall.nsh"
  done
done < <(find "$installed" -type d | sort)
# Folders deepest first, each removed only once it is empty.
find "$installed" -mindepth 1 -type d | sort -r | while read -r dir; do
  printf 'RMDir "$INSTDIR%s"\n' "$(windows_name "${dir#"$installed"}")" >>"$lists/uninstall.nsh"
done

# The licence page: Pelorin's, then what the rest is under.
{ cat "$installed/LICENSE.txt"; printf '\r\n\r\n'; cat "$installed/licenses/README.txt"; } >"$stage/licence-page.txt"
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DFILES="$lists" -DICON="$source_dir/assets/pelorin.ico" \
  -DLICENCE="$stage/licence-page.txt" -DHOMEPAGE="$homepage" \
  -DYEAR="$(sed -n 's/^Copyright (c) \([0-9]*\) .*/\1/p' "$source_dir/LICENSE")" \
  -DOUTFILE="$out/$name-setup.exe" "$PELORIN_WINDOWS_TOOLS/pelorin.nsi" >"$out/makensis.log" 2>&1 ||
  { cat "$out/makensis.log" >&2; die "makensis failed"; }

log "$out/$name.zip ($(du -h "$out/$name.zip" | cut -f1))"
log "$out/$name-setup.exe ($(du -h "$out/$name-setup.exe" | cut -f1))"
