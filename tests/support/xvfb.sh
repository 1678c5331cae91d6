# Sourced by the tests that run the real window: start_xvfb WORK starts a
# private Xvfb that picks a free display, exports DISPLAY and sets xvfb_pid.
# When the server does not come up it says why and returns 1.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  if [ ! -s "$1/display" ]; then
    echo "Xvfb did not start: $(tail -n 5 "$1/xvfb.log")"
    return 1
  fi
  DISPLAY=":$(cat "$1/display")"
  export DISPLAY
}
