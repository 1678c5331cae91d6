#!/bin/sh
# Installs the package that build_and_lint.sh built, with apt as a user's
# system would, runs its autopkgtests (debian/tests) from its unpacked source
# as an unprivileged user with a fresh home, as autopkgtest does, and removes
# the package again.
#   usage: install_and_play.sh OUT
set -eu
out=$1

[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
for tool in apt-get setpriv Xvfb xdotool import /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
ls "$out"/pelorin_*.deb >/dev/null 2>&1 || { echo "skipped: the package build made no package"; exit 77; }
deb=$(ls "$out"/pelorin_*_amd64.deb)
tree=$(ls -d "$out"/pelorin-*/)
tests=$(sed -n 's/^Tests: *//p' "$tree/debian/tests/control")
[ -n "$tests" ] || { echo "FAIL: debian/tests/control names no test"; exit 1; }

tmp=$(mktemp -d /tmp/pelorin-autopkgtest.XXXXXX)
removed=
clean_up() {
  [ -n "$removed" ] || DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq pelorin >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap clean_up EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log"; echo "FAIL: apt could not install $(basename "$deb")"; exit 1; }
echo "installed $(basename "$deb")"

chmod 755 "$tmp"
failed=0
for test in $tests; do
  scratch="$tmp/$test"
  install -d -o nobody -g nogroup "$scratch"
  status=0
  (cd "$tree" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
     env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME=/nonexistent AUTOPKGTEST_TMP="$scratch" \
     sh "debian/tests/$test") || status=$?
  if [ "$status" -eq 0 ]; then
    echo "autopkgtest $test: PASS, as nobody"
  else
    echo "FAIL: autopkgtest $test ended with status $status"
    failed=1
  fi
done

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq pelorin >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log"; echo "FAIL: apt could not remove pelorin"; exit 1; }
removed=yes
[ ! -e /usr/games/pelorin ] || { echo "FAIL: /usr/games/pelorin is still there"; exit 1; }
[ "$failed" -eq 0 ] && echo "installed, its autopkgtests passed, removed"
exit "$failed"
