# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sound effects, synthesised with NumPy (mono, 44100 Hz), and the animal calls, taken from
recordings; each one mastered to its level in the mix."""

import os
import subprocess
import tempfile
import wave

import numpy as np

import common
import loudness
import mix
import provenance
import recordings

RATE = 44100


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def env_adsr(n, attack, decay, sustain, release):
    a = int(attack * RATE)
    d = int(decay * RATE)
    r = int(release * RATE)
    s = max(0, n - a - d - r)
    parts = [np.linspace(0, 1, a, endpoint=False), np.linspace(1, sustain, d, endpoint=False),
             np.full(s, sustain), np.linspace(sustain, 0, r)]
    e = np.concatenate(parts)
    return np.pad(e, (0, max(0, n - len(e))))[:n]


def fade(x, fin=0.003, fout=0.01):
    x = x.copy()
    a = max(1, int(fin * RATE))
    b = max(1, int(fout * RATE))
    x[:a] *= np.linspace(0, 1, a)
    x[-b:] *= np.linspace(1, 0, b)
    return x


def phase_of(freq):
    """Running phase of a frequency curve (Hz per sample)."""
    return 2 * np.pi * np.cumsum(freq) / RATE


def tone(freq, dur, harmonics=((1, 1.0),), decay=None):
    t = t_axis(dur)
    f = np.broadcast_to(np.asarray(freq, np.float64), t.shape)
    ph = phase_of(f)
    x = sum(a * np.sin(k * ph) for k, a in harmonics)
    if decay is not None:
        x = x * np.exp(-t / decay)
    return x


def bell(freq, dur, decay=0.35):
    """A soft bell / glockenspiel note."""
    t = t_axis(dur)
    x = (np.sin(2 * np.pi * freq * t) + 0.45 * np.sin(2 * np.pi * freq * 2.76 * t) * np.exp(-t / 0.08)
         + 0.25 * np.sin(2 * np.pi * freq * 5.4 * t) * np.exp(-t / 0.04))
    return x * np.exp(-t / decay) * env_adsr(len(t), 0.002, 0, 1, min(0.15, dur / 3))


def layered(length, parts):
    out = np.zeros(int(length * RATE))
    for start, sig in parts:
        i = int(start * RATE)
        n = min(len(sig), len(out) - i)
        out[i:i + n] += sig[:n]
    return out


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be an array (a sweep)."""
    cutoff = np.broadcast_to(np.asarray(cutoff, np.float64), x.shape)
    a = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    y = np.zeros_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def resonator(x, freq, bw):
    """Two-pole band-pass (a formant); freq may vary over time."""
    freq = np.broadcast_to(np.asarray(freq, np.float64), x.shape)
    r = np.exp(-np.pi * bw / RATE)
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    c2 = -r * r
    g = 1 - r
    for i in range(len(x)):
        c1 = 2 * r * np.cos(2 * np.pi * freq[i] / RATE)
        v = g * x[i] + c1 * y1 + c2 * y2
        y[i] = v
        y2, y1 = y1, v
    return y


def room(x, wet=0.14, length=0.22, seed=5):
    """A small, soft room around a dry sound: convolution with a short decaying noise tail."""
    n = int(length * RATE)
    t = np.arange(n) / RATE
    tail = common.rng(seed).normal(0, 1, n) * np.exp(-t / (length / 5))
    tail = lowpass(tail, 3500.0)
    tail /= np.sqrt(np.sum(tail ** 2))
    size = len(x) + n
    fft_n = 1 << (size - 1).bit_length()
    wet_sig = np.fft.irfft(np.fft.rfft(x, fft_n) * np.fft.rfft(tail, fft_n), fft_n)[:size]
    dry = np.pad(x, (0, n))
    return dry + wet * wet_sig * (np.max(np.abs(x)) / max(1e-9, np.max(np.abs(wet_sig))))


def normalize(x, peak=0.85):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_ogg(x, rel, quality=4, channels=1):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    path = common.data_path(rel)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "4242", "-o", path, wav],
                       check=True)
    provenance.made(path)


