"""The four pieces of music and the two jingles, written as MIDI and rendered with FluidSynth.

Each piece is 48 seconds (2116800 samples at 44100 Hz, a whole number of FluidSynth's
64-sample blocks). It is rendered three times in a row and the middle pass is kept, so its
start already carries the reverb and the ringing notes of its own end: played in a loop it
runs on without a seam. Its first moments are also cross-faded with what followed the
middle pass, so the last sample leads exactly into the first.
"""

import os
import struct
import subprocess
import tempfile
import wave

import numpy as np

import common

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TPB = 480  # MIDI ticks per beat

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb4' -> 70."""
    letter = name[0]
    rest = name[1:]
    acc = 0
    while rest and rest[0] in "#b":
        acc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_NAMES[letter] + acc


# ----------------------------------------------------------------------- MIDI writing

def _varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, bpm, beats_per_bar):
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.events = []  # (tick, order, bytes)
        self.channels = {}

    def instrument(self, channel, program, volume=100, pan=64, reverb=50, chorus=0):
        self.channels[channel] = program
        t = 0
        self.events.append((t, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((t, 0, bytes([0xB0 | channel, 10, pan])))
        self.events.append((t, 0, bytes([0xB0 | channel, 91, reverb])))
        self.events.append((t, 0, bytes([0xB0 | channel, 93, chorus])))
        if channel != 9:
            self.events.append((t, 0, bytes([0xC0 | channel, program])))

    def note(self, channel, beat, length, key, velocity=80):
        on = int(round(beat * TPB))
        off = int(round((beat + length) * TPB)) - 1
        self.events.append((on, 2, bytes([0x90 | channel, key, velocity])))
        self.events.append((off, 1, bytes([0x80 | channel, key, 0])))

    def write(self, path, repeats=1, total_beats=None):
        tempo = int(round(60000000 / self.bpm))
        events = []
        span = int(round(total_beats * TPB)) if total_beats else 0
        for r in range(repeats):
            for tick, order, data in self.events:
                if r > 0 and order == 0:
                    continue
                events.append((tick + r * span, order, data))
        events.sort(key=lambda e: (e[0], e[1]))
        body = bytearray()
        body += _varlen(0) + b"\xFF\x51\x03" + tempo.to_bytes(3, "big")
        body += _varlen(0) + bytes([0xFF, 0x58, 4, self.bpb, 2, 24, 8])
        last = 0
        for tick, _, data in events:
            body += _varlen(tick - last) + data
            last = tick
        end = span * repeats if span else last
        body += _varlen(max(0, end - last) + TPB * 8) + b"\xFF\x2F\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPB))
            f.write(b"MTrk" + struct.pack(">I", len(body)) + bytes(body))


def render(song_path, wav_path, gain=0.5):
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(RATE), "-z", "64",
                    "-o", "synth.reverb.active=1", "-o", "synth.chorus.active=1",
                    "-F", wav_path, SOUNDFONT, song_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with wave.open(wav_path, "rb") as w:
        ch = w.getnchannels()
        frames = w.readframes(w.getnframes())
    data = np.frombuffer(frames, "<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, ch)


def encode(samples, rel, quality=3, channels=2):
    path = common.data_path(rel)
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "m.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "2424", "-o", path, wav],
                       check=True)


def render_loop(song, total_beats, rel):
    seconds = total_beats * 60.0 / song.bpm
    n = int(round(seconds * RATE))
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "s.mid")
        wav = os.path.join(tmp, "s.wav")
        song.write(mid, repeats=3, total_beats=total_beats)
        audio = render(mid, wav)
    audio = np.pad(audio, ((0, max(0, 3 * n - len(audio))), (0, 0)))
    loop = audio[n:2 * n].copy()
    xf = 2048
    w = np.linspace(0, 1, xf)[:, None]
    loop[:xf] = audio[2 * n:2 * n + xf] * (1 - w) + loop[:xf] * w
    peak = np.max(np.abs(loop))
    loop *= 0.8 / peak
    encode(loop, rel)


# ----------------------------------------------------------------------- composing

CHORD_TONES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
               "m7": (0, 3, 7, 10), "sus4": (0, 5, 7), "6": (0, 4, 7, 9)}


def chord(name):
    """'Am' -> (root pitch class, tones)."""
    root = name[0]
    rest = name[1:]
    acc = 0
    if rest and rest[0] in "#b":
        acc = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return (NOTE_NAMES[root] + acc) % 12, CHORD_TONES[rest]


def chord_pitches(name, low, high):
    root, tones = chord(name)
    pcs = {(root + t) % 12 for t in tones}
    return [p for p in range(low, high + 1) if p % 12 in pcs]


