#!/bin/sh
# Makes data/qelpin.wav, the bite sound: a water drop's plip, a little splash
# and a two-note chime, then silence. The file ends in 0.3 s of silence, so a
# player that cuts the last moment of a sound short (Qt's sound effect dropped
# some 0.13 s) still plays the chime's tail whole. The output is the same,
# byte for byte, on every run.
#   tools/make_sound.sh [OUTPUT.wav]
set -eu
cd "$(dirname "$0")/.."
output=${1:-data/qelpin.wav}

/usr/bin/python3 - "$output" <<'PYTHON'
import math
import random
import struct
import sys
import wave

RATE = 22050
SOUNDING = 0.85  # seconds until the chime has faded out
SILENCE = 0.30
samples = [0.0] * int(RATE * (SOUNDING + SILENCE))


def add(start, length, voice):
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        if first + i < len(samples):
            samples[first + i] += voice(i / RATE)


def envelope(t, attack, decay):
    rise = min(1.0, t / attack)
    return rise * math.exp(-t / decay)


# The drop: a short sine whose pitch rises as the bubble closes.
def plip():
    phase = [0.0]

    def voice(t):
        frequency = 520.0 * (1500.0 / 520.0) ** min(1.0, t / 0.045)
        phase[0] += 2 * math.pi * frequency / RATE
        return 0.38 * envelope(t, 0.002, 0.028) * math.sin(phase[0])

    return voice


# The splash: noise kept to the bright middle band, gone in a blink.
def splash():
    noise = random.Random(7)
    low = [0.0]
    lower = [0.0]

    def voice(t):
        white = noise.uniform(-1.0, 1.0)
        low[0] += 0.55 * (white - low[0])
        lower[0] += 0.08 * (low[0] - lower[0])
        return 0.5 * envelope(t, 0.003, 0.045) * (low[0] - lower[0])

    return voice


# A chime note: a sine with a softer octave and twelfth, and a slightly
# detuned twin that makes it shimmer as it rings.
def chime(frequency, loudness):
    partials = [(1.0, 1.0), (1.0021, 0.35), (2.0, 0.22), (3.0, 0.07)]

    def voice(t):
        ring = sum(a * math.sin(2 * math.pi * frequency * m * t) for m, a in partials)
        return loudness * envelope(t, 0.004, 0.17 / (1 + 0.3 * t)) * ring / 1.64

    return voice


add(0.000, 0.12, plip())
add(0.006, 0.35, splash())
add(0.070, 0.78, chime(1318.51, 0.55))  # E6
add(0.190, 0.66, chime(1975.53, 0.50))  # B6

# Fade the last 60 ms of the ringing to nothing, so the silence starts clean.
fade_from = int((SOUNDING - 0.06) * RATE)
for i in range(fade_from, int(SOUNDING * RATE)):
    samples[i] *= (SOUNDING * RATE - i) / (0.06 * RATE)
for i in range(int(SOUNDING * RATE), len(samples)):
    samples[i] = 0.0

peak = max(abs(s) for s in samples)
scale = 0.7 / peak
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(b"".join(struct.pack("<h", round(s * scale * 32767)) for s in samples))
PYTHON

if command -v soxi >/dev/null 2>&1; then
  soxi "$output"
fi
