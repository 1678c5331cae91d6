#!/usr/bin/env bash
# Cross-builds GoogleTest and GoogleMock for 64-bit Windows from Debian's
# googletest sources (/usr/src/googletest) into the Windows cache, as static
# libraries with their CMake package, so that find_package(GTest) works with
# tools/windows/mingw-w64-x86_64.cmake.  Reused when already there.
#
#   ${PELORIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/pelorin-windows}/googletest-mingw64
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

start=$(now)
prefix="$PELORIN_WINDOWS_GTEST_PREFIX"
stamp="$prefix/.pelorin-windows-stamp"
jobs="${PELORIN_WINDOWS_JOBS:-$(nproc)}"

ensure_packages g++-mingw-w64-x86-64-posix cmake ninja-build googletest

src=/usr/src/googletest
gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
configure_args=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_GMOCK=ON
  -DINSTALL_GTEST=ON
  -Dgtest_build_tests=OFF -Dgmock_build_tests=OFF -Dgtest_build_samples=OFF
)
recipe="googletest $gtest_version; $(dpkg-query -W -f='${Package} ${Version}' g++-mingw-w64-x86-64-posix); ${configure_args[*]}"

if [[ -f "$stamp" && "$(cat "$stamp")" == "$recipe" ]]; then
  log "GoogleTest $gtest_version for Windows is already in $prefix (took $(took "$start"))"
  exit 0
fi

work="$PELORIN_WINDOWS_CACHE/work-gtest"
rm -rf "$work" "$prefix"
mkdir -p "$work"

cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PELORIN_WINDOWS_TOOLCHAIN" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${configure_args[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; die "GoogleTest's configure failed; see $work/configure.log"; }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -E -B2 -A12 'FAILED|error:' "$work/build.log" | head -n 60 >&2
    die "GoogleTest's build failed; see $work/build.log"; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 40 "$work/install.log" >&2; die "GoogleTest's install failed; see $work/install.log"; }

for f in lib/libgtest.a lib/libgtest_main.a lib/libgmock.a lib/libgmock_main.a lib/cmake/GTest/GTestConfig.cmake; do
  [[ -e "$prefix/$f" ]] || die "the install has no $f"
done
printf '%s\n' "$recipe" >"$stamp"

rm -rf "$work"
log "GoogleTest $gtest_version for Windows installed in $prefix, took $(took "$start")"
