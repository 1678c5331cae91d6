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
deb [arch=amd64 signed-by=/k/one.gpg] http://m.invalid/debian $c main contrib # trailing comment
deb-src http://m.invalid/debian $c main
  deb http://m.invalid/debian $c-updates main
deb http://third.invalid/x nodistro main
X
cat >"$tmp/mixed/sources.list.d/a.sources" <<X
Types: deb deb-src
URIs: http://a.invalid/debian http://b.invalid/debian
Suites: $c $c-security
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
Enabled: no
URIs: http://off.invalid/debian
Suites: $c
Components: main

# only sources already: nothing to derive
Types: deb-src
URIs: http://src.invalid/debian
Suites: $c
Components: main
X
cat >"$tmp/mixed/sources.list.d/b.sources" <<X
Types: deb
URIs: http://c.invalid/debian
Suites: $c
Components: main
Signed-By: /k/two.gpg
X
echo "deb http://ignored.invalid/debian $c main" >"$tmp/mixed/sources.list.d/old.list.disabled"
check "both formats" "$tmp/mixed" "deb-src [signed-by=/k/one.gpg] http://m.invalid/debian $c main contrib
deb-src http://m.invalid/debian $c-updates main
deb-src http://a.invalid/debian $c main non-free-firmware
deb-src http://a.invalid/debian $c-security main non-free-firmware
deb-src http://b.invalid/debian $c main non-free-firmware
deb-src http://b.invalid/debian $c-security main non-free-firmware
deb-src [signed-by=/k/two.gpg] http://c.invalid/debian $c main"

mkdir -p "$tmp/other"
echo "deb http://m.invalid/debian stable main" >"$tmp/other/sources.list"
check "no entry for this release" "$tmp/other" "deb-src http://m.invalid/debian stable main"

mkdir -p "$tmp/empty"
check "no sources at all" "$tmp/empty" "exit 1: no apt sources under $tmp/empty"

echo "$passed passed, $failed failed"
((failed == 0))
