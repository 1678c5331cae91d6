#!/usr/bin/env bash
# Checks derive-deb-src.sh on made-up apt configurations in both formats:
# options kept or dropped, disabled and inline-key stanzas, other releases
# left out, and the fallback when no entry names this release.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
codename="$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")"
[[ -n "$codename" ]] || { echo "skipped: no VERSION_CODENAME"; exit 0; }

passed=0 failed=0
check() {  # NAME ETC_DIR EXPECTED
  local got
  got="$("$here/derive-deb-src.sh" "$2" 2>&1)" || got="exit $?: $got"
  if [[ "$got" == "$3" ]]; then passed=$((passed + 1))
  else failed=$((failed + 1)); printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$3" "$got"; fi
}

c="$codename"
mkdir -p "$tmp/mixed/sources.list.d"
cat >"$tmp/mixed/sources.list" <<X
# a comment line
deb [arch=amd64 signed-by=/k/one.gpg] file:/srv/m/debian $c main contrib # trailing comment
deb-src file:/srv/m/debian $c main
  deb file:/srv/m/debian $c-updates main
deb file:/srv/third/x nodistro main
X
cat >"$tmp/mixed/sources.list.d/a.sources" <<X
Types: deb deb-src
URIs: file:/srv/a/debian file:/srv/b/debian
Suites: $c $c-security
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
Enabled: no
URIs: file:/srv/off/debian
Suites: $c
Components: main

# only sources already: nothing to derive
Types: deb-src
URIs: file:/srv/src/debian
Suites: $c
Components: main
X
cat >"$tmp/mixed/sources.list.d/b.sources" <<X
Types: deb
URIs: file:/srv/c/debian
Suites: $c
Components: main
Signed-By: /k/two.gpg
X
echo "deb file:/srv/ignored/debian $c main" >"$tmp/mixed/sources.list.d/old.list.disabled"
check "both formats" "$tmp/mixed" "deb-src [signed-by=/k/one.gpg] file:/srv/m/debian $c main contrib
deb-src file:/srv/m/debian $c-updates main
deb-src file:/srv/a/debian $c main non-free-firmware
deb-src file:/srv/a/debian $c-security main non-free-firmware
deb-src file:/srv/b/debian $c main non-free-firmware
deb-src file:/srv/b/debian $c-security main non-free-firmware
deb-src [signed-by=/k/two.gpg] file:/srv/c/debian $c main"

mkdir -p "$tmp/other"
echo "deb file:/srv/m/debian stable main" >"$tmp/other/sources.list"
check "no entry for this release" "$tmp/other" "deb-src file:/srv/m/debian stable main"

mkdir -p "$tmp/empty"
check "no sources at all" "$tmp/empty" "exit 1: no apt sources under $tmp/empty"

echo "$passed passed, $failed failed"
((failed == 0))
