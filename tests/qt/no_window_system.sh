#!/bin/sh
# Starts the program where Qt can open no window system: no Wayland
# compositor, no Qt platform plugin of the name asked for, a Wayland session
# without either, and no X11 display in any of these. Each must end with
# status 1 (not an abort), the plain advice on standard error, and that advice
# through notify-send. Without notify-send but with an X11 display, the advice
# comes in an X11 dialog instead, and the program ends when it is answered.
#   usage: no_window_system.sh PELORIN
set -eu
pelorin=$1

. "$(dirname "$0")/../support/xvfb.sh"
make_work nowindow
advice="Pelorin needs an X11 display or Qt's Wayland support (Debian package qt6-wayland)"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The programs the failure path may call, and nothing else, on its PATH: a
# notify-send that writes down what it was asked to show.
mkdir "$work/notifier" "$work/none" "$work/game"
cat >"$work/notifier/notify-send" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$work/notified"
SCRIPT
chmod +x "$work/notifier/notify-send"
cp "$pelorin" "$work/game/pelorin"
cp "$(dirname "$pelorin")/qelpin.mes" "$work/game/" 2>/dev/null || true

# Each case: its name | what it starts with.
while IFS='|' read -r name settings; do
  rm -f "$work/notified"
  status=0
  # shellcheck disable=SC2086
  env -i HOME="$work" XDG_RUNTIME_DIR="$work/runtime" PATH="$work/notifier" $settings \
    "$work/game/pelorin" >/dev/null 2>"$work/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
  grep -qF "pelorin: $advice" "$work/stderr" || { fail "$name: no advice on standard error"; cat "$work/stderr"; }
  grep -q "Reinstalling the application" "$work/stderr" && fail "$name: Qt's own advice is still there"
  grep -qF "$advice" "$work/notified" 2>/dev/null || fail "$name: notify-send did not show the advice"
  [ "$failed" -eq 0 ] && echo "$name: status 1, advice on standard error and in a notification"
done <<CASES
no compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pelorin-test-none
no plugin|QT_QPA_PLATFORM=pelorin-no-such-platform
a Wayland session without either|XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=pelorin-test-none
CASES

# No notifier, but an X11 display that Qt is not told to use.
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 &&
   xmessage=$(command -v xmessage); then
  start_xvfb || exit 1
  ln -s "$xmessage" "$work/none/xmessage"
  env -i HOME="$work" XDG_RUNTIME_DIR="$work/runtime" PATH="$work/none" DISPLAY="$DISPLAY" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pelorin-test-none "$work/game/pelorin" \
    >/dev/null 2>"$work/stderr" &
  app=$!
  end_on_exit "$app"
  box=
  # A loaded machine, under the sanitizers, may take its time to start both.
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name '^Pelorin stopped$' 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    if kill -0 "$app" 2>/dev/null; then
      fail "no X11 dialog appeared in 30 s"
    else
      status=0
      wait "$app" || status=$?
      fail "no X11 dialog appeared: the program ended with status $status"
    fi
    echo "--- its standard error"
    cat "$work/stderr"
  else
    kill -0 "$app" 2>/dev/null || fail "the program ended before the dialog was answered"
    xdotool windowfocus --sync "$box" key Return
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 1 ] || fail "after the dialog: status $status, not 1"
    grep -qF "pelorin: $advice" "$work/stderr" || fail "with the dialog: no advice on standard error"
    [ "$failed" -eq 0 ] && echo "no notifier: the advice came in an X11 dialog, then status 1"
  fi
else
  echo "not tried: the X11 dialog (needs Xvfb, xdotool and xmessage)"
fi
exit "$failed"
