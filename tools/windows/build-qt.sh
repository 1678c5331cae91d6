#!/usr/bin/env bash
# Builds Qt 6.4.2 (Core, Gui, Widgets and the rest of qtbase that Pelorin can
# use) for 64-bit Windows with Debian's mingw-w64, from Debian's own qt6-base
# sources, into a cache outside any clone:
#
#   ${PELORIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/pelorin-windows}/qt-6.4.2-mingw64
#
# A finished install is reused: the stamp file is written last, and it names
# the recipe, so a half-built or differently configured cache is built again.
# Environment: PELORIN_WINDOWS_CACHE, PELORIN_WINDOWS_JOBS (default: nproc),
# PELORIN_WINDOWS_KEEP_BUILD=1 to keep the build folder for a look afterwards.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

start=$(now)
qt_version=6.4.2
prefix="$PELORIN_WINDOWS_QT_PREFIX"
stamp="$prefix/.pelorin-windows-stamp"
# Read by package.sh; a cache built before it was written goes without.
source_record=pelorin-qt-source.txt
jobs="${PELORIN_WINDOWS_JOBS:-$(nproc)}"

# Features the Windows build cannot or need not have.  tabletevent needs
# wintab.h, which Debian's sources do not ship; opengl must stay on because
# the Windows platform plugin does not build without it.  Every third-party
# library is Qt's bundled copy, so the DLLs need nothing beyond mingw's own.
configure_args=(
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=ON
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_opengl=ON -DINPUT_opengl=desktop
  -DFEATURE_system_zlib=OFF
  -DINPUT_libpng=qt -DINPUT_freetype=qt -DINPUT_harfbuzz=qt
  -DINPUT_pcre=qt -DINPUT_libjpeg=qt
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_icu=OFF
)

ensure_packages g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev qt6-base-dev-tools \
  dpkg-dev xz-utils perl
log "build packages ready after $(took "$start")"
# The stamp names what went into the build, so a changed recipe or compiler
# rebuilds instead of mixing with an old install.
recipe="qtbase $qt_version; $(dpkg-query -W -f='${Package} ${Version}' g++-mingw-w64-x86-64-posix); ${configure_args[*]}"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$recipe" ]]; then
  log "Qt $qt_version for Windows is already in $prefix (took $(took "$start"))"
  exit 0
fi
if [[ -e "$prefix" ]]; then
  log "rebuilding $prefix: it is unfinished or was built another way"
fi

qt_host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
[[ "$qt_host_version" == "$qt_version"* ]] ||
  die "the build machine's Qt is $qt_host_version; its moc and rcc must be $qt_version"

work="$PELORIN_WINDOWS_CACHE/work-qt"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" \
  "$work/src"

# A private apt: its own sources list, lists and cache, so the machine's own
# configuration and package lists are left as they are.
"$PELORIN_WINDOWS_TOOLS/derive-deb-src.sh" >"$work/apt/sources.list"
log "deb-src entries, from this machine's apt sources:"
sed 's/^/    /' "$work/apt/sources.list" >&2
apt_private=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
)
apt-get "${apt_private[@]}" update >"$work/apt-update.log" 2>&1 ||
  { cat "$work/apt-update.log" >&2; die "apt-get update of the private source lists failed"; }
(
  cd "$work/src"
  apt-get "${apt_private[@]}" --download-only source "qt6-base" >"$work/apt-source.log" 2>&1 ||
    { cat "$work/apt-source.log" >&2; exit 1; }
  dsc=(qt6-base_"$qt_version"*.dsc)
  [[ -f "${dsc[0]}" ]] || { echo "no qt6-base $qt_version source package came" >&2; exit 1; }
  # Debian's patches go in too: they carry the fixes Debian's own Qt has.
  dpkg-source --no-check -x "${dsc[0]}" qtbase >"$work/dpkg-source.log" 2>&1 ||
    { cat "$work/dpkg-source.log" >&2; exit 1; }
) || die "could not fetch and unpack qt6-base's sources"
log "sources: $(cd "$work/src" && ls qt6-base_*.dsc)"

# Qt's own qt-cmake loads the toolchain file it was built with, so that file
# lives in the cache too, with what it uses, not in the clone that built it.
toolchain_copy="$prefix/lib/cmake/pelorin-windows"
mkdir -p "$toolchain_copy"
cp "$PELORIN_WINDOWS_TOOLCHAIN" "$PELORIN_WINDOWS_TOOLS/wine-run.sh" "$PELORIN_WINDOWS_TOOLS/common.sh" \
  "$toolchain_copy/"

log "configuring (log: $work/configure.log)"
cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain_copy/$(basename "$PELORIN_WINDOWS_TOOLCHAIN")" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${configure_args[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 60 "$work/configure.log" >&2; die "Qt's configure failed; see $work/configure.log"; }

log "building with $jobs jobs (log: $work/build.log)"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -E -B2 -A12 'FAILED|error:' "$work/build.log" | head -n 80 >&2
    die "Qt's build failed; see $work/build.log"; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 40 "$work/install.log" >&2; die "Qt's install failed; see $work/install.log"; }

for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
  plugins/styles/qwindowsvistastyle.dll bin/qt-cmake lib/cmake/Qt6/Qt6Config.cmake; do
  [[ -e "$prefix/$f" ]] || die "the install has no $f"
done
# Which source this Qt is, for the notices that ship with its DLLs (the LGPL
# asks where its source is to be had): the source package's name, version
# and files with their checksums, as its .dsc gives them.
dsc=("$work/src"/qt6-base_"$qt_version"*.dsc)
sed -n -e '/^\(Source\|Version\):/p' -e '/^Checksums-Sha256:/,/^[^ ]/{/^Checksums-Sha256:\|^ /p}' "${dsc[0]}" \
  >"$prefix/$source_record"
printf '%s\n' "$recipe" >"$stamp"

[[ "${PELORIN_WINDOWS_KEEP_BUILD:-0}" == 1 ]] || rm -rf "$work"
log "Qt $qt_version for Windows installed in $prefix ($(du -sh "$prefix" | cut -f1)), took $(took "$start")"
