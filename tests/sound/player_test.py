#!/usr/bin/env python3
"""pelorin-play on files it cannot play, with no sound server to play on, and
against a running one.

Each case without a server must end with its status and one line on standard
error that names the file and says why, never with a signal: the window sends
that line to /dev/null, but a crash on a damaged file is a crash all the same.
Against a private PulseAudio with a null sink, the files it can play must play
(status 0), a file whose header lies about its rate must not keep the player
busy beyond a few seconds, and a huge file is read only as far as it plays.

Usage: player_test.py PELORIN_PLAY SOUND_FILE   (exits 0 passed, 1 failed)
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

NOT_PCM = "not a RIFF WAVE file of 8 to 32 bit PCM samples"
NO_SERVER = "no sound server: "


def wave(format_tag, channels, rate, bits, data_size, data, between=b""):
    """A RIFF WAVE file whose header says what it is told to, true or not;
    `between` goes between its format chunk and its data chunk."""
    frame = channels * ((bits + 7) // 8)
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * frame, frame, bits)
    chunks = (b"fmt " + struct.pack("<I", 16) + fmt + between + b"data" +
              struct.pack("<I", data_size) + data)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def chime(frames, channels=1):
    """16-bit samples of a tone, `frames` of them in each channel."""
    return b"".join(struct.pack("<h", 8000 if (n // 20) % 2 else -8000) * channels
                    for n in range(frames))


# A chunk the player does not know, of an odd length, with its pad byte.
ODD_CHUNK = b"LIST" + struct.pack("<I", 3) + b"abc" + b"\0"
# 16-bit stereo whose data ends two bytes into a frame.
MID_FRAME = wave(1, 2, 22050, 16, 4 * 2205 + 2, chime(2205, 2) + b"\x11\x11")
# 200 bytes that say 1 Hz: 156 samples, two and a half minutes of sound.
ONE_HERTZ = wave(1, 1, 1, 8, 156, b"\x80" * 156)


# name, bytes, what the player must say after the file's name
FILES = [
    ("empty.wav", b"", NOT_PCM),
    ("junk.wav", b"RIFF, but nothing after it", NOT_PCM),
    ("adpcm.wav", wave(2, 1, 22050, 4, 64, b"\x11" * 64), NOT_PCM),
    ("no-channels.wav", wave(1, 0, 22050, 16, 64, b"\x11" * 64), NOT_PCM),
    ("no-rate.wav", wave(1, 1, 0, 16, 64, b"\x11" * 64), NOT_PCM),
    ("odd-bits.wav", wave(1, 1, 22050, 12, 64, b"\x11" * 64), NOT_PCM),
    ("no-samples.wav", wave(1, 1, 22050, 16, 0, b""), NOT_PCM),
    ("huge-chunk.wav", b"RIFF\xff\xff\xff\xffWAVEjunk\xff\xff\xff\xff", NOT_PCM),
    ("data-before-fmt.wav", b"RIFF\x24\x00\x00\x00WAVEdata\x04\x00\x00\x00\x11\x11\x11\x11", NOT_PCM),
    # A header that promises more than the file holds plays what is there.
    ("cut-short.wav", wave(1, 2, 22050, 16, 0xFFFFFFF0, b"\x11" * 7), NO_SERVER),
    ("mono-8bit.wav", wave(1, 1, 8000, 8, 4, b"\x80\x90\x70\x80"), NO_SERVER),
    ("odd-chunk.wav", wave(1, 1, 22050, 16, 4410, chime(2205), ODD_CHUNK), NO_SERVER),
    ("mid-frame.wav", MID_FRAME, NO_SERVER),
]

# Played through the server, each must end with status 0 within the seconds
# given: name, bytes, seconds.
PLAYED = [
    ("odd-chunk.wav", wave(1, 1, 22050, 16, 4410, chime(2205), ODD_CHUNK), 15),
    ("mid-frame.wav", MID_FRAME, 15),
    ("one-hertz.wav", ONE_HERTZ, 20),
]

# A sound of 4 GB less 16 bytes by its header, a gigabyte by its file, which
# is a hole: the player may hold no more of it than it plays.
HUGE_BYTES = 1 << 30
MOST_KILOBYTES = 64 * 1024


def main():
    with tempfile.TemporaryDirectory(prefix="pelorin-play-", ignore_cleanup_errors=True) as work:
        return check(sys.argv[1], sys.argv[2], work)


def check(player, sound, work):
    cases = []
    for name, data, why in FILES:
        with open(os.path.join(work, name), "wb") as out:
            out.write(data)
        cases.append(([os.path.join(work, name)], 1, why))
    missing = os.path.join(work, "missing.wav")
    cases += [
        ([sound], 1, NO_SERVER),
        ([missing], 1, "No such file or directory"),
        ([work], 1, None),
        ([], 2, None),
        ([sound, sound], 2, None),
    ]
    # No sound server, and none started for the player.
    client_conf = os.path.join(work, "client.conf")
    with open(client_conf, "w") as conf:
        conf.write("autospawn = no\n")
    env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(work, "no-server"),
               PULSE_CLIENTCONFIG=client_conf, HOME=work, XDG_RUNTIME_DIR=work)
    failures = []
    for arguments, status, why in cases:
        run = subprocess.run([player] + arguments, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=30)
        lines = run.stderr.decode(errors="replace").splitlines()
        shown = f"pelorin-play {' '.join(arguments)}"
        if run.returncode != status:
            failures.append(f"{shown}: status {run.returncode}, not {status}: {lines}")
        elif run.stdout:
            failures.append(f"{shown}: printed {run.stdout!r} on standard output")
        elif len(lines) != 1:
            failures.append(f"{shown}: {len(lines)} lines on standard error, not one: {lines}")
        elif status == 2:
            if not lines[0].startswith("usage: pelorin-play "):
                failures.append(f"{shown}: no usage line but {lines[0]!r}")
        elif not lines[0].startswith(f"pelorin-play: {arguments[0]}: " + (why or "")):
            failures.append(f"{shown}: {lines[0]!r} names not the file or not why "
                            f"({why or 'any reason'})")
    count = len(cases)

    # A huge file read without a server: all it may cost is what it plays.
    huge = os.path.join(work, "huge.wav")
    with open(huge, "wb") as out:
        out.write(wave(1, 1, 8000, 8, 0xFFFFFFF0, b""))
        out.truncate(HUGE_BYTES)
    child = subprocess.Popen([player, huge], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    count += 1
    print(f"measured: a {HUGE_BYTES >> 20} MB sound, no server: {usage.ru_maxrss} kB at most")
    if child.returncode != 1:
        failures.append(f"pelorin-play {huge}: status {child.returncode}, not 1")
    elif usage.ru_maxrss > MOST_KILOBYTES:
        failures.append(f"pelorin-play {huge}: held {usage.ru_maxrss} kB, which is more than "
                        f"it plays")
    os.remove(huge)

    count += check_with_server(player, sound, work, failures)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{count - len(failures)} of {count} cases as expected")
    return 1 if failures else 0


def check_with_server(player, sound, work, failures):
    """The files of PLAYED, and the program's own sound, through a private
    PulseAudio with a null sink; the number of cases run (none when there is
    no PulseAudio here)."""
    if not shutil.which("pulseaudio") or not shutil.which("pactl"):
        print("not tried: playing through a sound server (needs pulseaudio and pactl)")
        return 0
    home = os.path.join(work, "server")
    os.makedirs(home)
    env = {key: value for key, value in os.environ.items()
           if key not in ("PULSE_SERVER", "PULSE_CLIENTCONFIG", "DBUS_SESSION_BUS_ADDRESS")}
    env.update(HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    log = os.path.join(home, "pulse.log")
    started = subprocess.run(["pulseaudio", "--start", "--exit-idle-time=-1", "--disable-shm=true",
                              "--log-target=file:" + log], env=env, capture_output=True)
    try:
        if started.returncode != 0 or subprocess.run(
                ["pactl", "load-module", "module-null-sink", "sink_name=pelorin_test"],
                env=env, capture_output=True).returncode != 0:
            failures.append("no private sound server with a null sink could be started")
            return 1
        subprocess.run(["pactl", "set-default-sink", "pelorin_test"], env=env,
                       capture_output=True)
        cases = [(sound, 15)]
        for name, data, seconds in PLAYED:
            path = os.path.join(work, "played-" + name)
            with open(path, "wb") as out:
                out.write(data)
            cases.append((path, seconds))
        for path, seconds in cases:
            begun = time.monotonic()
            try:
                run = subprocess.run([player, path], env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=40)
            except subprocess.TimeoutExpired:
                failures.append(f"pelorin-play {path}: still playing after 40 s")
                continue
            took = time.monotonic() - begun
            print(f"measured: {os.path.basename(path)} played in {took:.1f} s")
            why = run.stderr.decode(errors="replace").strip()
            if run.returncode != 0:
                failures.append(f"pelorin-play {path}: status {run.returncode} against a "
                                f"running server: {why}")
            elif took > seconds:
                failures.append(f"pelorin-play {path}: took {took:.1f} s, more than {seconds}")
        return len(cases)
    finally:
        subprocess.run(["pulseaudio", "--kill"], env=env, capture_output=True)
        # Gone before its folder goes.
        for _ in range(50):
            if subprocess.run(["pulseaudio", "--check"], env=env,
                              capture_output=True).returncode != 0:
                break
            time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main())