def write_sound(name, x):
    """Masters a mono sound to its level in the mix and writes data/audio/<name>.ogg."""
    rel = "audio/%s.ogg" % name
    provenance.edited("levelled to %.1f LUFS, true peaks limited to -1 dBTP"
                      % mix.TARGET_LUFS[name])
    reduction = loudness.master_encoded(fade(np.asarray(x, np.float64), 0.0005, 0.005),
                                        mix.TARGET_LUFS[name], lambda y: write_ogg(y[:, 0], rel),
                                        common.data_path(rel))
    print("  %s: limiter %.1f dB" % (name, reduction.max()))


# ----------------------------------------------------------------------- effects

def click1():
    """A short wooden tock."""
    t = t_axis(0.09)
    f = 900 * np.exp(-t / 0.02) + 500
    x = np.sin(phase_of(f)) * np.exp(-t / 0.018)
    noise = common.rng(11).normal(0, 1, len(t)) * np.exp(-t / 0.004) * 0.3
    return normalize(fade(x + lowpass(noise, 3000.0), 0.0005, 0.01), 0.7)


def click2():
    """A higher, rounder bubble pop, different from click1."""
    t = t_axis(0.10)
    f = 600 + 1400 * (1 - np.exp(-t / 0.02))
    x = np.sin(phase_of(f)) * np.exp(-t / 0.025)
    return normalize(fade(x, 0.001, 0.01), 0.7)


def beepslide():
    """Selection moved: a soft two-step blip."""
    a = tone(880, 0.07, ((1, 1), (2, 0.2))) * env_adsr(int(0.07 * RATE), 0.003, 0.03, 0.6, 0.02)
    b = tone(1320, 0.09, ((1, 1), (2, 0.2))) * env_adsr(int(0.09 * RATE), 0.003, 0.03, 0.6, 0.04)
    return normalize(layered(0.17, [(0, a), (0.07, b)]), 0.6)


def slide():
    """A whoosh: noise swept up and down through a band-pass."""
    dur = 0.38
    t = t_axis(dur)
    noise = common.rng(12).normal(0, 1, len(t))
    sweep = 500 + 2500 * np.sin(np.pi * t / dur) ** 2
    x = resonator(noise, sweep, 900)
    x *= np.sin(np.pi * t / dur) ** 1.5
    return normalize(fade(x), 0.7)


def bon():
    """Right: a happy rising pair of bells."""
    return normalize(layered(1.0, [(0, bell(784, 0.7)), (0.11, bell(1175, 0.85))]), 0.75)


def bonslide():
    """Right (slide game and pairs): a quick sparkling arpeggio."""
    notes = [1047, 1319, 1568, 2093]
    parts = [(i * 0.075, bell(f, 0.55, decay=0.25) * (0.8 if i < 3 else 1.0))
             for i, f in enumerate(notes)]
    return normalize(layered(0.85, parts), 0.75)


def mauvais():
    """Wrong: a soft, slightly silly "uh-oh" on two falling round notes, never scary."""
    def note(f0, f1, dur):
        t = t_axis(dur)
        f = np.linspace(f0, f1, len(t))
        x = tone(f, dur, ((1, 1.0), (2, 0.25), (3, 0.08)))
        vib = 1 + 0.04 * np.sin(2 * np.pi * 6 * t)
        return x * vib * env_adsr(len(t), 0.02, 0.05, 0.8, 0.12)
    return normalize(layered(0.7, [(0, note(440, 430, 0.26)), (0.27, note(350, 320, 0.4))]), 0.6)


def gagnebloc():
    """A pair, a draw, a taken cell: a bright pop with a little chime."""
    t = t_axis(0.12)
    pop = np.sin(phase_of(300 + 900 * (1 - np.exp(-t / 0.015)))) * np.exp(-t / 0.03)
    return normalize(layered(0.55, [(0, pop), (0.05, bell(1568, 0.45, decay=0.18) * 0.6)]), 0.75)


def build_effects():
    write_sound("click1", click1())
    write_sound("click2", click2())
    write_sound("beepslide", beepslide())
    write_sound("slide", slide())
    write_sound("bon", room(bon()))
    write_sound("bonslide", room(bonslide()))
    write_sound("mauvais", room(mauvais()))
    write_sound("gagnebloc", room(gagnebloc()))
    for name in mix.CALLS:
        write_sound(name, recordings.call(name))
