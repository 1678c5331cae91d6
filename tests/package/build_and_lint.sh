#!/bin/sh
# Builds the source package and the binary packages as tools/package.sh does
# (dpkg-buildpackage, with the tests run during the build) into OUT, and
# holds the upload, source and binaries, to lintian: any error or warning
# that the package's overrides do not name fails.
#   usage: build_and_lint.sh SOURCE_DIR OUT
set -eu
source=$1
out=$2

for tool in dpkg-buildpackage dh lintian git xz; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"
log="$out/package.log"
started=$(date +%s)
"$source/tools/package.sh" "$out" >"$log" 2>&1 || { tail -n 80 "$log"; echo "FAIL: the package build failed (log: $log)"; exit 1; }
echo "dpkg-buildpackage built $(cd "$out" && ls ./*.deb | sed 's|^\./||' | tr '\n' ' ')in $(($(date +%s) - started)) s"
sed -n 's/^\(100% tests passed.*\|.*tests failed out of.*\)$/the tests of the build: \1/p' "$log"
changes=$(ls "$out"/pelorin_*.changes)

# Every tag is shown, down to the pedantic ones and the overridden ones with
# their reasons.
lintian --display-info --pedantic --show-overrides "$changes" 2>&1 |
  grep -v '^running with root privileges' >"$out/lintian.log" || true
cat "$out/lintian.log"
grep -q '^[EW]: ' "$out/lintian.log" && { echo "FAIL: lintian found errors or warnings"; exit 1; }
# The overridden tags show whenever lintian has read the binary package.
grep -q '^O: pelorin: ' "$out/lintian.log" || { echo "FAIL: lintian did not read the package"; exit 1; }
echo "the source and binary packages are lintian clean"
