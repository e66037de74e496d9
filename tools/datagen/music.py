# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The four pieces of music and the two jingles, written as MIDI and rendered with FluidSynth
through the MuseScore General sound font.

Each piece runs for two minutes or more, in sections that bring the tune back on other
instruments, with other accompaniments and between new episodes, so a long visit does not
tire of it. It is rendered three times in a row and the middle pass is kept, so its start
already carries the reverb and the ringing notes of its own end: played in a loop it runs
on without a seam. Its first moments are also cross-faded with what followed the middle
pass, so the last sample leads exactly into the first.
"""

import os
import struct
import subprocess
import tempfile
import wave

import numpy as np

import common
import loudness
import mix
import provenance

SOUNDFONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"
RATE = 44100
TPB = 480  # MIDI ticks per beat
# Ogg Vorbis quality of the looping pieces: they play 20 to 40 dB down under the effects,
# where a lower rate is not heard, and they are most of the data folder's size.
MUSIC_QUALITY = 1
# A piece compressed and limited to be mastered loud comes up to the ceiling all the time,
# and at quality 1 the coding noise lifts its true peaks by almost a decibel, which the
# limiter would have to take back; one step higher keeps them where they were mastered.
LOUD_MUSIC_QUALITY = 2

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
        self.sections = []  # beats at which a section starts, the first at 0

    def instrument(self, channel, program, volume=100, pan=64, reverb=50, chorus=0):
        self.channels[channel] = program
        t = 0
        self.events.append((t, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((t, 0, bytes([0xB0 | channel, 10, pan])))
        self.events.append((t, 0, bytes([0xB0 | channel, 91, reverb])))
        self.events.append((t, 0, bytes([0xB0 | channel, 93, chorus])))
        if channel != 9:
            self.events.append((t, 0, bytes([0xC0 | channel, program])))

    def program(self, channel, beat, program):
        """Switches the channel to another instrument from the given beat on."""
        self.events.append((int(round(beat * TPB)), 0, bytes([0xC0 | channel, program])))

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
            # Every pass sets its instruments again: a piece that changes them on the way
            # starts its next pass with its first ones.
            for tick, order, data in self.events:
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


def render(song_path, raw_path, gain=0.5):
    """The MIDI file as stereo float samples; FluidSynth writes floats, so a quiet piece
    keeps its full resolution until it is mastered."""
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(RATE), "-z", "64",
                    "-o", "synth.reverb.active=1", "-o", "synth.chorus.active=1",
                    "-T", "raw", "-O", "float", "-E", "little",
                    "-F", raw_path, SOUNDFONT, song_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    provenance.use("musescore-general-soundfont-small", SOUNDFONT)
    data = np.fromfile(raw_path, "<f4").astype(np.float64)
    return data[:len(data) // 2 * 2].reshape(-1, 2)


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
    provenance.made(path)


def level_sections(audio, starts, n, ramp=0.5):
    """Evens out the sections of a piece: an instrument taking over the tune may sound some
    decibels louder or softer than the one before it. Each section's level is brought to
    the median of them all, the gain gliding over half a second at every change, and the
    same in each of the three passes, so the loop point glides too."""
    edges = starts + [n]
    mid = audio[n:2 * n]
    levels = np.array([np.sqrt(np.mean(mid[a:b] ** 2)) for a, b in zip(edges, edges[1:])])
    gains = np.clip(np.median(levels) / levels, 10 ** (-6 / 20), 10 ** (6 / 20))
    points, values = [], []
    half = int(ramp * RATE / 2)
    for p in range(-1, 4):
        for start, g, previous in zip(starts, gains, np.roll(gains, 1)):
            at = p * n + start
            points += [at - half, at + half]
            values += [previous, g]
    curve = np.interp(np.arange(len(audio)), points, values)
    return audio * curve[:, None]


def render_loop(song, total_beats, name):
    seconds = total_beats * 60.0 / song.bpm
    n = int(round(seconds * RATE))
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "s.mid")
        raw = os.path.join(tmp, "s.raw")
        song.write(mid, repeats=3, total_beats=total_beats)
        audio = render(mid, raw)
    audio = np.pad(audio, ((0, max(0, 3 * n - len(audio))), (0, 0)))
    audio = level_sections(audio, [int(round(b * 60.0 / song.bpm * RATE)) for b in song.sections],
                           n)
    # Mastered over the middle pass and a margin on either side, measured over the middle
    # pass: the compressor's and the limiter's gains run on across the seam just as the
    # music does.
    margin = 2 * RATE
    audio = audio[n - margin:2 * n + margin]
    middle = slice(margin, margin + n)
    range_before = loudness.loudness_range(audio[middle])
    quality = MUSIC_QUALITY
    if name in mix.COMPRESSED:
        quality = LOUD_MUSIC_QUALITY
        corners, above, ratio = mix.COMPRESSED[name]
        audio, bands = loudness.compress_bands(audio, corners, above, ratio, measured=middle)
        print("  %s: band compression, mean and deepest in dB: %s" % (name, ", ".join(
            "%.1f %.1f" % (b[middle].mean(), b[middle].max()) for b in bands)))
    rel = "audio/%s.ogg" % name
    reduction = loudness.master_encoded(
        audio, mix.TARGET_LUFS[name],
        lambda mastered: encode(seamless(mastered, margin, n), rel, quality=quality),
        common.data_path(rel), middle, attack=0.005, release=0.15)
    print("  %s: limiter %.1f dB, over 1 dB for %.1f %% of the loop; loudness range %.1f LU, "
          "%.1f before its dynamics" % (
              name, reduction.max(), 100 * np.mean(reduction[middle] > 1),
              loudness.loudness_range(loudness.decode_file(common.data_path(rel))), range_before))


def seamless(audio, start, n):
    """The n samples from start, their first moments cross-faded with what follows them,
    so the last sample leads exactly into the first."""
    loop = audio[start:start + n].copy()
    xf = 2048
    w = np.linspace(0, 1, xf)[:, None]
    loop[:xf] = audio[start + n:start + n + xf] * (1 - w) + loop[:xf] * w
    return loop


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

def octave(notes, shift=12):
    return [(b, l, p + shift) for b, l, p in notes]


def sparkle(song, ch, notes, offset, velocity, shift=12, longest=1.5):
    """Doubles the long notes of a tune an octave up: a glint on its held notes."""
    for b, l, p in notes:
        if l >= longest:
            song.note(ch, offset + b, min(l, 1.0), p + shift, velocity)


def section(song, plan, offset, bpb):
    """Lays out one section: plan is (bars, [(channel, tune, velocity, seed)], chords style
    and velocity, bass style and velocity, drum pattern or None). Returns the next offset."""
    bars, lines, chords, bass, drums = plan
    song.sections.append(offset)
    for ch, tune, vel, seed in lines:
        add_line(song, ch, tune, offset, vel, seed)
    if chords:
        ch, style, vel, low, high = chords
        add_chords(song, ch, bars, bpb, offset, style, vel, low, high)
    if bass:
        ch, style, vel = bass
        add_bass(song, ch, bars, bpb, offset, style, vel)
    if drums:
        add_drums(song, bars, bpb, offset, drums)
    return offset + bpb * len(bars)


def arrange(song, plans, bpb, sparkles=False):
    """Lays out the sections one after the other: plans is (melody instrument or None to
    keep the last one, section plan) each. With sparkles, channel 3 glints on the long
    notes of the tune wherever the section gives it nothing else to play. Returns the
    piece's length in beats."""
    off = 0
    for program, plan in plans:
        if program is not None:
            song.program(0, off, program)
        if sparkles and all(line[0] != 3 for line in plan[1]):
            sparkle(song, 3, plan[1][0][1], off, 40)
        off = section(song, plan, off, bpb)
    return off