def scale_pitches(key_pc, low, high, minor=False):
    steps = (0, 2, 3, 5, 7, 8, 10) if minor else (0, 2, 4, 5, 7, 9, 11)
    pcs = {(key_pc + s) % 12 for s in steps}
    return [p for p in range(low, high + 1) if p % 12 in pcs]


def melody_line(bars, bpb, rhythms, key_pc, seed, low, high, start):
    """A singable line: chord tones on strong beats, steps in between, phrases that repeat.

    bars: list of chord names (one per bar, 'Dm G' for two per bar). rhythms: list of bar
    rhythms (note lengths in beats summing to bpb; negative = rest).
    Returns a list of (beat offset in the section, length, pitch).
    """
    rng = common.rng(seed)
    scale = scale_pitches(key_pc, low, high)
    notes = []
    cur = pitch(start)
    beat = 0.0
    for bi, bar in enumerate(bars):
        chords = bar.split()
        rhythm = rhythms[int(rng.integers(0, len(rhythms)))] if bi % 4 != 3 else rhythms[-1]
        pos = 0.0
        for length in rhythm:
            if length < 0:
                pos += -length
                continue
            ch = chords[min(len(chords) - 1, int(pos / (bpb / len(chords))))]
            strong = abs(pos - round(pos)) < 1e-6 and (int(round(pos)) % 2 == 0 or bpb == 3)
            if strong or length >= 1.5:
                cands = chord_pitches(ch, low, high)
            else:
                cands = scale
            # Prefer small moves, with a gentle pull toward the middle of the range.
            mid = (low + high) / 2
            weights = []
            for p in cands:
                d = abs(p - cur)
                w = np.exp(-d / 2.5) * (0.3 if d == 0 else 1.0)
                w *= np.exp(-abs(p - mid) / 10.0)
                weights.append(w)
            weights = np.array(weights) / np.sum(weights)
            cur = int(cands[int(rng.choice(len(cands), p=weights))])
            notes.append((beat + pos, length, cur))
            pos += length
        beat += bpb
    return notes


def add_line(song, ch, notes, offset, velocity, jitter_seed=None, legato=0.95):
    rng = common.rng(jitter_seed or 7)
    for b, l, p in notes:
        v = int(np.clip(velocity + rng.integers(-6, 7), 30, 127))
        song.note(ch, offset + b, l * legato, p, v)


def add_bass(song, ch, bars, bpb, offset, style, velocity=80, octave=2):
    for bi, bar in enumerate(bars):
        chords = bar.split()
        per = bpb / len(chords)
        for ci, name in enumerate(chords):
            root, tones = chord(name)
            r = 12 * (octave + 1) + root
            fifth = r + 7
            b0 = offset + bi * bpb + ci * per
            if style == "walk" and per >= 4:
                for k, p in enumerate((r, r + tones[1], fifth, r + tones[1])):
                    song.note(ch, b0 + k, 0.9, p, velocity - (0 if k == 0 else 10))
            elif style == "waltz":
                song.note(ch, b0, 0.95, r, velocity)
            elif per >= 4:
                song.note(ch, b0, 1.8, r, velocity)
                song.note(ch, b0 + 2, 1.8, fifth - 12 if fifth > r + 6 else fifth, velocity - 10)
            else:
                song.note(ch, b0, per * 0.9, r, velocity)


def add_chords(song, ch, bars, bpb, offset, style, velocity=55, low=53, high=72):
    for bi, bar in enumerate(bars):
        chords = bar.split()
        per = bpb / len(chords)
        for ci, name in enumerate(chords):
            ps = chord_pitches(name, low, high)[:4]
            b0 = offset + bi * bpb + ci * per
            if style == "pad":
                for p in ps[:3]:
                    song.note(ch, b0, per * 0.98, p, velocity)
            elif style == "offbeat":
                for k in range(int(per)):
                    for p in ps[:3]:
                        song.note(ch, b0 + k + 0.5, 0.4, p, velocity - (0 if k % 2 else 8))
            elif style == "waltz":
                for k in (1, 2):
                    for p in ps[:3]:
                        song.note(ch, b0 + k, 0.8, p, velocity)
            elif style == "arp":
                seq = ps[:3] + [ps[1]]
                steps = int(per * 2)
                for k in range(steps):
                    song.note(ch, b0 + k * 0.5, 0.9, seq[k % len(seq)], velocity - (k % 2) * 6)


def add_drums(song, bars, bpb, offset, pattern):
    for bi in range(len(bars)):
        for k in range(bpb * 2):
            b = offset + bi * bpb + k * 0.5
            for key, hits, vel in pattern:
                if k in hits:
                    song.note(9, b, 0.25, key, vel)


