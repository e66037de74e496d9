"""Who made what the data is made of: the works the generator draws on, and which files
carry each of them. The copyright file's data part (resources/copyright/data-files.dep5)
and the help pages' credits page are both written from this one table, so they cannot
drift from each other or from what the generator uses."""

import fnmatch
import glob
import os

import common

PIKABO = "2026 The Pikabo developers"

NOTICE = ("Modified by the Pikabo data generator (tools/datagen): the emoji were rendered "
          "from the font, cropped, scaled down, recoloured at their edges and composed "
          "with drawn shapes and lettering into new pictures.")

# Each group: the Files patterns, the copyright lines, the licence (short names of the
# copyright file), and what the files are. Later groups win where patterns overlap, as
# in the copyright file itself.
GROUPS = [
    dict(files=["data/*"], copyright=[PIKABO], license="GPL-3+",
         comment="Written by the Pikabo data generator (tools/datagen): the tiled "
                 "backgrounds, the jigsaw pieces, the arrows, the sound effects and the "
                 "help pages."),
    dict(files=["data/gfx/maingames.tga", "data/gfx/sliceg/abeille.tga",
                "data/gfx/sliceg/poule.tga", "data/gfx/sliceg/oisi.tga",
                "data/gfx/sliceg/hippo.tga", "data/gfx/sliceg/canard.tga",
                "data/gfx/sliceg/slicemenu.tga", "data/gfx/blocgame/animals.tga",
                "data/gfx/musicgame/animals.tga",
                "data/gfx/memory/cartes.tga", "data/gfx/memory/logo.tga", "data/gfx/taquin/*",
                "data/page1.jpg", "data/help/*.jpg", "resources/dialog.tga",
                "resources/icon.tga", "resources/icon-*.png", "resources/desktop/screenshots/*"],
         copyright=["2013-2017 Google Inc.", PIKABO], license="Apache-2.0 and GPL-3+",
         comment="Pictures drawn by the Pikabo data generator around the emoji artwork of "
                 "Noto Color Emoji (Debian package fonts-noto-color-emoji), under the "
                 "Apache License 2.0. " + NOTICE + " The screenshots show the game with "
                 "these pictures."),
    dict(files=["data/audio/musicintro.ogg", "data/audio/ingame01.ogg",
                "data/audio/ingame02.ogg", "data/audio/ingame03.ogg",
                "data/audio/memorygagne.ogg", "data/audio/win.ogg"],
         copyright=[PIKABO, "2018-2021 S. Christian Collins", "2014-2017 Michael Cowgill",
                    "2000-2002, 2008 Frank Wen <getfrank@gmail.com>", "2002 Ethan Winer",
                    "2016 Michael Schorsch"],
         license="GPL-3+ and MIT",
         comment="Music and jingles composed for Pikabo in its data generator and rendered "
                 "with FluidSynth from the instruments of the MuseScore General Lite sound "
                 "font (Debian package musescore-general-soundfont-small), under the MIT "
                 "License; some of its samples are in the public domain or under CC0."),
    dict(files=["data/audio/dog.ogg", "data/audio/pig.ogg", "data/audio/frog.ogg",
                "data/audio/cow.ogg"],
         copyright=["2002-2022 Bill Kendrick <bill@newbreedsoftware.com> and the Tux Paint "
                    "Stamps contributors",
                    "2002-2005 Stas Zytkiewicz <childsplay@users.sf.net> (the dog, pig, frog "
                    "and cow, from Childsplay)"],
         license="GPL-2+",
         comment="Animal recordings of the Tux Paint Stamps (Debian package "
                 "tuxpaint-stamps-default: stamps/animals/mammals/dogs/dog.ogg, "
                 "mammals/pig.ogg, amphibians/frog.ogg and mammals/bovines/cow.ogg), under "
                 "the GNU General Public License version 2 or later. Modified by the Pikabo "
                 "data generator: cut to the loudest 0.6 to 1.2 seconds, DC and rumble "
                 "filtered out, ends faded, levelled."),
    dict(files=["data/audio/sheep.ogg"],
         copyright=["2000, 2008 Bruno Coudoin and others", "Franck Doucet"],
         license="GPL-3",
         comment="The sheep of GCompris's farm animals (Debian package gcompris-qt-data: "
                 "src/activities/explore_farm_animals/resource/animals/sheep.ogg in "
                 "/usr/share/gcompris-qt/rcc/explore_farm_animals.rcc), under the GNU "
                 "General Public License version 3. Modified by the Pikabo data generator: "
                 "cut to its loudest 1.2 seconds, DC and rumble filtered out, ends faded, "
                 "levelled."),
    dict(files=["data/help/ComicNeue-*.woff2"],
         copyright=["2014-2016 Craig Rozynski", "2014 Hrant Papazian", "2016 Brandon Schoech"],
         license="OFL-1.1",
         comment="The Comic Neue font (Debian package fonts-comic-neue), unmodified, for "
                 "the help pages."),
]

