#!/bin/sh
# Builds the binary packages a second time from the same tree, in another
# folder and without the tests (nocheck), and compares them with the first
# build's byte for byte, the orig tarball too: dpkg-buildpackage dates the
# build from the changelog (SOURCE_DATE_EPOCH) and Debian's flags keep the
# build folder's path out of the programs.
#   usage: reproducible.sh SOURCE_DIR FIRST_OUT SECOND_OUT
set -eu
source=$1
first=$2
second=$3

ls "$first"/pelorin_*.deb >/dev/null 2>&1 || { echo "skipped: the first build made no package"; exit 77; }
rm -rf "$second"
mkdir -p "$second"
log="$second/package.log"
started=$(date +%s)
DEB_BUILD_OPTIONS=nocheck "$source/tools/package.sh" --binary-only "$second" >"$log" 2>&1 ||
  { tail -n 60 "$log"; echo "FAIL: the second build failed (log: $log)"; exit 1; }
echo "the second build, without its tests, took $(($(date +%s) - started)) s"

failed=0
for file in $(cd "$first" && ls ./*.orig.tar.* ./*.deb); do
  file=${file#./}
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same bytes: $file"
    continue
  fi
  failed=1
  echo "FAIL: $file differs between the two builds"
  case "$file" in
    *.deb)
      for part in ctrl-tarfile fsys-tarfile; do
        a=$(dpkg-deb --$part "$first/$file" | md5sum)
        b=$(dpkg-deb --$part "$second/$file" | md5sum)
        [ "$a" = "$b" ] || echo "  its $part differs"
      done
      dpkg-deb --fsys-tarfile "$first/$file" | tar -tv --full-time >"$second/first.list"
      dpkg-deb --fsys-tarfile "$second/$file" | tar -tv --full-time >"$second/second.list"
      diff "$second/first.list" "$second/second.list" | head -n 20 || true
      dpkg-deb --ctrl-tarfile "$first/$file" | tar -xO ./md5sums >"$second/first.md5sums"
      dpkg-deb --ctrl-tarfile "$second/$file" | tar -xO ./md5sums >"$second/second.md5sums"
      diff "$second/first.md5sums" "$second/second.md5sums" | head -n 20 || true ;;
    *) cmp "$first/$file" "$second/$file" || true ;;
  esac
done
[ "$failed" -eq 0 ] && echo "two builds from the same tree gave the same packages"
exit "$failed"
