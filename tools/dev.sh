#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then runs the
# program (run) or every test (test): the suite, the suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzzer for 30 s, and
# the Windows build's suite under Wine. `windows` builds the Windows zip and
# installer (tools/windows/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
case "$mode" in
  run) lists=(tools/packages-build.txt) ;;
  test) lists=(tools/packages-build.txt tools/packages-test.txt) ;;
  windows) exec tools/windows/build.sh ;;
  *) echo "usage: tools/dev.sh run|test|windows" >&2; exit 2 ;;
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

build=${PELORIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PELORIN_CMAKE_ARGS:-}
cmake --build "$build"

if [ "$mode" = run ]; then
  exec "$build/pelorin"
fi
jobs=$(nproc)
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The package test installs what the first build made; the pictures do not
# change with the compiler's checks.
sanitized=${PELORIN_SANITIZE_BUILD_DIR:-build-asan}
cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_SANITIZE=ON
cmake --build "$sanitized"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$sanitized" --output-on-failure -j "$jobs" -E '^(package|art)'

tests/fuzz/run.sh "${PELORIN_FUZZ_SECONDS:-30}"

tools/windows/test.sh