def intro():
    """Main menu: bouncy and bright. A marimba tune over a walking bass and piano comes
    back on flute, xylophone and strings, between an episode in F and one in A minor."""
    s = Song(120, 4)
    s.instrument(0, 12, volume=112, pan=58, reverb=60)   # marimba, melody
    s.instrument(1, 0, volume=66, pan=76, reverb=60)     # piano, chords
    s.instrument(2, 32, volume=100, pan=64, reverb=30)   # acoustic bass
    s.instrument(3, 9, volume=50, pan=40, reverb=80)     # glockenspiel, sparkles
    s.instrument(9, 0, volume=55, reverb=30)
    a = ["C", "Am", "F", "G", "C", "Am", "Dm G", "C"]
    b = ["F", "G", "Em", "Am", "F", "G", "C", "G7"]
    c = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm C", "F"]
    d = ["Am", "F", "C", "G", "Am", "F", "Dm", "G7"]
    tag = ["F", "G", "C", "G7"]
    mel_a = melody("""
        E5/.5 G5/.5 C6/1 G5/.5 E5/.5 G5/1 | A5/.5 G5/.5 E5/1 C5/1 E5/1 |
        F5/.5 A5/.5 C6/1 A5/.5 F5/.5 A5/1 | G5/1.5 F5/.5 E5/1 D5/1 |
        E5/.5 G5/.5 C6/1 G5/.5 E5/.5 G5/1 | A5/.5 C6/.5 B5/.5 A5/.5 G5/1 E5/1 |
        F5/1 A5/1 G5/.5 F5/.5 D5/1 | C5/3 r/1""", 4)
    mel_b = melody("""
        A5/1.5 G5/.5 F5/1 A5/1 | G5/1.5 F5/.5 D5/2 | E5/1 G5/1 B5/1 G5/1 |
        A5/2 C6/1 A5/1 | F5/1 A5/1 C6/1.5 A5/.5 | B5/1 D6/1 B5/1 G5/1 |
        C6/1.5 B5/.5 A5/.5 G5/.5 E5/1 | D5/1 F5/1 G5/1 B4/1""", 4)
    mel_c = melody("""
        C5/1 F5/1 A5/1.5 G5/.5 | F5/1 D5/1 A4/2 | Bb4/1 D5/1 F5/1 Bb5/1 |
        A5/1.5 G5/.5 E5/2 | F5/.5 G5/.5 A5/1 C6/1 A5/1 | D6/1.5 C6/.5 A5/1 F5/1 |
        G5/1 Bb5/1 A5/1 G5/1 | F5/3 r/1""", 4)
    mel_d = melody("""
        E5/1 A5/1 C6/1 B5/.5 A5/.5 | F5/2 A5/1 C6/1 | G5/1.5 E5/.5 C5/1 E5/1 |
        D5/2 G5/1 B4/1 | C5/.5 E5/.5 A5/1 G5/.5 E5/.5 C5/1 | F5/1 E5/1 D5/1 C5/1 |
        D5/1 F5/1 A5/1 F5/1 | G5/2 B5/1 D6/1""", 4)
    mel_tag = melody("A5/1 C6/1 A5/1 F5/1 | G5/1 B5/1 D6/1 B5/1 | C6/2 G5/1 E5/1 | D5/1 G5/1 B5/1 D6/1", 4)
    full = [(42, {1, 3, 5, 7}, 40), (36, {0, 4}, 58), (37, {2, 6}, 36)]
    light = [(42, {1, 3, 5, 7}, 32), (36, {0}, 46)]
    shaker = [(70, {0, 1, 2, 3, 4, 5, 6, 7}, 34), (36, {0, 4}, 50)]
    plans = [
        (12, (a, [(0, mel_a, 92, 11)], (1, "offbeat", 48, 53, 72), (2, "walk", 85), full)),
        (None, (b, [(0, mel_b, 92, 12)], (1, "offbeat", 48, 53, 72), (2, "walk", 85), full)),
        (73, (a, [(0, mel_a, 84, 13)], (1, "arp", 44, 53, 72), (2, "two", 78), light)),
        (11, (c, [(0, mel_c, 86, 14)], (1, "pad", 40, 53, 72), (2, "two", 74), shaker)),
        (12, (a, [(0, mel_a, 92, 15), (3, octave(mel_a), 40, 16)], (1, "offbeat", 48, 53, 72),
              (2, "walk", 85), full)),
        (13, (b, [(0, mel_b, 88, 17)], (1, "arp", 44, 53, 72), (2, "walk", 80), shaker)),
        (46, (d, [(0, mel_d, 86, 18)], (1, "pad", 40, 52, 71), (2, "two", 72), light)),
        (12, (a, [(0, mel_a, 94, 19)], (1, "offbeat", 50, 53, 72), (2, "walk", 86), full)),
        (None, (tag, [(0, mel_tag, 90, 20)], (1, "offbeat", 46, 53, 72), (2, "walk", 82), full)),
    ]
    return s, arrange(s, plans, 4, sparkles=True)


