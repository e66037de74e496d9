"""The game's mix: how loud each sound file is mastered, and how loud it then plays in
every scene.

A scene plays a file at a fixed volume percent, which the game turns into an attenuation
through its own volume table (read here from audio/KAudioTrack.cpp, so the two cannot
drift apart). The in-game level of a sound is its file loudness minus that attenuation.

What each scene should sound like: the animal calls and the rewards loudest, the clicks
about 6 dB under them, the music 10 to 12 dB under them, "wrong" no louder than "right".
Several files serve scenes that play them at different volumes, which ties the scenes
together; the file levels below are the least-squares balance of every scene's wishes,
weighted toward the music game (where the child listens for the calls) and toward the
same music level in every scene. Where the ties make the wishes contradict each other,
the balance gives way as follows:

- click1 plays at volume 100 in the music game and at 40 or 50 elsewhere. Heard at 6 dB
  under the rewards in the memory game, it would be as loud as the calls in the music
  game; it sits 3 dB under the calls (a short click sounds louder than its 400 ms
  loudness says), 8 to 11 dB under the other games' rewards, where click2, the other
  click of the block and memory games, stays at 5 to 8 dB under them.
- ingame01 plays at volume 30 in both the slide game and the music game, whose rewards
  play at 40 and at 70. Under the music game's calls it is 23 dB down (the calls stand
  out clearly, the music stays a quiet background); under the slide game's win it is
  9 dB down.
- slide plays at volume 30 in the slide game and at 40 in the taquin: it is 9 dB under
  the slide game's win and 3 dB under the taquin's.
The loudest files are mastered to about -14 LUFS, as loud as their peaks allow, because
the volume table attenuates every scene by 12 to 37 dB.
"""

import os
import re

import common
import loudness

# File -> integrated loudness in LUFS the file is mastered to.
TARGET_LUFS = {
    "dog": -14.5, "pig": -14.5, "frog": -14.5, "cow": -14.5, "sheep": -14.5,
    "bon": -16.0, "bonslide": -17.0, "mauvais": -17.0, "gagnebloc": -18.5,
    "memorygagne": -17.0, "win": -18.0,
    "click1": -27.0, "click2": -23.5, "beepslide": -28.0, "slide": -19.5,
    "ingame01": -20.0, "ingame02": -15.5, "ingame03": -20.5, "musicintro": -40.0,
}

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
    """Measures every sound file of data/audio and prints the in-game table."""
    measured = {}
    for name in TARGET_LUFS:
        lufs, peak = loudness.measure_file(common.data_path("audio/%s.ogg" % name))
        measured[name] = lufs
        if peak > loudness.CEILING_DBTP + 0.3:
            print("  %s: true peak %.1f dBTP" % (name, peak))
    for line in in_game_table(measured):
        print(line)
