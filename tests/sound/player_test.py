#!/usr/bin/env python3
"""pelorin-play on files it cannot play, and with no sound server to play on.

Each case must end with its status and one line on standard error that names
the file and says why, never with a signal: the window sends that line to
/dev/null, but a crash on a damaged file is a crash all the same.

Usage: player_test.py PELORIN_PLAY SOUND_FILE   (exits 0 passed, 1 failed)
"""

import os
import struct
import subprocess
import sys
import tempfile

NOT_PCM = "not a RIFF WAVE file of 8 to 32 bit PCM samples"
NO_SERVER = "no sound server: "


def wave(format_tag, channels, rate, bits, data_size, data):
    """A RIFF WAVE file whose header says what it is told to, true or not."""
    frame = channels * ((bits + 7) // 8)
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * frame, frame, bits)
    chunks = b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", data_size) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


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
]


def main():
    with tempfile.TemporaryDirectory(prefix="pelorin-play-") as work:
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
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(cases) - len(failures)} of {len(cases)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