# ----------------------------------------------------------------------- the pieces

def intro():
    """Main menu: bouncy and bright, marimba tune over pizzicato bass and piano."""
    s = Song(120, 4)
    s.instrument(0, 12, volume=110, pan=58, reverb=60)   # marimba, melody
    s.instrument(1, 0, volume=70, pan=76, reverb=60)     # piano, chords
    s.instrument(2, 32, volume=100, pan=64, reverb=30)   # acoustic bass
    s.instrument(3, 9, volume=55, pan=40, reverb=80)     # glockenspiel, sparkles
    s.instrument(9, 0, volume=60, reverb=30)
    a = ["C", "Am", "F", "G", "C", "Am", "Dm G", "C"]
    b = ["F", "G", "Em", "Am", "F", "G", "C", "G7"]
    rhythms = [[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1],
               [1, 1, 0.5, 0.5, 1], [2, 1, -1]]
    mel_a = melody_line(a, 4, rhythms, 0, 101, pitch("C5"), pitch("A5"), "E5")
    mel_b = melody_line(b, 4, rhythms, 0, 102, pitch("C5"), pitch("C6"), "A5")
    form = [(a, mel_a), (b, mel_b), (a, mel_a)]
    off = 0
    for bars, mel in form:
        add_line(s, 0, mel, off, 92, 11)
        add_chords(s, 1, bars, 4, off, "offbeat", 50)
        add_bass(s, 2, bars, 4, off, "walk", 85)
        for b0, l, p in mel:
            if l >= 2:
                s.note(3, off + b0, 1.0, p + 12, 45)
        add_drums(s, bars, 4, off, [(42, {1, 3, 5, 7}, 45), (36, {0, 4}, 60), (37, {2, 6}, 40)])
        off += 4 * len(bars)
    return s, off


def ingame01():
    """Slide and music games: calm flute over a soft guitar, to sit under the animal calls."""
    s = Song(100, 4)
    s.instrument(0, 73, volume=88, pan=54, reverb=70)    # flute
    s.instrument(1, 24, volume=80, pan=78, reverb=60)    # nylon guitar
    s.instrument(2, 33, volume=88, pan=64, reverb=30)    # fingered bass
    a = ["F", "Dm", "Bb", "C", "F", "Am", "Bb C", "F"]
    b = ["Bb", "C", "Am", "Dm", "Gm", "C"]
    rhythms = [[2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [3, 1], [4]]
    mel_a = melody_line(a, 4, rhythms, 5, 201, pitch("F4"), pitch("D5"), "A4")
    mel_b = melody_line(b, 4, rhythms, 5, 202, pitch("G4"), pitch("F5"), "D5")
    c = ["F", "Dm", "Bb", "C", "Bb", "C"]
    mel_c = [n for n in mel_a if n[0] < 16] + [
        (b0 + 16, l, p) for b0, l, p in
        melody_line(c[4:], 4, rhythms, 5, 203, pitch("F4"), pitch("D5"), "C5")]
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b), (c, mel_c)):
        add_line(s, 0, mel, off, 80, 21)
        add_chords(s, 1, bars, 4, off, "arp", 58, 48, 67)
        add_bass(s, 2, bars, 4, off, "two", 70)
        off += 4 * len(bars)
    return s, off


def ingame02():
    """Block game: a light music-box tune with strings and a gentle pulse."""
    s = Song(100, 4)
    s.instrument(0, 10, volume=100, pan=50, reverb=70)   # music box
    s.instrument(1, 48, volume=60, pan=80, reverb=80)    # strings
    s.instrument(2, 45, volume=85, pan=64, reverb=40)    # pizzicato
    s.instrument(3, 11, volume=60, pan=30, reverb=70)    # vibraphone
    a = ["G", "Em", "C", "D", "G", "Em", "Am D", "G"]
    b = ["C", "D", "Bm", "Em", "C", "D", "G", "D7"]
    rhythms = [[1, 1, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [1.5, 0.5, 1, 1], [2, 2]]
    mel_a = melody_line(a, 4, rhythms, 7, 301, pitch("D5"), pitch("B5"), "B5")
    mel_b = melody_line(b, 4, rhythms, 7, 302, pitch("E5"), pitch("D6"), "E5")
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b), (a[:4], [n for n in mel_a if n[0] < 16])):
        add_line(s, 0, mel, off, 85, 31)
        add_chords(s, 1, bars, 4, off, "pad", 45, 55, 74)
        add_bass(s, 2, bars, 4, off, "two", 80)
        for b0, l, p in mel:
            if l >= 2:
                s.note(3, off + b0 + 0.5, 1.2, p - 12, 50)
        off += 4 * len(bars)
    return s, off


