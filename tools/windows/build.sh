#!/usr/bin/env bash
# Builds the Windows packages in one go (tools/dev.sh windows): Qt and
# GoogleTest for Windows when the cache lacks them, the `windows` preset, and
# then build-win/packages/pelorin-<version>-win64.zip and
# pelorin-<version>-win64-setup.exe (package.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$PELORIN_WINDOWS_TOOLS/../.."

"$PELORIN_WINDOWS_TOOLS/build-qt.sh"
"$PELORIN_WINDOWS_TOOLS/build-gtest.sh"
# Qt's translation tools and its Japanese texts come from the build machine.
ensure_packages qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
cmake --preset windows ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset windows
"$PELORIN_WINDOWS_TOOLS/package.sh" build-win
