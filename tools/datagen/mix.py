# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The game's mix: how loud each sound file is mastered, and how loud it then plays in
every scene.

A scene plays a file at a fixed volume percent, which the game turns into an attenuation
through its own volume table (read here from audio/KAudioTrack.cpp, so the two cannot
drift apart). The in-game level of a sound is its file loudness minus that attenuation.
The table takes 19 to 37 dB off most sounds, so the files are mastered loud: what a scene
plays at volume 40 must still be heard at a normal system volume.

What each scene should sound like: the animal calls and the rewards loudest, the clicks
about 6 dB under them, the music 10 to 12 dB under them and never quieter than -46 LUFS
in game, "wrong" no louder than "right"; the menu's music, which plays alone, about as
loud as the effects a child hears next in the games. No file is limited by more than
4 dB, which a sound takes unheard. Several files serve scenes that play them at
different volumes, which ties the scenes together; the levels below follow from the
loudest each file may be and from those ties:

- The five calls play only in the music game, all equally loud, as loud as the pig's
  grunt allows: a train of sharp pulses whose peaks stand 16 dB over its loudness.
- bon, a reward, stands 3 dB over the calls in the music game and mauvais level with
  them, under bon. In the memory game bon and bonslide come by turns for a pair, so
  bonslide stays within a decibel of bon, which sets the slide game's win.
- click1 plays at volume 100 in the music game and at 40 or 50 elsewhere. It sits 1 dB
  under the calls there (a short click sounds louder than its 400 ms loudness says, so
  it is heard about level with them), which leaves it 14 to 15 dB under the other
  games' rewards. click2, which comes by turns with click1 in the block and memory
  games, stays 7 to 8 dB under their rewards: near the clicks' level, and no further
  from click1 than that.
- slide plays at volume 30 in the slide game and at 40 in the taquin: 4.5 dB under the
  taquin's win, 10.5 dB under the slide game's.
- ingame01 plays at volume 30 in both the slide game and the music game. It sits at
  -46 LUFS, 10 dB under the slide game's win; 10 dB under the music game's calls it
  would have to be mastered at -7 LUFS and would cover the calls, so it stays 17 dB
  under them there.
- ingame03 plays at volume 30 in the memory game, the taquin and the tic-tac-toe, whose
  rewards play at 40, 40 and 50: at -46 LUFS it is 10 dB under the first two and 15 dB
  under the tic-tac-toe's.
- ingame02 plays at volume 20 in the block game, 37 dB down: -46 LUFS there would take
  a file at -9 LUFS, which a plucked music box reaches only with the limiter working on
  every pluck, the held notes pumping under it. It is compressed gently in four bands
  and limited up to -12 LUFS, where the limiter still rests 95 % of the time: -49 LUFS
  in game, 12 dB under the block game's pairs.
- memorygagne, the player's win in the taquin and the tic-tac-toe, is the loudest of
  both; win (the computer won) stays 4.5 dB under it, as loud as its xylophone strikes
  allow.
- The menu's music plays at -36.5 LUFS, within a decibel of the rewards of the games at
  volume 40 and 5 dB under the tic-tac-toe's.
"""

import os
import re

import common
import loudness

# File -> integrated loudness in LUFS the file is mastered to.
TARGET_LUFS = {
    "dog": -16.8, "pig": -16.8, "frog": -16.8, "cow": -16.8, "sheep": -16.8,
    "bon": -13.5, "bonslide": -12.5, "mauvais": -16.8, "gagnebloc": -13.5,
    "memorygagne": -12.5, "win": -17.0,
    "click1": -27.5, "click2": -20.5, "beepslide": -23.3, "slide": -17.0,
    "ingame01": -16.4, "ingame02": -12.0, "ingame03": -16.4, "musicintro": -25.9,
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


def attenuation_db(percent, table):
    return table[min(99, max(0, percent))] / 100.0


def in_game_table(measured):
    """Lines of the in-game level of every sound of every scene, from the measured file
    loudness (file -> LUFS): the level, and its distance to the scene's loudest sound."""
    table = attenuation_table()
    lines = ["%-10s %-12s %6s %8s %9s %8s" % ("scene", "sound", "volume", "file", "in game",
                                               "to top")]
    for scene, uses in SCENES.items():
        levels = [(name, vol, measured[name] - attenuation_db(vol, table)) for name, vol in uses]
        top = max(level for name, _, level in levels if name not in MUSIC) if scene != "menu" \
            else None
        for name, vol, level in levels:
            rel = "" if top is None else "%+8.1f" % (level - top)
            lines.append("%-10s %-12s %6d %8.1f %9.1f %8s" % (scene, name, vol, measured[name],
                                                               level, rel))
    return lines


def report():
    """Measures every sound file of data/audio as the game decodes it and prints its
    loudness and true peak (and a piece's loudness range), then the in-game table."""
    measured = {}
    print("%-12s %8s %9s %7s" % ("file", "LUFS", "peak dBTP", "LRA LU"))
    for name in TARGET_LUFS:
        samples = loudness.decode_file(common.data_path("audio/%s.ogg" % name))
        lufs, peak = loudness.measure(samples)
        measured[name] = lufs
        lra = "%7.1f" % loudness.loudness_range(samples) if name in MUSIC else ""
        warn = "  over the ceiling" if peak > loudness.CEILING_DBTP else ""
        print("%-12s %8.1f %9.1f %7s%s" % (name, lufs, peak, lra, warn))
    for line in in_game_table(measured):
        print(line)
