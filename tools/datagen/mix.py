# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The game's mix: how loud each sound file is mastered, and how loud it then plays in
every scene.

A scene plays a file at a fixed volume percent, which the game turns into an attenuation
through its own volume table (read here from audio/KAudioTrack.cpp, so the two cannot
drift apart); a mono file plays on both channels, 3 dB louder than the file measures as
one channel; and the master stage at the end of the mix (audio/MasterStage.h, read here
too) adds one fixed gain to everything, with a true-peak limiter at -1 dBTP behind it. The
level a sound is heard at is its file loudness, plus 3 dB for a mono file, minus the
attenuation, plus the master gain. The gain is as large as the rewards of the games that
play them at volume 40 need to reach about -18 LUFS short-term, their loudest moment, with
files that stand at the ceiling already; every other file is mastered to where its scenes
want it under that gain.

What each scene should sound like: the animal calls and the rewards loudest, the clicks
under them, the music 10 to 15 dB under them (integrated), "wrong" no louder than
"right"; the menu's music, which plays alone, at -24 LUFS. No file is limited by more than
4 dB, and no sound makes the master limiter take more than 6 dB off, which a sound takes
unheard. Several files serve scenes that play them at different volumes, which ties the
scenes together; the levels below follow from the loudest each file may be and from those
ties:

- The five calls play only in the music game, at volume 70 (12 dB down, against 23 dB at
  volume 40), all equally loud: about -18 LUFS short-term there.
- bon, a reward, plays at 70 in the music game and at 40 in the memory game, 11.7 dB
  apart. Loud enough for the memory game it would make the master limiter take 8 dB off
  in the music game; it gives way on both sides: 4 dB over the calls in the music game
  (the limiter takes under a decibel), 7 dB under bonslide in the memory game, where the
  two come by turns for a pair. bonslide sets the slide game's win and the memory game's
  loudest moment.
- click1 plays at volume 100 in the music game and at 40 or 50 elsewhere, 21 dB apart:
  its sharp attack stands 17 dB over its loudness, so at volume 100 the master limiter
  holds it to 6 dB of gain reduction only as quiet as -34 LUFS in the file. That leaves it
  at -34.5 LUFS in the memory and block games; their music is turned down under it (1 and
  2 dB under the click) instead, as far as the music may go and still be heard under the
  rewards: click1 itself cannot rise there without the music game's click being crushed
  by the limiter. click2, which comes by
  turns with click1 in the block and memory games, stays 7 to 8 dB under their rewards.
- slide plays at volume 30 in the slide game and at 40 in the taquin: 4.5 dB under the
  taquin's win, 10.5 dB under the slide game's.
- ingame01 plays at volume 30 in both the slide game and the music game: 13 dB under the
  slide game's win and 12 dB under the music game's bon.
- ingame03 plays at volume 30 in the memory game, the taquin and the tic-tac-toe, whose
  rewards play at 40, 40 and 50: 19 to 24 dB under them, and 1 dB under the memory
  game's click1.
- ingame02 plays at volume 20 in the block game, 37 dB down. It is compressed gently in
  four bands so that its plucks stay clean, and sits 21 dB under the block game's pairs
  and 2 dB under click1, so that the click is heard over it.
- memorygagne, the player's win in the taquin (volume 40) and the tic-tac-toe (50), is the
  loudest of both: 5 dB apart, it gives way on both sides, a decibel under -18 LUFS
  short-term in the taquin and 4 dB over it in the tic-tac-toe; win (the computer won)
  stays 4.5 dB under it.
