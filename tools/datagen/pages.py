# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The missing-driver page, the start-up dialog's picture, the icons and the help pages."""

import os

from PIL import Image, ImageDraw, ImageFilter

import common
import driver_pages
import help_pages
import pictures
import provenance
from common import PALETTE, paste, paste_center


def dialog_picture():
    """150 x 109 picture of the start-up dialog: the game's five music-game animals side by
    side on a green hill under the name, waving hello, with the evening sky of the menu
    behind them, filled edge to edge so that the picture is a whole scene in its frame."""
    img = common.vertical_gradient((150, 109), (60, 52, 160, 255), (150, 110, 220, 255))
    d = ImageDraw.Draw(img)
    for x, y, r in ((8, 8, 1.5), (142, 10, 2), (114, 46, 1.5), (34, 50, 1.5), (70, 4, 1),
                    (4, 40, 1)):
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 240, 150, 255))

    def hill(dd, k):
        dd.ellipse([-40 * k, 58 * k, 190 * k, 190 * k], fill=(120, 200, 90, 255))
        dd.ellipse([-30 * k, 64 * k, 180 * k, 190 * k], fill=(96, 180, 72, 255))
    img = Image.alpha_composite(img, common.supersampled((150, 109), hill))
    img = paste_center(img, pictures.title_logo(104), 58, 27)
    img = paste_center(img, common.emoji_fit("\U0001F44B", 26, 26), 128, 27)
    for i, ch in enumerate(pictures.MUSIC_ANIMALS):
        face = common.sticker(common.emoji_fit(ch, 24, 24), border=2)
        img = paste_center(img, face, 16 + 29.5 * i, 78 + (6 if i % 2 else 0))
    path = os.path.join(common.ROOT, "resources", "dialog.tga")
    common.save_tga(img, path)


def icons():
    """The desktop icons, drawn at the largest size (256) with the panda at its native size,
    and scaled down from there."""
    base = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    card = common.rounded_rect((240, 240), 55, (255, 255, 255, 255))
    face = common.vertical_gradient((224, 224), (255, 214, 90, 255), (255, 150, 60, 255))
    face = common.mask_image(face, common.rounded_rect((224, 224), 48,
                                                       (255, 255, 255, 255)).getchannel("A"))
    card = paste(card, face, 8, 8)
    base = paste(base, card, 8, 8)
    panda = common.sticker(common.emoji_fit("\U0001F43C", 200, 200), border=5)
    base = paste_center(base, panda, 128, 132)
    for size in (256, 128, 64, 48, 32):
        # Each size is drawn from the same panda: taken again for each file's record.
        provenance.use("fonts-noto-color-emoji", common.emoji_name("\U0001F43C"))
        path = os.path.join(common.ROOT, "resources", "icon-%d.png" % size)
        common.resize(base, (size, size)).save(path, optimize=True)
        provenance.made(path)
    provenance.use("fonts-noto-color-emoji", common.emoji_name("\U0001F43C"))
    # The window's own icon is built into the executable, which reads TGA only.
    common.save_tga(common.resize(base, (64, 64)), os.path.join(common.ROOT, "resources", "icon.tga"))


def build_pictures():
    driver_pages.build()
    dialog_picture()
    icons()


def build_help():
    help_pages.build()