# The works named on the credits page, in the order shown.
WORKS = [
    ("Noto Color Emoji", "2013-2017 Google Inc.",
     "the animals and objects in the pictures; emoji artwork under the Apache License 2.0 "
     "(the font itself under the SIL Open Font License 1.1). " + NOTICE),
    ("Tux Paint Stamps", "2002-2022 Bill Kendrick and the Tux Paint Stamps contributors; "
     "the dog, pig, frog and cow from Childsplay, 2002-2005 Stas Zytkiewicz",
     "the recordings of the dog, the pig, the frog and the cow of the music game, under the "
     "GNU General Public License version 2 or later; cut, filtered, faded and levelled for "
     "Pikabo."),
    ("GCompris", "2000, 2008 Bruno Coudoin and others; Franck Doucet",
     "the recording of the sheep of the music game, from its farm animals, under the GNU "
     "General Public License version 3; cut, filtered, faded and levelled for Pikabo."),
    ("MuseScore General Lite sound font", "2018-2021 S. Christian Collins; from the Fluid "
     "(R3) GM sound font, 2000-2002, 2008 Frank Wen, and its mono version, 2014-2017 "
     "Michael Cowgill; 2002 Ethan Winer; 2016 Michael Schorsch",
     "the instruments of the music and the jingles, under the MIT License."),
    ("Comic Neue", "2014-2016 Craig Rozynski; 2014 Hrant Papazian; 2016 Brandon Schoech",
     "the lettering of the pictures and of these pages; SIL Open Font License 1.1."),
]


def uncovered():
    """Files under data/ and the generated ones under resources/ that no group names."""
    rels = [os.path.relpath(p, common.ROOT)
            for p in glob.glob(os.path.join(common.DATA, "**", "*"), recursive=True)
            if os.path.isfile(p)]
    return [r for r in rels if not any(fnmatch.fnmatchcase(r, p) for g in GROUPS for p in g["files"])]


def _field(name, lines):
    return name + ": " + ("\n ".join(lines))


def _wrap(text, width=72):
    words = text.split()
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width - 1:
            lines.append(line)
            line = w
        else:
            line = w if not line else line + " " + w
    lines.append(line)
    return lines


def write_copyright():
    """resources/copyright/data-files.dep5: the Files paragraphs of the data."""
    missing = uncovered()
    if missing:
        raise ValueError("no copyright entry for " + ", ".join(missing))
    paragraphs = []
    for g in GROUPS:
        comment = _wrap(g["comment"])
        paragraphs.append("\n".join([
            _field("Files", g["files"]),
            _field("Copyright", g["copyright"]),
            "License: " + g["license"],
            "Comment: " + comment[0] + "".join("\n " + c for c in comment[1:]),
        ]))
    path = os.path.join(common.ROOT, "resources", "copyright", "data-files.dep5")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n\n".join(paragraphs) + "\n")