def ingame01():
    """Slide and music games: a calm flute over a soft guitar, to sit under the animal
    calls; the tune passes to clarinet and oboe, with an episode in G minor."""
    s = Song(100, 4)
    s.instrument(0, 73, volume=86, pan=54, reverb=70)    # flute
    s.instrument(1, 24, volume=82, pan=78, reverb=60)    # nylon guitar
    s.instrument(2, 33, volume=86, pan=64, reverb=30)    # fingered bass
    s.instrument(3, 46, volume=60, pan=40, reverb=70)    # harp, answers
    a = ["F", "Dm", "Bb", "C", "F", "Am", "Bb C", "F"]
    b = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"]
    c = ["Bb", "C", "Dm", "C"]
    d = ["Gm", "Dm", "Eb", "F", "Gm", "Dm", "Bb C", "F"]
    mel_a = melody("""
        A4/2 C5/1 A4/1 | D5/2 C5/1 A4/1 | Bb4/1.5 A4/.5 G4/1 F4/1 | G4/3 r/1 |
        A4/2 C5/1 F5/1 | E5/2 C5/1 A4/1 | D5/1 Bb4/1 C5/1 G4/1 | F4/3 r/1""", 4)
    mel_b = melody("""
        D5/1.5 C5/.5 Bb4/1 D5/1 | E5/2 C5/2 | C5/1.5 Bb4/.5 A4/1 C5/1 | D5/3 r/1 |
        Bb4/1 D5/1 G5/1.5 F5/.5 | E5/2 G4/2 | A4/1.5 C5/.5 F5/2 | E5/1 D5/1 C5/1 Bb4/1""", 4)
    mel_c = melody("Bb4/2 D5/2 | C5/2 E5/2 | F5/2 D5/1 A4/1 | G4/2 Bb4/1 C5/1", 4)
    mel_d = melody("""
        G4/2 Bb4/1 D5/1 | F5/2 D5/1 A4/1 | G4/1.5 Bb4/.5 Eb5/2 | C5/3 r/1 |
        D5/1 Bb4/1 G4/1 Bb4/1 | A4/2 F4/2 | Bb4/1 D5/1 E5/1 G5/1 | F5/3 r/1""", 4)
    answer = [(b0 + 3, 1, p + 12) for b0, l, p in mel_a if l >= 3]
    plans = [
        (73, (a, [(0, mel_a, 78, 21)], (1, "arp", 56, 48, 67), (2, "two", 68), None)),
        (None, (b, [(0, mel_b, 78, 22)], (1, "arp", 56, 48, 67), (2, "two", 68), None)),
        (71, (a, [(0, mel_a, 74, 23), (3, answer, 54, 24)], (1, "pad", 50, 48, 67),
              (2, "two", 64), None)),
        (73, (d, [(0, mel_d, 74, 25)], (1, "arp", 52, 48, 67), (2, "two", 64), None)),
        (68, (a, [(0, mel_a, 70, 26)], (1, "arp", 54, 48, 67), (2, "two", 66), None)),
        (73, (b, [(0, mel_b, 76, 27), (3, octave(mel_b, -12), 40, 28)], (1, "pad", 48, 48, 67),
              (2, "two", 66), None)),
        (None, (c, [(0, mel_c, 76, 29)], (1, "arp", 56, 48, 67), (2, "two", 68), None)),
    ]
    return s, arrange(s, plans, 4)


