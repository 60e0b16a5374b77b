#!/usr/bin/env python3
"""Writes the play screen's sounds: draw.wav (the crayon loop), good.wav and
bad1.wav .. bad3.wav. Small mono 16-bit files; run from anywhere:
    python3 assets/sounds/make_play_sounds.py
The output is the same on every run (fixed seed)."""

import math
import os
import random
import struct
import wave

RATE = 16000
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 * 32767 / peak
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


def envelope(i, n, attack=0.01, release=0.2):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, shape="sine", attack=0.005, release=0.08, vibrato=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.45
        elif shape == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase) + 0.25 * math.sin(2 * phase)
        out.append(v * envelope(i, n, attack, release))
    return out


def glide(f0, f1, seconds, shape="sine", release=0.1):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        phase += 2 * math.pi * f / RATE
        v = math.sin(phase) if shape == "sine" else (2 / math.pi * math.asin(math.sin(phase)))
        out.append(v * envelope(i, n, 0.005, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out += p
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def crayon_loop(rng):
    # Filtered noise in short scratches, seamless when it loops.
    seconds = 0.8
    n = int(seconds * RATE)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / n
        # Four scratches per loop, each a soft swell.
        stroke = 0.35 + 0.65 * math.sin(math.pi * ((t * 4) % 1.0)) ** 2
        noise = rng.uniform(-1, 1)
        lp += 0.22 * (noise - lp)
        out.append((noise - lp) * 0.6 * stroke + lp * 0.4 * stroke)
    return out


def main():
    rng = random.Random(7)
    write("draw.wav", crayon_loop(rng))
    # Good: a bright rising arpeggio with a sparkle on top.
    notes = [523.25, 659.25, 783.99, 1046.5]
    arp = then(*[tone(f, 0.09, "tri", release=0.05) for f in notes[:-1]], tone(notes[-1], 0.32, "tri", release=0.25))
    sparkle = then(silence(0.27), tone(2093.0, 0.2, "sine", release=0.18))
    write("good.wav", mix(arp, [s * 0.3 for s in sparkle]))
    # Three ways of saying "not quite".
    write("bad1.wav", then(tone(392.0, 0.14, "square", release=0.05), tone(311.13, 0.3, "square", release=0.22)))
    write("bad2.wav", glide(520, 180, 0.42, "tri", release=0.15))
    write("bad3.wav", then(tone(233.08, 0.1, "square", release=0.04), silence(0.04),
                           tone(233.08, 0.22, "square", release=0.15, vibrato=0.03)))


if __name__ == "__main__":
    main()
