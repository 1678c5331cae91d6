#!/usr/bin/env bash
# Builds the Debian package the way Debian builds its own: with the compiler
# and linker flags of dpkg-buildflags (every hardening feature on, unless
# DEB_BUILD_MAINT_OPTIONS says otherwise), a build type that adds no flags of
# its own, and no tests. The programs are built in build-package/; the
# package, pelorin_VERSION_amd64.deb, and its pelorin-dbgsym go into OUT.
#   usage: tools/package.sh [OUT]      (OUT defaults to build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-package}")

# Run from the source folder, so that -ffile-prefix-map names it.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# As cache values, not through the environment, which CMake reads only when a
# build folder is new: a second run takes changed flags too.
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
cmake --build --preset package
(cd build-package && cpack -G DEB -B "$out")
