#!/usr/bin/env bash
# The Windows leg of the test command: builds Qt and GoogleTest for Windows
# when the cache lacks them (build-qt.sh, build-gtest.sh), cross-builds the
# `windows` preset with every warning an error, and runs its tests under Wine
# in the build's own Wine prefix: the unit, scenario, checker and window
# tests, then the packages, played from the zip and from the installer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$PELORIN_WINDOWS_TOOLS/../.."

start=$(now)
"$PELORIN_WINDOWS_TOOLS/build-qt.sh"
"$PELORIN_WINDOWS_TOOLS/build-gtest.sh"
# Qt's translation tools and its Japanese texts come from the build machine.
ensure_packages qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
cmake --preset windows -DPELORIN_WERROR=ON ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset windows
# The same prefix as the test preset's, made before ctest lists the unit
# tests through it, so that none of that counts against the listing's time.
export WINEPREFIX="$PWD/build-win/wine"
trap 'wineserver -k 2>/dev/null || true' EXIT
"$PELORIN_WINDOWS_TOOLS/wine-run.sh" --prefix
ctest --preset windows -j "$(nproc)"
log "the Windows leg passed in $(took "$start")"
