#!/usr/bin/env bash
# Builds Pelorin's Debian source package and its binary packages as Debian
# builds them: the orig tarball is made from the tree's tracked files, it is
# unpacked with packaging/debian as its debian/, and dpkg-buildpackage -us
# -uc builds there, running the tests during the build (debian/rules says
# which) unless DEB_BUILD_OPTIONS holds nocheck.
#   usage: tools/package.sh [--binary-only] [OUT]      (OUT: build-package/)
# OUT receives pelorin_VERSION.orig.tar.xz, pelorin_VERSION-REV.dsc and
# .debian.tar.xz, the .changes and .buildinfo, pelorin_VERSION-REV_ARCH.deb
# and pelorin-dbgsym's, and pelorin-VERSION/, the source it was built in.
# --binary-only builds the binary packages alone (dpkg-buildpackage -b).
set -euo pipefail
cd "$(dirname "$0")/.."
die() { echo "tools/package.sh: $*" >&2; exit 1; }

binary_only=()
if [ "${1:-}" = --binary-only ]; then
  binary_only=(-b)
  shift
fi
out=$(realpath -m "${1:-build-package}")

version=$(sed -n 's/^project(Pelorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
changelog=packaging/debian/changelog
debian_version=$(dpkg-parsechangelog -l "$changelog" -SVersion)
# The package's version is the changelog's latest; the two must not part.
[ "${debian_version%-*}" = "$version" ] ||
  die "$changelog is at $debian_version, the project at $version: add a changelog entry"
# What dpkg-buildpackage takes from the changelog for the build, taken here
# for the tarball too: the same tree gives the same bytes.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$changelog" -STimestamp)
export SOURCE_DATE_EPOCH

name=pelorin-$version
orig=$out/pelorin_$version.orig.tar.xz
mkdir -p "$out"
rm -rf "${out:?}/$name" "$out"/pelorin_"$version"[.-]* "$out"/pelorin-dbgsym_"$version"-*

# The orig tarball: the tracked files as they stand in the tree, edits
# included (a new file counts once it is added), in name order, owned by
# root, every one dated SOURCE_DATE_EPOCH, with its mode reduced to whether
# it runs.
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || die "$PWD is not a git checkout"
mapfile -d '' tracked < <(git ls-files -z)
files=()
for file in "${tracked[@]}"; do
  [ -e "$file" ] && files+=("$file")
done
printf '%s\0' "${files[@]}" |
  tar --create --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode='u=rwX,go=rX' --transform="s,^,$name/," \
    --no-recursion --null --files-from=- |
  xz -T1 -6 >"$orig"

tar -xf "$orig" -C "$out"
cp -a "$out/$name/packaging/debian" "$out/$name/debian"

# As many jobs as this machine has, unless the caller said otherwise; a
# build without tests needs none of the tests' build dependencies.
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)" ;;
esac
case " $DEB_BUILD_OPTIONS " in
  *" nocheck "*) DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck" ;;
esac
export DEB_BUILD_OPTIONS ${DEB_BUILD_PROFILES:+DEB_BUILD_PROFILES}
(cd "$out/$name" && dpkg-buildpackage -us -uc "${binary_only[@]}")
ls "$out"/pelorin_"$debian_version"_*.deb >/dev/null 2>&1 || die "dpkg-buildpackage made no package"
echo "tools/package.sh: $(cd "$out" && ls pelorin*_"$version"[.-]* | tr '\n' ' ')"
