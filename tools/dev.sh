#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then runs the
# program (run) or every test (test).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
case "$mode" in
  run) lists=(tools/packages-build.txt) ;;
  test) lists=(tools/packages-build.txt tools/packages-test.txt) ;;
  *) echo "usage: tools/dev.sh run|test" >&2; exit 2 ;;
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
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
