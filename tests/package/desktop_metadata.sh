#!/bin/sh
# Installs the build into a scratch folder and holds what a desktop reads to
# its rules: the AppStream metadata (appstreamcli, pedantic, without the
# network), the .desktop file (desktop-file-validate) with its Japanese
# name and comment, and the names between them: one id for the metadata, the .desktop file and the icon, an icon of
# that name at every size in its folder, and the release the build's version.
#   usage: desktop_metadata.sh BUILD_DIR APP_ID VERSION
set -eu
build=$1
id=$2
version=$3

for tool in appstreamcli desktop-file-validate file; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/pelorin-desktop.XXXXXX)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
share="$work/root/usr/share"
metainfo="$share/metainfo/$id.metainfo.xml"
desktop="$share/applications/$id.desktop"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for file in "$metainfo" "$desktop"; do
  [ -f "$file" ] || { echo "FAIL: no $file"; exit 1; }
done

# A clean pass prints no tag at all, not even a pedantic one.
for command in "validate $metainfo" "validate-tree $work/root"; do
  status=0
  # shellcheck disable=SC2086
  appstreamcli $command --pedantic --no-net --no-color >"$work/out" 2>&1 || status=$?
  cat "$work/out"
  { [ "$status" -eq 0 ] && ! grep -Eq '^ *[EWIP]: ' "$work/out"; } || fail "appstreamcli ${command%% *} is not clean"
done
desktop-file-validate "$desktop" >"$work/out" 2>&1 || true
[ ! -s "$work/out" ] || { cat "$work/out"; fail "desktop-file-validate is not clean"; }

grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
# The game speaks Japanese: so do the menus that list it.
for key in 'Name[ja]' 'Comment[ja]'; do
  awk -F= -v key="$key" '$1 == key && $2 != "" { found = 1 } END { exit !found }' "$desktop" ||
    fail "the .desktop file has no $key"
done
grep -qx "Icon=$id" "$desktop" || fail "the .desktop file's icon is not $id: $(grep '^Icon=' "$desktop")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"

icons=0
for icon in "$share"/icons/hicolor/*/apps/*; do
  icons=$((icons + 1))
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  name=$(basename "$icon")
  case "$name" in
    "$id.png")
      size=$(file -b "$icon" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
      [ "$size" = "$folder" ] || fail "the icon in $folder is $size" ;;
    "$id.svg") [ "$folder" = scalable ] || fail "an SVG icon in $folder" ;;
    *) fail "an icon named $name in $folder" ;;
  esac
done
[ "$icons" -ge 4 ] || fail "only $icons icons are installed"
[ "$failed" -eq 0 ] && echo "the desktop files of $id are valid and agree"
exit "$failed"
