#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Synthesises the bundled story's sound effects into data/snd/ (16-bit PCM, 22050 Hz, mono).
# Deterministic: the same run writes the same bytes, so the output is committed and building
# nemori never needs python.
"""Usage: tools/make_sounds.py [OUTPUT_FOLDER]   (default: data/snd beside tools/)"""

import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """White noise in [-1, 1) from a 32-bit xorshift: the same on every python and machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def envelope(t, attack, decay):
    """A soft attack, then an exponential decay with time constant `decay`."""
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    return rise * math.exp(-t / decay)


def fade(samples, head, tail=None):
    """Fades both ends so that no effect starts or stops with a click."""
    for seconds, at_end in ((head, False), (head if tail is None else tail, True)):
        n = min(frames(seconds), len(samples) // 2)
        for i in range(n):
            g = 0.5 - 0.5 * math.cos(math.pi * i / n)
            samples[-1 - i if at_end else i] *= g
    return samples


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def lowpass(samples, cutoff):
    """One-pole low-pass: enough to soften noise into a thud or a rustle."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def chime():
    # A small bell: a few inharmonic partials, the higher ones dying sooner.
    partials = [(1.0, 1.00, 0.55), (2.76, 0.45, 0.30), (5.40, 0.20, 0.16), (8.93, 0.08, 0.09)]
    base = 1046.5  # C6
    out = []
    for i in range(frames(0.8)):
        t = i / RATE
        s = 0.0
        for ratio, gain, decay in partials:
            s += gain * math.sin(2 * math.pi * base * ratio * t) * envelope(t, 0.004, decay)
        out.append(s)
    return fade(normalise(out, 0.55), 0.003, 0.25)


def door():
    # Two knocks on wood: a damped low body tone with a short filtered click on top.
    noise = Noise(0xD00B)
    out = [0.0] * frames(0.6)
    for start, gain in ((0.02, 1.0), (0.27, 0.85)):
        first = frames(start)
        click = lowpass([noise.next() for _ in range(frames(0.05))], 1800)
        for i in range(frames(0.3)):
            if first + i >= len(out):
                break
            t = i / RATE
            body = math.sin(2 * math.pi * 165 * t) * envelope(t, 0.002, 0.045)
            body += 0.5 * math.sin(2 * math.pi * 310 * t) * envelope(t, 0.002, 0.025)
            tap = click[i] * envelope(t, 0.001, 0.012) * 3.0 if i < len(click) else 0.0
            out[first + i] += gain * (body + tap)
    return fade(normalise(out, 0.6), 0.002, 0.05)


def step():
    # One footstep on earth: a soft thud and a little grit.
    noise = Noise(0x57E9)
    grit = lowpass(lowpass([noise.next() for _ in range(frames(0.3))], 700), 1400)
    out = []
    for i in range(frames(0.3)):
        t = i / RATE
        thud = math.sin(2 * math.pi * (95 - 40 * t) * t) * envelope(t, 0.006, 0.05)
        out.append(thud + 1.8 * grit[i] * envelope(t, 0.01, 0.06))
    return fade(normalise(out, 0.5), 0.003, 0.08)


def wind():
    # A breath of wind: noise through a resonant band-pass whose centre drifts, swelling and
    # dying away.
    noise = Noise(0x3E3051)
    length = frames(1.5)
    out = []
    y1 = y2 = 0.0
    for i in range(length):
        t = i / RATE
        centre = 420 + 260 * math.sin(2 * math.pi * 0.45 * t) + 90 * math.sin(2 * math.pi * 1.3 * t)
        r = 0.985
        theta = 2 * math.pi * centre / RATE
        y = noise.next() * (1 - r) + 2 * r * math.cos(theta) * y1 - r * r * y2
        y2, y1 = y1, y
        swell = math.sin(math.pi * i / length) ** 1.5
        out.append(y * swell)
    return fade(normalise(out, 0.45), 0.05)


EFFECTS = {"chime.wav": chime, "door.wav": door, "step.wav": step, "wind.wav": wind}


def write(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) == 2 else os.path.join(here, "..", "data", "snd")
    os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS.items():
        samples = make()
        write(os.path.join(folder, name), samples)
        print(f"{name}: {len(samples) / RATE:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
