"""Sound effects and animal calls, synthesised with NumPy (mono, 44100 Hz)."""

import os
import subprocess
import tempfile
import wave

import numpy as np

import common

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


def mix(length, parts):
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


def glottal(f0, jitter_seed=None, jitter=0.0, tilt=1.5):
    """A voice source at a pitch curve: harmonics falling by 1/k^tilt (about 6 x tilt dB per
    octave, as a throat's does), with a little random pitch wander for a living sound."""
    f = np.asarray(f0, np.float64).copy()
    if jitter_seed is not None and jitter > 0:
        rng = common.rng(jitter_seed)
        wob = np.repeat(rng.normal(0, jitter, len(f) // 200 + 2), 200)[:len(f)]
        f *= 1 + lowpass(wob, 60.0)
    ph = phase_of(f)
    x = np.zeros_like(ph)
    kmax = int(min(60, 9000 / max(60.0, f.max())))
    for k in range(1, kmax + 1):
        x += np.sin(k * ph) / (k ** tilt)
    return x


def formants(src, bands):
    """The source through parallel formant resonators: (frequency, bandwidth, gain) each."""
    return sum(g * resonator(src, f, bw) for f, bw, g in bands)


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


def write_ogg(x, rel, quality=4):
    x = normalize(fade(np.asarray(x, np.float64)), 0.85) if np.max(np.abs(x)) > 0.85 else x
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    path = common.data_path(rel)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "4242", "-o", path, wav],
                       check=True)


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
    return normalize(mix(0.17, [(0, a), (0.07, b)]), 0.6)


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
    return normalize(mix(1.0, [(0, bell(784, 0.7)), (0.11, bell(1175, 0.85))]), 0.75)


def bonslide():
    """Right (slide game and pairs): a quick sparkling arpeggio."""
    notes = [1047, 1319, 1568, 2093]
    parts = [(i * 0.075, bell(f, 0.55, decay=0.25) * (0.8 if i < 3 else 1.0))
             for i, f in enumerate(notes)]
    return normalize(mix(0.85, parts), 0.75)


def mauvais():
    """Wrong: a soft, slightly silly "uh-oh" on two falling round notes, never scary."""
    def note(f0, f1, dur):
        t = t_axis(dur)
        f = np.linspace(f0, f1, len(t))
        x = tone(f, dur, ((1, 1.0), (2, 0.25), (3, 0.08)))
        vib = 1 + 0.04 * np.sin(2 * np.pi * 6 * t)
        return x * vib * env_adsr(len(t), 0.02, 0.05, 0.8, 0.12)
    return normalize(mix(0.7, [(0, note(440, 430, 0.26)), (0.27, note(350, 320, 0.4))]), 0.6)


def gagnebloc():
    """A pair, a draw, a taken cell: a bright pop with a little chime."""
    t = t_axis(0.12)
    pop = np.sin(phase_of(300 + 900 * (1 - np.exp(-t / 0.015)))) * np.exp(-t / 0.03)
    return normalize(mix(0.55, [(0, pop), (0.05, bell(1568, 0.45, decay=0.18) * 0.6)]), 0.75)


# ----------------------------------------------------------------------- animal calls

def dog():
    """Woof woof: two short barks, pitch snapping down through "wuh", with breath."""
    def bark(seed, f_hi):
        dur = 0.2
        t = t_axis(dur)
        f0 = 230 + f_hi * np.exp(-t / 0.05)
        src = glottal(f0, seed, 0.04, tilt=1.1)
        breath = lowpass(common.rng(seed).normal(0, 1, len(t)), 2500.0) * 0.5
        src = src + breath * (0.4 + np.exp(-t / 0.03))
        f1 = 650 - 250 * t / dur
        x = formants(src, [(f1, 160, 1.0), (1100, 200, 0.7), (2500, 350, 0.25)])
        return x * env_adsr(len(t), 0.006, 0.04, 0.7, 0.09)
    x = mix(0.9, [(0.02, bark(21, 320)), (0.34, bark(22, 280))])
    return normalize(fade(x), 0.85)