def ingame02():
    """Block game: a light music-box tune with soft strings and pizzicato; it moves to the
    celesta and the vibraphone, with an episode in E minor."""
    s = Song(100, 4)
    s.instrument(0, 10, volume=100, pan=50, reverb=70)   # music box
    s.instrument(1, 48, volume=58, pan=80, reverb=80)    # strings
    s.instrument(2, 45, volume=85, pan=64, reverb=40)    # pizzicato
    s.instrument(3, 9, volume=44, pan=36, reverb=80)     # glockenspiel
    a = ["G", "Em", "C", "D", "G", "Em", "Am D", "G"]
    b = ["C", "D", "Bm", "Em", "C", "D", "G", "D7"]
    c = ["G", "Em", "C", "D"]
    d = ["Em", "C", "G", "D", "Em", "C", "Am", "B7"]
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
    mel_d = melody("""
        B4/1 E5/1 G5/1 B5/1 | C6/2 G5/1 E5/1 | D5/1 G5/1 B5/1.5 A5/.5 | F#5/3 r/1 |
        G5/1 B5/1 E6/1 B5/1 | C6/1.5 B5/.5 G5/1 E5/1 | A5/1 C6/1 E6/1 C6/1 |
        B5/2 D#5/1 F#5/1""", 4)
    plans = [
        (10, (a, [(0, mel_a, 84, 31)], (1, "pad", 42, 55, 74), (2, "two", 78), None)),
        (None, (b, [(0, mel_b, 84, 32)], (1, "pad", 42, 55, 74), (2, "two", 78), None)),
        (8, (a, [(0, mel_a, 80, 33)], (1, "arp", 36, 55, 74), (2, "two", 72), None)),
        (11, (d, [(0, mel_d, 78, 34)], (1, "pad", 40, 52, 71), (2, "two", 70), None)),
        (10, (a, [(0, mel_a, 84, 35), (3, octave(mel_a), 34, 36)], (1, "pad", 42, 55, 74),
              (2, "two", 78), None)),
        (11, (b, [(0, mel_b, 80, 37)], (1, "arp", 36, 55, 74), (2, "two", 74), None)),
        (10, (c, [(0, mel_c, 84, 38)], (1, "pad", 42, 55, 74), (2, "two", 78), None)),
    ]
    return s, arrange(s, plans, 4)


