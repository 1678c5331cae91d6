#!/bin/sh
# The bite rings through a real sound server: the window runs under Xvfb
# against a private PulseAudio with a null sink, and when a fish bites its
# caption changes; a player the program started must then have a playback
# stream on the sink that the desktop's mixer lists as Pelorin's, and what
# the sink played must not be silence.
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
# The sound's player is a program beside the window, started for each bite.
player=$(dirname "$pelorin")/pelorin-play
[ -x "$player" ] || { echo "skipped: no sound player beside $pelorin"; exit 77; }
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
  cp "$pelorin" "$player" "$data/qelpin.mes" "$data/qelpin.wav" "$folder/"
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

# The playback streams on the sink of the bitten copy's players, one a line:
# the player's process, the application's name and the stream's role.
bite_streams() {
  pactl list sink-inputs 2>/dev/null | awk -F ' = ' '
    function flush() { if (id != "") print id, name, role; id = name = role = "" }
    /^Sink Input #/ { flush() }
    $1 ~ /^[ \t]*application\.process\.id$/ { id = $2 }
    $1 ~ /^[ \t]*application\.name$/ { name = $2 }
    $1 ~ /^[ \t]*media\.role$/ { role = $2 }
    END { flush() }' | tr -d '"' | while read -r id name role; do
    [ "$(awk '/^PPid:/ { print $2 }' "/proc/$id/status" 2>/dev/null)" = "$bitten" ] &&
      echo "$id $name $role"
  done
}
# The stream may close as soon as the sound is over, so look at once and
# keep looking while the sound would last.
stream=""
end=$(($(date +%s) + 4))
while [ -z "$stream" ] && [ "$(date +%s)" -lt "$end" ]; do
  stream=$(bite_streams | head -n 1)
done
# A busy machine may start the sound late or play it slowly: let the stream
# run to its end before the copies stop, then give the sink a moment.
end=$(($(date +%s) + 8))
while [ -n "$stream" ] && [ "$(date +%s)" -lt "$end" ] && [ -n "$(bite_streams)" ]; do
  sleep 0.1
done
sleep 0.5
for pid in $copy_pids; do kill "$pid" 2>/dev/null; done
kill -INT "$parec_pid" 2>/dev/null
wait "$parec_pid" 2>/dev/null
[ -n "$stream" ] || fail "the program started no player with a playback stream; it printed: $(cat "$work"/copy*/out.log)"
echo "the player's stream: process, application and role: $stream"
# The mixer shows the stream as the game's, among the programs' own.
[ "${stream#* }" = "Pelorin game" ] || fail "the mixer would not show the stream as Pelorin's game sound"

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