def pig():
    """Oink oink: rough nasal grunts gliding from "o" to "i", each ending in a click."""
    def oink(seed, scale):
        dur = 0.28
        t = t_axis(dur)
        f0 = (210 + 110 * np.sin(np.pi * np.clip(t / 0.2, 0, 1))) * scale
        src = glottal(f0, seed, 0.1, tilt=1.2)
        rng = common.rng(seed)
        growl = lowpass(rng.normal(0, 1, len(t)), 80.0)
        src *= 1 + 0.7 * np.sin(2 * np.pi * 45 * t) + 3.0 * growl
        f2 = 900 + 1100 * np.clip(t / dur, 0, 1)
        x = formants(src, [(420, 110, 1.0), (f2, 180, 0.8), (260, 60, 0.7), (3000, 300, 0.15)])
        x *= env_adsr(len(t), 0.012, 0.05, 0.85, 0.06)
        click = common.rng(seed + 5).normal(0, 1, int(0.02 * RATE)) * np.exp(
            -np.arange(int(0.02 * RATE)) / (0.004 * RATE))
        return mix(dur + 0.03, [(0, x), (dur - 0.01, resonator(click, 2500, 800) * 3)])
    x = mix(0.85, [(0.02, oink(31, 1.0)), (0.42, oink(32, 1.1))])
    return normalize(fade(x), 0.85)


def frog():
    """Ribbit: two creaky syllables, "rib" and "bit", made of quick clicks through an "i"."""
    def croak(seed, dur, f0, rate):
        t = t_axis(dur)
        src = glottal(np.full(len(t), f0), seed, 0.03, tilt=1.0)
        pulse = (0.5 + 0.5 * np.sign(np.sin(2 * np.pi * rate * t))) ** 2
        pulse = lowpass(pulse, 250.0)
        x = formants(src * pulse, [(380, 110, 1.0), (1800, 220, 0.6), (2600, 300, 0.2)])
        return x * env_adsr(len(t), 0.01, 0.02, 0.9, 0.04)
    x = mix(0.85, [(0.03, croak(41, 0.16, 170, 32)), (0.27, croak(42, 0.28, 150, 28))])
    return normalize(fade(x), 0.85)


def cow():
    """Moo: a long low voice from a closed "mm" opening into "oo", rising then sinking."""
    dur = 1.1
    t = t_axis(dur)
    f0 = 118 + 32 * np.sin(np.pi * np.clip(t / 0.75, 0, 1)) - 22 * np.clip((t - 0.75) / 0.35, 0, 1)
    src = glottal(f0, 51, 0.012, tilt=1.7)
    src += lowpass(common.rng(52).normal(0, 1, len(t)), 1200.0) * 0.15
    mouth = np.clip((t - 0.08) / 0.3, 0, 1)
    f1 = 240 + 260 * mouth - 90 * np.clip((t - 0.8) / 0.3, 0, 1)
    f2 = 650 + 250 * mouth
    x = formants(src, [(f1, 100, 1.0), (f2, 140, 0.55), (2300, 300, 0.06)])
    x *= env_adsr(len(t), 0.14, 0.1, 0.9, 0.28)
    return normalize(fade(x), 0.85)


def sheep():
    """Baa: a bleating "meh" with the quick quaver of a sheep's voice."""
    dur = 0.95
    t = t_axis(dur)
    f0 = 330 + 40 * np.sin(np.pi * t / dur) - 30 * t
    f0 = f0 * (1 + 0.05 * np.sin(2 * np.pi * 8.0 * t))
    src = glottal(f0, 61, 0.02, tilt=1.3)
    src *= 0.6 + 0.4 * np.sin(2 * np.pi * 8.0 * t) ** 2
    open_ = np.clip(t / 0.12, 0, 1)
    x = formants(src, [(350 + 450 * open_, 130, 1.0), (1400 + 350 * open_, 180, 0.7),
                       (2700, 300, 0.2)])
    x *= env_adsr(len(t), 0.04, 0.1, 0.85, 0.25)
    return normalize(fade(x), 0.85)


def build_effects():
    write_ogg(click1(), "audio/click1.ogg")
    write_ogg(click2(), "audio/click2.ogg")
    write_ogg(beepslide(), "audio/beepslide.ogg")
    write_ogg(slide(), "audio/slide.ogg")
    write_ogg(room(bon()), "audio/bon.ogg")
    write_ogg(room(bonslide()), "audio/bonslide.ogg")
    write_ogg(room(mauvais()), "audio/mauvais.ogg")
    write_ogg(room(gagnebloc()), "audio/gagnebloc.ogg")
    for name, make in (("dog", dog), ("pig", pig), ("frog", frog), ("cow", cow), ("sheep", sheep)):
        write_ogg(room(make(), wet=0.18), "audio/%s.ogg" % name)