- The menu's music plays at -24 LUFS.
"""

import os
import re

import common
import loudness

# File -> integrated loudness in LUFS the file is mastered to.
TARGET_LUFS = {
    "dog": -23.8, "pig": -23.8, "frog": -23.8, "cow": -23.8, "sheep": -23.8,
    "bon": -20.5, "bonslide": -12.5, "mauvais": -23.8, "gagnebloc": -13.5,
    "memorygagne": -15.5, "win": -20.0,
    "click1": -34.0, "click2": -20.5, "beepslide": -23.3, "slide": -17.0,
    "ingame01": -16.4, "ingame02": -19.5, "ingame03": -26.0, "musicintro": -33.7,
}

# Music piece -> (band corners in Hz, dB over each band's RMS level above which its peaks
# are compressed, ratio): the compression a piece gets before it is limited, where its
# scene plays it so quietly that it has to be mastered loud.
COMPRESSED = {"ingame02": ((250, 700, 2000), 8.0, 2.0)}

CALLS = ("dog", "pig", "frog", "cow", "sheep")

# Scene -> (file, volume percent) as the scenes load and set them, loudest kind first.
SCENES = {
    "menu": [("musicintro", 80)],
    "slide": [("bonslide", 40), ("beepslide", 50), ("slide", 30), ("ingame01", 30)],
    "blocks": [("gagnebloc", 40), ("click1", 40), ("click2", 40), ("ingame02", 20)],
    "music": [(c, 70) for c in CALLS] + [("bon", 70), ("mauvais", 70), ("click1", 100),
                                         ("ingame01", 30)],
    "memory": [("bon", 40), ("bonslide", 40), ("click1", 40), ("click2", 40),
               ("ingame03", 30)],
    "taquin": [("memorygagne", 40), ("slide", 40), ("ingame03", 30)],
    "tictactoe": [("memorygagne", 50), ("win", 50), ("gagnebloc", 50), ("click1", 50),
                  ("ingame03", 30)],
}

MUSIC = ("musicintro", "ingame01", "ingame02", "ingame03")


def attenuation_table():
    """The game's volume table: hundredths of a decibel for volume index 0 to 99."""
    with open(os.path.join(common.ROOT, "audio", "KAudioTrack.cpp"), encoding="utf-8") as f:
        src = f.read()
    body = re.search(r"g_volumeAttenuation\[100\]\s*=\s*\{([^}]*)\}", src).group(1)
    table = [int(v) for v in body.replace("\n", " ").split(",") if v.strip()]
    if len(table) != 100:
        raise ValueError("volume table has %d entries" % len(table))
    return table


def master_gain_db():
    """The fixed gain of the game's master stage, in dB."""
    with open(os.path.join(common.ROOT, "audio", "MasterStage.h"), encoding="utf-8") as f:
        src = f.read()
    return float(re.search(r"kMasterGainDb\s*=\s*(-?[\d.]+)f?;", src).group(1))


def attenuation_db(percent, table):
    return table[min(99, max(0, percent))] / 100.0


def in_game_table(measured, mono):
    """Lines of the level every sound of every scene is heard at, from the measured file
    loudness (file -> LUFS, a mono file as one channel) and the files that are mono: as the
    scene plays it (on both channels, its volume applied), then through the master gain,
    and its distance to the scene's loudest sound."""
    table = attenuation_table()
    gain = master_gain_db()
    lines = ["%-10s %-12s %6s %8s %9s %9s %8s" % ("scene", "sound", "volume", "file", "played",
                                                   "mastered", "to top")]
    for scene, uses in SCENES.items():
        levels = [(name, vol, measured[name] + (3.01 if name in mono else 0.0) -
                   attenuation_db(vol, table)) for name, vol in uses]
        top = max(level for name, _, level in levels if name not in MUSIC) if scene != "menu" \
            else None
        for name, vol, level in levels:
            rel = "" if top is None else "%+8.1f" % (level - top)
            lines.append("%-10s %-12s %6d %8.1f %9.1f %9.1f %8s" % (
                scene, name, vol, measured[name], level, level + gain, rel))
    return lines


def report():
    """Measures every sound file of data/audio as the game decodes it and prints its
    loudness and true peak (and a piece's loudness range), then the in-game table."""
    measured = {}
    mono = set()
    print("%-12s %8s %9s %7s" % ("file", "LUFS", "peak dBTP", "LRA LU"))
    for name in TARGET_LUFS:
        samples = loudness.decode_file(common.data_path("audio/%s.ogg" % name))
        lufs, peak = loudness.measure(samples)
        measured[name] = lufs
        if samples.shape[1] == 1:
            mono.add(name)
        lra = "%7.1f" % loudness.loudness_range(samples) if name in MUSIC else ""
        warn = "  over the ceiling" if peak > loudness.CEILING_DBTP else ""
        print("%-12s %8.1f %9.1f %7s%s" % (name, lufs, peak, lra, warn))
    for line in in_game_table(measured, mono):
        print(line)
