#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Renders the data's pictures to PNG for checking them by eye: the memory board, the block
game's side columns, how the jigsaw pieces fit (gaps in red, overlaps in blue), each game
screen put together from the data, and a contact sheet of every picture over a
checkerboard (so transparency shows).

    tools/preview/preview.py [output folder, default build/preview]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "datagen"))

from PIL import Image, ImageDraw  # noqa: E402

import common  # noqa: E402
import mockups  # noqa: E402


def checker(size, step=8):
    img = Image.new("RGBA", size, (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, size[1], step):
        for x in range(0, size[0], step):
            if (x // step + y // step) % 2:
                d.rectangle([x, y, x + step - 1, y + step - 1], fill=(150, 150, 150, 255))
    return img


def contact_sheet():
    files = []
    for root, _, names in os.walk(os.path.join(common.DATA, "gfx")):
        for n in sorted(names):
            if n.endswith(".tga"):
                files.append(os.path.join(root, n))
    files.sort()
    cell_w, cell_h = 340, 290
    cols = 4
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell_w, rows * cell_h), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    f = common.font(14, bold=False)
    for i, path in enumerate(files):
        img = common.load_tga(path)
        thumb = common.fit(img, cell_w - 20, cell_h - 44) if (
            img.size[0] > cell_w - 20 or img.size[1] > cell_h - 44) else img
        bg = checker(thumb.size)
        x = (i % cols) * cell_w + 10
        y = (i // cols) * cell_h + 10
        sheet.paste(Image.alpha_composite(bg, thumb), (x, y))
        rel = os.path.relpath(path, common.DATA)
        d.text((x, y + cell_h - 40), "%s  %dx%d" % (rel, img.size[0], img.size[1]), font=f,
               fill=(0, 0, 0))
    return sheet


def main(argv):
    out = argv[0] if argv else os.path.join(common.ROOT, "build", "preview")
    os.makedirs(out, exist_ok=True)
    contact_sheet().convert("RGB").save(os.path.join(out, "contact-sheet.png"))
    mockups.side_columns().save(os.path.join(out, "side-columns.png"))
    mockups.jigsaw_fit().save(os.path.join(out, "jigsaw-fit.png"))
    for name, fn in mockups.SCREENS.items():
        fn().save(os.path.join(out, "screen-%s.png" % name))
    print("wrote previews to", out)


if __name__ == "__main__":
    main(sys.argv[1:])
