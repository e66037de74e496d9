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


def melody(text, bpb):
    """Notes written as 'E5/1 G5/.5 r/1 | ...': pitch (or r for a rest) and length in beats.
    Bars are separated by '|' and each must hold bpb beats, which catches typing slips.
    Returns (beat, length, pitch) tuples."""
    notes = []
    beat = 0.0
    for bar_no, bar in enumerate(text.split("|")):
        bar_len = 0.0
        for tok in bar.split():
            name, length = tok.split("/")
            length = float(length)
            if name != "r":
                notes.append((beat + bar_len, length, pitch(name)))
            bar_len += length
        if abs(bar_len - bpb) > 1e-6:
            raise ValueError("bar %d holds %g beats: %r" % (bar_no + 1, bar_len, bar))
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
    """Main menu: bouncy and bright, marimba tune over a walking bass and piano."""
    s = Song(120, 4)
    s.instrument(0, 12, volume=112, pan=58, reverb=60)   # marimba, melody
    s.instrument(1, 0, volume=66, pan=76, reverb=60)     # piano, chords
    s.instrument(2, 32, volume=100, pan=64, reverb=30)   # acoustic bass
    s.instrument(3, 9, volume=50, pan=40, reverb=80)     # glockenspiel, sparkles
    s.instrument(9, 0, volume=55, reverb=30)
    a = ["C", "Am", "F", "G", "C", "Am", "Dm G", "C"]
    b = ["F", "G", "Em", "Am", "F", "G", "C", "G7"]
    mel_a = melody("""
        E5/.5 G5/.5 C6/1 G5/.5 E5/.5 G5/1 | A5/.5 G5/.5 E5/1 C5/1 E5/1 |
        F5/.5 A5/.5 C6/1 A5/.5 F5/.5 A5/1 | G5/1.5 F5/.5 E5/1 D5/1 |
        E5/.5 G5/.5 C6/1 G5/.5 E5/.5 G5/1 | A5/.5 C6/.5 B5/.5 A5/.5 G5/1 E5/1 |
        F5/1 A5/1 G5/.5 F5/.5 D5/1 | C5/3 r/1""", 4)
    mel_b = melody("""
        A5/1.5 G5/.5 F5/1 A5/1 | G5/1.5 F5/.5 D5/2 | E5/1 G5/1 B5/1 G5/1 |
        A5/2 C6/1 A5/1 | F5/1 A5/1 C6/1.5 A5/.5 | B5/1 D6/1 B5/1 G5/1 |
        C6/1.5 B5/.5 A5/.5 G5/.5 E5/1 | D5/1 F5/1 G5/1 B4/1""", 4)
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b), (a, mel_a)):
        add_line(s, 0, mel, off, 92, 11)
        add_chords(s, 1, bars, 4, off, "offbeat", 48)
        add_bass(s, 2, bars, 4, off, "walk", 85)
        for b0, l, p in mel:
            if l >= 1.5:
                s.note(3, off + b0, 1.0, p + 12, 42)
        add_drums(s, bars, 4, off, [(42, {1, 3, 5, 7}, 40), (36, {0, 4}, 58), (37, {2, 6}, 36)])
        off += 4 * len(bars)
    return s, off


def ingame01():
    """Slide and music games: a calm flute over a soft guitar, to sit under the animal calls."""
    s = Song(100, 4)
    s.instrument(0, 73, volume=86, pan=54, reverb=70)    # flute
    s.instrument(1, 24, volume=82, pan=78, reverb=60)    # nylon guitar
    s.instrument(2, 33, volume=86, pan=64, reverb=30)    # fingered bass
    a = ["F", "Dm", "Bb", "C", "F", "Am", "Bb C", "F"]
    b = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"]
    c = ["Bb", "C", "Dm", "C"]
    mel_a = melody("""
        A4/2 C5/1 A4/1 | D5/2 C5/1 A4/1 | Bb4/1.5 A4/.5 G4/1 F4/1 | G4/3 r/1 |
        A4/2 C5/1 F5/1 | E5/2 C5/1 A4/1 | D5/1 Bb4/1 C5/1 G4/1 | F4/3 r/1""", 4)
    mel_b = melody("""
        D5/1.5 C5/.5 Bb4/1 D5/1 | E5/2 C5/2 | C5/1.5 Bb4/.5 A4/1 C5/1 | D5/3 r/1 |
        Bb4/1 D5/1 G5/1.5 F5/.5 | E5/2 G4/2 | A4/1.5 C5/.5 F5/2 | E5/1 D5/1 C5/1 Bb4/1""", 4)
    mel_c = melody("Bb4/2 D5/2 | C5/2 E5/2 | F5/2 D5/1 A4/1 | G4/2 Bb4/1 C5/1", 4)
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b), (c, mel_c)):
        add_line(s, 0, mel, off, 78, 21)
        add_chords(s, 1, bars, 4, off, "arp", 56, 48, 67)
        add_bass(s, 2, bars, 4, off, "two", 68)
        off += 4 * len(bars)
    return s, off


