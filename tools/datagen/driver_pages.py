# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The missing-driver page, data/page1.jpg, and its picture in every language of
po/LINGUAS, data/LANG/page1.jpg: the page's words are drawn into it, translated from the
program's own catalogs. The two buttons stay inside the rectangles the game tests
clicks against."""

import os

from PIL import Image, ImageDraw, ImageFilter

import common
import pictures
import provenance
from common import PALETTE, paste, paste_center
from languages import N_, languages, translator

TITLE = N_("Pikabo needs a video driver")
# Each sentence starts a line of its own; a blank line parts the two paragraphs.
PARAGRAPHS = [
    [N_("No accelerated video driver was found on this computer."),
     N_("The games can still run, but they may be slow and jerky.")],
    [N_("A parent can install the video driver made for this computer's graphics card, "
        "then start Pikabo again."),
     N_("Download opens the driver page and closes Pikabo.")],
]
# TRANSLATORS: the two words of the driver page's green button, which goes on to the games.
CONTINUE = (N_("Continue"), N_("play now"))
# TRANSLATORS: the two words of the driver page's blue button, which opens the driver page.
DOWNLOAD = (N_("Download"), N_("a driver"))

# The text's box: below the title, above the turtle (at y 305).
TEXT_LEFT, TEXT_RIGHT, TEXT_TOP, TEXT_BOTTOM = 40, 580, 102, 302


def _button(size, color, label, sub=None):
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    sh = common.rounded_rect((w - 8, h - 8), 20, (20, 10, 50, 110)).filter(ImageFilter.GaussianBlur(3))
    img = paste(img, sh, 5, 7)
    img = paste(img, common.rounded_rect((w - 8, h - 8), 20, (255, 255, 255, 255)), 3, 3)
    light = tuple(min(255, c + 40) for c in color)
    face = common.vertical_gradient((w - 18, h - 18), light + (255,), color + (255,))
    face = common.mask_image(face, common.rounded_rect((w - 18, h - 18), 15,
                                                       (255, 255, 255, 255)).getchannel("A"))
    img = paste(img, face, 8, 8)
    t = common.outlined_text(label, 26, PALETTE["white"], outline=tuple(c // 2 for c in color),
                             stroke=3, shadow=False)
    t = common.fit(t, w - 26, 40) if t.size[0] > w - 26 else t
    img = paste_center(img, t, w / 2, h / 2 - (12 if sub else 0))
    if sub:
        s = common.outlined_text(sub, 17, PALETTE["white"], outline=tuple(c // 2 for c in color),
                                 stroke=2, shadow=False)
        s = common.fit(s, w - 26, 30) if s.size[0] > w - 26 else s
        img = paste_center(img, s, w / 2, h / 2 + 20)
    return img


def _wrap(text, font, width):
    lines, line = [], ""
    for word in text.split():
        candidate = word if not line else line + " " + word
        if line and font.getlength(candidate) > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    return lines + [line]


def _lines(tr, size):
    font = common.font(size, bold=False)
    lines = []
    for number, paragraph in enumerate(PARAGRAPHS):
        if number:
            lines.append("")
        for sentence in paragraph:
            lines += _wrap(tr(sentence), font, TEXT_RIGHT - TEXT_LEFT)
    return font, lines


def _text(img, tr):
    """The paragraphs at the largest size, 21 points down to 16, whose lines all end above
    the turtle and the buttons."""
    for size in range(21, 15, -1):
        font, lines = _lines(tr, size)
        step = round(size * 30 / 21)
        if TEXT_TOP + step * len(lines) <= TEXT_BOTTOM:
            break
    else:
        raise ValueError("the driver page's text does not fit, even at 16 points")
    d = ImageDraw.Draw(img)
    y = TEXT_TOP
    for line in lines:
        d.text((TEXT_LEFT, y), line, font=font, fill=PALETTE["ink"])
        y += step


def driver_page(language):
    tr = translator(language)
    img = common.vertical_gradient((640, 480), (255, 246, 214, 255), (255, 214, 170, 255))
    title = common.outlined_text(tr(TITLE), 36, PALETTE["navy"], outline=(255, 255, 255),
                                 stroke=4)
    if title.size[0] > 620:
        title = common.fit(title, 620, title.size[1])
    img = paste_center(img, title, 320, 48)
    _text(img, tr)
    img = paste(img, pictures.animal_sticker("\U0001F422", 150), 40, 305)
    img = paste(img, pictures.animal_sticker("\U0001F407", 110), 190, 350)
    # The two buttons, inside (334, 362)-(459, 479) and (504, 362)-(638, 479).
    img = paste(img, _button((124, 112), PALETTE["green"], tr(CONTINUE[0]), tr(CONTINUE[1])),
                335, 364)
    img = paste(img, _button((132, 112), PALETTE["blue"], tr(DOWNLOAD[0]), tr(DOWNLOAD[1])),
                505, 364)
    name = "page1.jpg" if language == "en" else language + "/page1.jpg"
    path = common.data_path(name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, "JPEG", quality=90, optimize=True)
    provenance.made(path)


def build():
    for language in ["en"] + languages():
        driver_page(language)
