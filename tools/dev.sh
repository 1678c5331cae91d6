#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then runs the
# program (run) or every test (test, which is CI): the suite built with every
# warning an error, the suite of a build without Qt (the core, the scenario
# runner and their tests), the suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzzer, built with clang, for 30 s, and the
# Windows build's suite under Wine (tools/windows/test.sh), and the browser
# build's suite (the core's tests and the runner under node, held to the
# native build's, and the page in Debian's Chromium). `windows` builds the
# Windows zip and installer (tools/windows/build.sh); `web` builds the page
# into build-web/site and serves it on http://127.0.0.1:8000/. The builds are
# the presets of CMakePresets.json: run builds `default` in build/
# (PELORIN_RUN_PRESET names another), test builds `ci`, `noqt`, `asan`, `fuzz`,
# `windows` and `web`, each in a folder of its own. PELORIN_CMAKE_ARGS adds to every
# configure step, PELORIN_FUZZ_SECONDS sets the fuzzers' time.
#
# run --land-fish plays the program it started, on the X display of $DISPLAY,
# until a fish is landed (at most PELORIN_LAND_SECONDS, 600 by default), and
# then ends it: a scripted session, for checking where the catch went.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
land=
case "$mode ${2:-}" in
  "run ") lists=(tools/packages-build.txt) ;;
  "run --land-fish") lists=(tools/packages-build.txt tools/packages-test.txt); land=yes ;;
  "test ") lists=(tools/packages-build.txt tools/packages-test.txt tools/packages-web.txt) ;;
  "web ") lists=(tools/packages-web.txt) ;;
  "windows ") exec tools/windows/build.sh ;;
  *) echo "usage: tools/dev.sh run [--land-fish] | test | web | windows" >&2; exit 2 ;;
esac

wanted=$(grep -hv '^#' "${lists[@]}" | sort -u)
missing=()
for package in $wanted; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}"
fi

# npm for the page's tests: Debian's package where Node.js came without it.
if [ "$mode" = test ] && ! command -v npm >/dev/null; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends npm
fi

if [ "$mode" = web ]; then
  cmake --preset web ${PELORIN_CMAKE_ARGS:-}
  cmake --build --preset web
  exec /usr/bin/python3 tools/serve_site.py build-web/site "${PELORIN_WEB_PORT:-8000}"
fi

if [ "$mode" = run ]; then
  preset=${PELORIN_RUN_PRESET:-default}
  cmake --preset "$preset" ${PELORIN_CMAKE_ARGS:-}
  cmake --build --preset "$preset"
  # Each preset builds in build-NAME, but the default in build.
  folder=build
  [ "$preset" = default ] || folder=build-$preset
  [ -n "$land" ] || exec "$folder/pelorin"

  [ -n "${DISPLAY:-}" ] || { echo "tools/dev.sh run --land-fish: no X display (DISPLAY)" >&2; exit 1; }
  "$folder/pelorin" &
  app=$!
  trap 'kill "$app" 2>/dev/null || true' EXIT
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --all --pid "$app" --name '.' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "tools/dev.sh run --land-fish: no window appeared" >&2; exit 1; }
  /usr/bin/python3 tests/package/player.py "$window" assets/SpriteSheet.png "${PELORIN_LAND_SECONDS:-600}"
  exit
fi

jobs=$(nproc)
cmake --preset ci ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset ci
ctest --preset ci -j "$jobs"

# Qt turned off, as on a machine without it: a layer below the window that
# comes to need Qt fails here.
cmake --preset noqt ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset noqt
ctest --preset noqt -j "$jobs"

# The sanitizers and clang see other code paths, so their builds hold to
# -Werror in CI as well; the presets themselves leave it off for everyday use.
cmake --preset asan -DPELORIN_WERROR=ON ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset asan
ctest --preset asan -j "$jobs"

PELORIN_CMAKE_ARGS="-DPELORIN_WERROR=ON ${PELORIN_CMAKE_ARGS:-}" tests/fuzz/run.sh "${PELORIN_FUZZ_SECONDS:-30}"

tools/windows/test.sh

# The browser build last: it holds its programs to the native ones of the ci
# build above.
cmake --preset web ${PELORIN_CMAKE_ARGS:-}
cmake --build --preset web
ctest --preset web -j "$jobs"