def ingame03():
    """Memory, taquin and tic-tac-toe: a gentle waltz on celesta and harp; the flute and
    the vibraphone take the tune in turn, with an episode in G."""
    s = Song(120, 3)
    s.instrument(0, 8, volume=96, pan=56, reverb=80)     # celesta
    s.instrument(1, 46, volume=78, pan=76, reverb=80)    # harp
    s.instrument(2, 32, volume=82, pan=64, reverb=40)    # acoustic bass
    s.instrument(3, 48, volume=44, pan=40, reverb=90)    # strings, held notes
    a = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A", "G", "A", "F#m", "Bm", "G", "A", "D", "D"]
    b = ["G", "A", "D", "Bm", "G", "Em", "A", "A7", "G", "A", "F#m", "Bm", "Em", "G", "A", "A7"]
    c = ["G", "C", "G", "D", "Em", "C", "A", "D", "G", "C", "G", "Em", "C", "D", "G", "A7"]
    tag = ["G", "A", "D", "A7"]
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
    mel_c = melody("""
        D5/1 G5/1 B5/1 | C6/2 G5/1 | B5/1 A5/1 G5/1 | F#5/2 D5/1 |
        E5/1 G5/1 B5/1 | C6/1 B5/1 A5/1 | C#5/1 E5/1 A5/1 | F#5/3 |
        D5/1 G5/1 B5/1 | E6/2 C6/1 | D6/1 B5/1 G5/1 | E5/2 G5/1 |
        C6/1 A5/1 E5/1 | F#5/1 A5/1 D6/1 | B5/3 | A5/2 C#5/1""", 3)
    mel_tag = melody("B4/1 D5/1 G5/1 | C#5/1 E5/1 A5/1 | F#5/3 | E5/2 C#5/1", 3)
    held = [(b0, 3, p - 12) for b0, l, p in mel_a if b0 % 6 == 0]
    plans = [
        (8, (a, [(0, mel_a, 80, 41)], (1, "waltz", 48, 54, 74), (2, "waltz", 74), None)),
        (None, (b, [(0, mel_b, 80, 42)], (1, "waltz", 48, 54, 74), (2, "waltz", 74), None)),
        (73, (a, [(0, mel_a, 70, 43), (3, held, 40, 44)], (1, "waltz", 44, 54, 74),
              (2, "waltz", 70), None)),
        (11, (c, [(0, mel_c, 76, 45)], (1, "waltz", 46, 54, 74), (2, "waltz", 72), None)),
        (8, (a, [(0, mel_a, 82, 46), (3, held, 36, 47)], (1, "waltz", 48, 54, 74),
             (2, "waltz", 74), None)),
        (None, (tag, [(0, mel_tag, 78, 48)], (1, "waltz", 46, 54, 74), (2, "waltz", 72), None)),
    ]
    return s, arrange(s, plans, 3)


def jingle(song, beats, name, tail=1.2):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "j.mid")
        raw = os.path.join(tmp, "j.raw")
        song.write(mid)
        audio = render(mid, raw, gain=0.8)
    n = int((beats * 60.0 / song.bpm + tail) * RATE)
    mono = audio[:n].mean(axis=1)
    fade_n = int(0.3 * RATE)
    mono[-fade_n:] *= np.linspace(1, 0, fade_n)
    rel = "audio/%s.ogg" % name
    # The limiter's gain holds through a struck note instead of recovering within its
    # ring, so a strike it lowers keeps its edge over the note's body.
    reduction = loudness.master_encoded(mono, mix.TARGET_LUFS[name],
                                        lambda y: encode(y, rel, quality=4, channels=1),
                                        common.data_path(rel), release=0.1)
    print("  %s: limiter %.1f dB" % (name, reduction.max()))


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
    jingle(s, 4, "memorygagne", tail=0.6)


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
    jingle(s, 4, "win", tail=0.8)


def build():
    for fn, name in ((intro, "musicintro"), (ingame01, "ingame01"), (ingame02, "ingame02"),
                     (ingame03, "ingame03")):
        song, beats = fn()
        render_loop(song, beats, name)
    memorygagne()
    win()
