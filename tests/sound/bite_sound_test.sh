#!/bin/sh
# The bite rings through a real sound server: the window runs under Xvfb
# against a private PulseAudio with a null sink, and when a fish bites its
# caption changes; the program must then have a playback stream on the sink,
# and what the sink played must not be silence.
#
# Nothing in the program can be told to bite sooner, so several copies run
# side by side and the first bite counts. Each copy rolls a bite once in three
# on its first tick and again every 20 s or so.
#   bite_sound_test.sh PELORIN_EXECUTABLE DATA_FOLDER
# Exit 0 passed, 1 failed, 77 skipped (a tool is missing, or the window does
# not play sounds at all yet).
set -u
pelorin=$1
data=$2
copies=${PELORIN_SOUND_COPIES:-4}
budget=${PELORIN_SOUND_BUDGET:-200}

fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../support/xvfb.sh"
need_tools Xvfb xdotool pulseaudio pactl parec sox
# The sound player is a module beside the program, loaded at the first bite.
module=$(dirname "$pelorin")/pelorin-sound.so
[ -f "$module" ] || { echo "skipped: no sound module beside $pelorin"; exit 77; }
make_work sound

# A sound server of this test's own, found through these folders only.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
on_exit 'pulseaudio --kill 2>/dev/null'
pulseaudio --start --exit-idle-time=-1 --disable-shm=true --log-target=file:"$work/pulse.log" \
  2>>"$work/pulse.log" || fail "pulseaudio did not start: $(tail -n 5 "$work/pulse.log")"
pactl load-module module-null-sink sink_name=pelorin_test >/dev/null ||
  fail "no null sink: $(tail -n 5 "$work/pulse.log")"
pactl set-default-sink pelorin_test

parec --latency-msec=20 -d pelorin_test.monitor --format=s16le --rate=22050 --channels=1 \
  >"$work/sink.raw" &
parec_pid=$!
end_on_exit $parec_pid

start_xvfb || fail "no X server"

# Each copy in a folder of its own, with the program's files beside it.
copy_pids=""
for n in $(seq "$copies"); do
  folder="$work/copy$n"
  mkdir -p "$folder"
  cp "$pelorin" "$module" "$data/qelpin.mes" "$data/qelpin.wav" "$folder/"
  "$folder/$(basename "$pelorin")" >"$folder/out.log" 2>&1 &
  copy_pids="$copy_pids $!"
done
end_on_exit $copy_pids

bitten=""
deadline=$(($(date +%s) + budget))
while [ -z "$bitten" ] && [ "$(date +%s)" -lt "$deadline" ]; do
  for pid in $copy_pids; do
    kill -0 "$pid" 2>/dev/null || fail "a copy of the program ended early: $(cat "$work"/copy*/out.log)"
    for window in $(xdotool search --all --pid "$pid" --name . 2>/dev/null); do
      case "$(xdotool getwindowname "$window" 2>/dev/null)" in
        *きたっ*) bitten=$pid ;;
      esac
    done
  done
  [ -n "$bitten" ] || sleep 0.1
done
[ -n "$bitten" ] || fail "no fish bit in $budget s"
echo "a fish bit in the copy with process $bitten"

# The stream may close as soon as the sound is over, so look at once and
# keep looking while the sound would last.
stream=""
end=$(($(date +%s) + 4))
while [ -z "$stream" ] && [ "$(date +%s)" -lt "$end" ]; do
  pactl list sink-inputs | grep -q "application.process.id = \"$bitten\"" && stream=yes
done
# A busy machine may start the sound late or play it slowly: let the stream
# run to its end before the copies stop, then give the sink a moment.
end=$(($(date +%s) + 8))
while [ -n "$stream" ] && [ "$(date +%s)" -lt "$end" ] &&
  pactl list sink-inputs | grep -q "application.process.id = \"$bitten\""; do
  sleep 0.1
done
sleep 0.5
for pid in $copy_pids; do kill "$pid" 2>/dev/null; done
kill -INT "$parec_pid" 2>/dev/null
wait "$parec_pid" 2>/dev/null
[ -n "$stream" ] || fail "the program opened no playback stream; it printed: $(cat "$work"/copy*/out.log)"

# What the sink played: loud enough, and ringing for most of the 0.85 s that
# the sound lasts before its silence, so nothing of the chime was cut off.
raw="-t raw -r 22050 -e signed -b 16 -c 1 $work/sink.raw"
level=$(sox $raw -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
sounding=$(sox $raw -n silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse stat 2>&1 |
  awk '/Length \(seconds\)/ { print $3 }')
echo "the sink played ${sounding:-0} s of sound, loudest sample ${level:-0}"
awk -v level="${level:-0}" 'BEGIN { exit !(level > 0.2) }' || fail "the sink played only silence"
awk -v seconds="${sounding:-0}" 'BEGIN { exit !(seconds > 0.6) }' || fail "the sound was cut short"
echo "PASS: the bite sound played through the sound server"
