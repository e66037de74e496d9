#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes every picture, sound, piece of music and help page of Pikabo into data/ (and the
dialog picture, the icons and the data part of the copyright file into resources/). Run again at any time: fixed seeds give the
same files.

    tools/datagen/generate.py [pictures] [sounds] [music] [pages] [copyright] [mix]

The last step, mix, writes nothing: it measures every sound file and prints how loud each
one plays in every scene.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import credits  # noqa: E402
import mix  # noqa: E402
import music  # noqa: E402
import pages  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402

STEPS = {
    "pictures": lambda: (backgrounds.build(), pictures.build(), pages.build_pictures()),
    "sounds": lambda: (sounds.build_effects(), music.memorygagne(), music.win()),
    "music": music.build,
    "pages": pages.build_help,
    "copyright": credits.write_copyright,
    "mix": mix.report,
}


def main(argv):
    chosen = argv or list(STEPS)
    for name in chosen:
        if name not in STEPS:
            sys.exit("unknown step %r (choose from %s)" % (name, ", ".join(STEPS)))
    for name in chosen:
        print("generating", name, flush=True)
        STEPS[name]()


if __name__ == "__main__":
    main(sys.argv[1:])