def ingame03():
    """Memory, taquin and tic-tac-toe: a gentle waltz on harp and celesta."""
    s = Song(120, 3)
    s.instrument(0, 8, volume=95, pan=56, reverb=80)     # celesta
    s.instrument(1, 46, volume=80, pan=76, reverb=80)    # harp
    s.instrument(2, 32, volume=85, pan=64, reverb=40)    # acoustic bass
    s.instrument(3, 73, volume=60, pan=40, reverb=80)    # flute, answer phrases
    a = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A", "G", "A", "F#m", "Bm", "G", "A", "D", "D"]
    b = ["G", "A", "D", "Bm", "G", "Em", "A", "A7", "G", "A", "F#m", "Bm", "Em", "G", "A", "A7"]
    rhythms = [[2, 1], [1, 1, 1], [1.5, 0.5, 1], [3], [3]]
    mel_a = melody_line(a, 3, rhythms, 2, 401, pitch("D5"), pitch("B5"), "F#5")
    mel_b = melody_line(b, 3, rhythms, 2, 402, pitch("D5"), pitch("D6"), "B5")
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b)):
        add_line(s, 0, mel, off, 82, 41)
        add_chords(s, 1, bars, 3, off, "waltz", 50, 54, 74)
        add_bass(s, 2, bars, 3, off, "waltz", 75)
        for b0, l, p in mel:
            if l >= 3:
                s.note(3, off + b0 + 1, 1.8, p - 12, 45)
        off += 3 * len(bars)
    return s, off


def jingle(song, beats, rel, tail=1.2):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "j.mid")
        wav = os.path.join(tmp, "j.wav")
        song.write(mid)
        audio = render(mid, wav, gain=0.8)
    n = int((beats * 60.0 / song.bpm + tail) * RATE)
    mono = audio[:n].mean(axis=1)
    fade_n = int(0.3 * RATE)
    mono[-fade_n:] *= np.linspace(1, 0, fade_n)
    mono *= 0.8 / np.max(np.abs(mono))
    encode(mono[:, None], rel, quality=4, channels=1)


def memorygagne():
    """A win fanfare: trumpets climbing to a bright chord, a roll and a cymbal."""
    s = Song(140, 4)
    s.instrument(0, 56, volume=110, reverb=60)   # trumpet
    s.instrument(1, 61, volume=90, reverb=60)    # brass section
    s.instrument(2, 13, volume=100, reverb=60)   # xylophone
    s.instrument(9, 0, volume=90)
    run = [("C5", 0, 0.33), ("E5", 0.33, 0.33), ("G5", 0.66, 0.34), ("C6", 1, 0.5),
           ("G5", 1.5, 0.5), ("C6", 2, 2.0)]
    for n, b, l in run:
        s.note(0, b, l, pitch(n), 100)
        s.note(2, b, min(l, 0.5), pitch(n) + 12, 80)
    for n in ("C4", "E4", "G4", "C5"):
        s.note(1, 2, 2.0, pitch(n), 85)
    for k in range(6):
        s.note(9, 1 + k * 0.16, 0.15, 38, 50 + k * 8)
    s.note(9, 2, 1.0, 49, 100)
    s.note(9, 2, 0.5, 36, 100)
    jingle(s, 4, "audio/memorygagne.ogg", tail=0.6)


def win():
    """The computer won: a cheeky, friendly little xylophone tune ("hee hee!")."""
    s = Song(150, 4)
    s.instrument(0, 13, volume=110, reverb=50)   # xylophone
    s.instrument(1, 45, volume=90, reverb=50)    # pizzicato
    s.instrument(9, 0, volume=80)
    tune = [("G5", 0, 0.5), ("E5", 0.5, 0.5), ("G5", 1, 0.5), ("E5", 1.5, 0.5),
            ("C5", 2, 0.5), ("D5", 2.5, 0.5), ("C5", 3, 1.0)]
    for n, b, l in tune:
        s.note(0, b, l, pitch(n), 95)
    for n, b in (("C3", 0), ("G3", 1), ("C3", 2), ("C4", 3)):
        s.note(1, b, 0.8, pitch(n), 90)
    s.note(9, 3, 0.5, 81, 80)  # open triangle
    jingle(s, 4, "audio/win.ogg", tail=0.8)


def build():
    for fn, rel in ((intro, "audio/musicintro.ogg"), (ingame01, "audio/ingame01.ogg"),
                    (ingame02, "audio/ingame02.ogg"), (ingame03, "audio/ingame03.ogg")):
        song, beats = fn()
        render_loop(song, beats, rel)
    memorygagne()
    win()