def ingame02():
    """Block game: a light music-box tune with soft strings and pizzicato."""
    s = Song(100, 4)
    s.instrument(0, 10, volume=100, pan=50, reverb=70)   # music box
    s.instrument(1, 48, volume=58, pan=80, reverb=80)    # strings
    s.instrument(2, 45, volume=85, pan=64, reverb=40)    # pizzicato
    a = ["G", "Em", "C", "D", "G", "Em", "Am D", "G"]
    b = ["C", "D", "Bm", "Em", "C", "D", "G", "D7"]
    c = ["G", "Em", "C", "D"]
    mel_a = melody("""
        D5/.5 G5/.5 B5/1 A5/.5 G5/.5 D5/1 | E5/.5 G5/.5 B5/1 G5/1 E5/1 |
        E5/.5 G5/.5 C6/1 B5/.5 A5/.5 G5/1 | F#5/1.5 E5/.5 D5/2 |
        D5/.5 G5/.5 B5/1 A5/.5 G5/.5 B5/1 | D6/1 B5/1 G5/1 E5/1 |
        C6/1 A5/1 F#5/1 A5/1 | G5/3 r/1""", 4)
    mel_b = melody("""
        E5/1.5 G5/.5 C6/2 | D6/1.5 C6/.5 A5/2 | B5/1 D6/1 F#5/1 B5/1 | G5/3 r/1 |
        E5/1 G5/1 C6/1 E6/1 | D6/1.5 C6/.5 A5/1 F#5/1 | G5/1 B5/1 D6/1 B5/1 |
        A5/1 F#5/1 C6/1 A5/1""", 4)
    mel_c = [n for n in mel_a if n[0] < 12] + [(12 + b0, l, p) for b0, l, p in
                                               melody("F#5/1.5 E5/.5 D5/2", 4)]
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b), (c, mel_c)):
        add_line(s, 0, mel, off, 84, 31)
        add_chords(s, 1, bars, 4, off, "pad", 42, 55, 74)
        add_bass(s, 2, bars, 4, off, "two", 78)
        off += 4 * len(bars)
    return s, off


def ingame03():
    """Memory, taquin and tic-tac-toe: a gentle waltz on celesta and harp."""
    s = Song(120, 3)
    s.instrument(0, 8, volume=96, pan=56, reverb=80)     # celesta
    s.instrument(1, 46, volume=78, pan=76, reverb=80)    # harp
    s.instrument(2, 32, volume=82, pan=64, reverb=40)    # acoustic bass
    a = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A", "G", "A", "F#m", "Bm", "G", "A", "D", "D"]
    b = ["G", "A", "D", "Bm", "G", "Em", "A", "A7", "G", "A", "F#m", "Bm", "Em", "G", "A", "A7"]
    mel_a = melody("""
        A4/1 D5/1 F#5/1 | F#5/2 D5/1 | B4/1 D5/1 G5/1 | E5/3 |
        A4/1 D5/1 F#5/1 | B5/2 A5/1 | G5/1 F#5/1 E5/1 | E5/2 C#5/1 |
        D5/1 G5/1 B5/1 | A5/2 E5/1 | F#5/2 A5/1 | B5/2 F#5/1 |
        G5/1 F#5/1 E5/1 | E5/1 F#5/1 G5/1 | F#5/3 | D5/2 r/1""", 3)
    mel_b = melody("""
        B5/2 A5/1 | A5/2 G5/1 | F#5/2 A5/1 | B5/2 F#5/1 |
        G5/1 A5/1 B5/1 | E5/1 G5/1 B5/1 | A5/3 | G5/2 E5/1 |
        D5/1 G5/1 B5/1 | C#6/2 A5/1 | A5/1 F#5/1 C#5/1 | D5/2 F#5/1 |
        G5/1 E5/1 B4/1 | D5/2 G5/1 | E5/1 C#5/1 A4/1 | G4/2 C#5/1""", 3)
    off = 0
    for bars, mel in ((a, mel_a), (b, mel_b)):
        add_line(s, 0, mel, off, 80, 41)
        add_chords(s, 1, bars, 3, off, "waltz", 48, 54, 74)
        add_bass(s, 2, bars, 3, off, "waltz", 74)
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
