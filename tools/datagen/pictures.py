# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Every picture but the tiled backgrounds and the jigsaw sheet."""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import common
import jigsaw
import provenance
from common import PALETTE, paste, paste_center

# Animals of each game (Noto Color Emoji).
SLIDE_ANIMALS = [("abeille", "\U0001F41D"), ("poule", "\U0001F413"), ("oisi", "\U0001F426"),
                 ("hippo", "\U0001F99B"), ("canard", "\U0001F986")]
SLIDE_CARD_COLORS = [(255, 226, 100), (255, 170, 170), (150, 205, 255), (205, 170, 255),
                     (150, 228, 150)]
MUSIC_ANIMALS = ["\U0001F436", "\U0001F437", "\U0001F438", "\U0001F42E", "\U0001F411"]
MEMORY_FACES = ["\U0001F438", "\U0001F41E", "\U0001F433", "\U0001F98A", "\U0001F43C",
                "\U0001F425", "\U0001F437", "\U0001F419"]
MEMORY_FACE_COLORS = [(200, 245, 190), (255, 205, 205), (195, 225, 255), (255, 220, 180),
                      (230, 230, 235), (255, 245, 180), (255, 215, 235), (235, 210, 255)]
# The block game's 35 animals; the first ones come first in the game's levels, so they
# are the most different from one another.
BLOCK_ANIMALS = [
    "\U0001F436", "\U0001F431", "\U0001F438", "\U0001F437", "\U0001F430", "\U0001F42E",
    "\U0001F981", "\U0001F43C", "\U0001F424", "\U0001F42D", "\U0001F98A", "\U0001F43B",
    "\U0001F428", "\U0001F42F", "\U0001F435", "\U0001F414", "\U0001F427", "\U0001F426",
    "\U0001F986", "\U0001F989", "\U0001F434", "\U0001F984", "\U0001F41D", "\U0001F98B",
    "\U0001F40C", "\U0001F41E", "\U0001F422", "\U0001F40D", "\U0001F419", "\U0001F420",
    "\U0001F433", "\U0001F42C", "\U0001F980", "\U0001F418", "\U0001F992",
]
BLOCK_COLORS = [(255, 120, 120), (255, 175, 80), (255, 220, 80), (130, 210, 100),
                (80, 200, 200), (100, 160, 250), (180, 130, 240), (255, 140, 200)]


def animal_sticker(ch, box, border=4):
    inner = box - 2 * (border + 4)
    return common.sticker(common.emoji_fit(ch, inner, inner), border=border)


# ----------------------------------------------------------------- shared small pictures

def music_note(height, color, double=False):
    """A bright music note (one, or two joined by a beam) on a white sticker edge."""
    w = int(height * (1.0 if double else 0.7))

    def draw(d, s):
        def head(cx, cy):
            r = height * 0.17
            d.ellipse([(cx - r * 1.25) * s, (cy - r) * s, (cx + r * 1.25) * s, (cy + r) * s],
                      fill=color + (255,))
        stem_w = max(2.0, height * 0.08)
        if double:
            xs = (height * 0.27, height * 0.82)
            for x in xs:
                head(x - height * 0.1, height * 0.78)
                d.rectangle([(x + height * 0.08 - stem_w) * s, height * 0.15 * s,
                             (x + height * 0.08) * s, height * 0.78 * s], fill=color + (255,))
            d.polygon([((xs[0] + height * 0.08 - stem_w) * s, height * 0.12 * s),
                       ((xs[1] + height * 0.08) * s, height * 0.04 * s),
                       ((xs[1] + height * 0.08) * s, height * 0.2 * s),
                       ((xs[0] + height * 0.08 - stem_w) * s, height * 0.28 * s)],
                      fill=color + (255,))
        else:
            x = height * 0.38
            head(x - height * 0.1, height * 0.78)
            d.rectangle([(x + height * 0.08 - stem_w) * s, height * 0.08 * s,
                         (x + height * 0.08) * s, height * 0.78 * s], fill=color + (255,))
            d.polygon([((x + height * 0.08) * s, height * 0.08 * s),
                       ((x + height * 0.42) * s, height * 0.32 * s),
                       ((x + height * 0.36) * s, height * 0.42 * s),
                       ((x + height * 0.08) * s, height * 0.26 * s)], fill=color + (255,))
    note = common.supersampled((w, height), draw, scale=6)
    return common.sticker(note, border=3)



def pointer():
    """The shared pointer: a big friendly arrow whose tip is pixel (15, 15)."""
    def draw(d, s):
        k = 1.35
        pts = [(0, 0), (0, 34), (8, 27), (14, 41), (21, 38), (15, 25), (26, 25)]
        pts = [((15 + x * k) * s, (15 + y * k) * s) for x, y in pts]
        shadow = [(x + 2 * s, y + 3 * s) for x, y in pts]
        d.polygon(shadow, fill=(0, 0, 40, 90))
        d.polygon(pts, fill=PALETTE["yellow"] + (255,))
        d.line(pts + [pts[0]], fill=PALETTE["navy"] + (255,), width=int(3 * s), joint="curve")
    return common.supersampled((56, 80), draw, scale=8)


def mystery():
    """The face-down mark, which is also what the memory game's win animation spins, grows
    five times over and fades: a glowing golden star with a white sticker edge, bright on
    every card colour and on the purple sky, a reward in itself.

    The star sits low in its picture: the music game draws the picture 10 pixels below the
    top of a wide piece, whose top socket it must not cover.
    """
    w, h = 56, 64
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    star = common.sticker(common.emoji_fit("\U0001F31F", 42, 42), border=3)
    return paste_center(img, star, 30, 37)


# ----------------------------------------------------------------------- main menu

def menu_card(size, color, content, radius=22):
    """A rounded coloured card with a white rim and soft shadow, content centred on it."""
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    sh = common.rounded_rect((w - 10, h - 10), radius, (20, 10, 60, 120))
    img = paste(img, sh.filter(ImageFilter.GaussianBlur(3)), 6, 7)
    rim = common.rounded_rect((w - 10, h - 10), radius, (255, 255, 255, 255))
    img = paste(img, rim, 4, 3)
    light = tuple(min(255, int(c * 1.15 + 30)) for c in color)
    face = common.vertical_gradient((w - 20, h - 20), light + (255,), color + (255,))
    face = common.mask_image(face, common.rounded_rect((w - 20, h - 20), radius - 5,
                                                       (255, 255, 255, 255)).getchannel("A"))
    img = paste(img, face, 9, 8)
    if content is not None:
        img = paste_center(img, content, w / 2 - 1, h / 2 - 1)
    return img


def menu_slide_icon(w, h):
    duck = common.emoji_fit("\U0001F986", 80, 80)
    card = Image.new("RGBA", (96, 90), (255, 255, 255, 0))
    card = paste_center(card, duck, 48, 45)
    # Cut it into three bands, the middle one slid aside.
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    bands = [(0, 30, 0), (30, 60, 16), (60, 90, -8)]
    for y0, y1, dx in bands:
        band = card.crop((0, y0, 96, y1))
        out = paste(out, band, (w - 96) / 2 + dx, (h - 90) / 2 + y0)
    d = ImageDraw.Draw(out)
    for y in (int((h - 90) / 2 + 30), int((h - 90) / 2 + 60)):
        d.line([(8, y), (w - 8, y)], fill=(255, 255, 255, 230), width=2)
    return out


def menu_music_icon(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img = paste_center(img, common.emoji_fit("\U0001F42E", 68, 68), w / 2 - 12, h / 2 + 10)
    img = paste_center(img, music_note(40, PALETTE["purple"]), w / 2 + 32, h / 2 - 28)
    img = paste_center(img, music_note(32, PALETTE["blue"], double=True), w / 2 - 34, h / 2 - 36)
    return img


def menu_memory_icon(w, h, sheet, mark):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # Two jigsaw pieces, one face down and one showing an animal, and a matching pair.
    p2 = sheet.crop(jigsaw.SHAPES[2]["rect"])
    p1 = sheet.crop(jigsaw.SHAPES[1]["rect"])
    p2 = common.fit(p2, 92, 68)
    p1 = common.fit(p1, 66, 92)
    img = paste(img, p2, 8, 36)
    img = paste(img, p1, 92, 10)
    img = paste_center(img, common.fit(mark, 30, 34), 8 + p2.size[0] / 2, 36 + p2.size[1] / 2)
    img = paste_center(img, common.emoji_fit("\U0001F43C", 44, 44), 92 + p1.size[0] / 2,
                       10 + p1.size[1] / 2)
    face = memory_face(4)
    img = paste(img, common.fit(face, 54, 54), w - 58, h - 60)
    return img


def menu_blocks_icon(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    picks = [(0, -14), (2, 10), (0, -6)]
    for i, (a, ang) in enumerate(picks):
        blk = block_tile(a, size=(54, 54)).rotate(ang, resample=Image.BICUBIC, expand=True)
        img = paste_center(img, blk, 36 + i * 56, h / 2 + (6 if i == 1 else -2))
    return img


def menu_quit_icon(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    door = common.emoji_fit("\U0001F6AA", 34, 34)
    img = paste_center(img, door, 22, h / 2)
    t = common.outlined_text("Bye", 22, PALETTE["white"], outline=(150, 30, 40), stroke=3,
                             shadow=False)
    img = paste_center(img, t, w / 2 + 15, h / 2)
    return img


def menu_taquin_icon(w, h, taq):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    small = common.resize(taq, (96, 96))
    tile = 32
    ox, oy = (w - 100) / 2, (h - 100) / 2
    for r in range(3):
        for c in range(3):
            if r == 2 and c == 2:
                continue
            t = small.crop((c * tile, r * tile, (c + 1) * tile, (r + 1) * tile))
            img = paste(img, t, ox + c * (tile + 2), oy + r * (tile + 2))
    return img


def menu_tictactoe_icon(w, h, marks):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cell = 38
    ox, oy = (w - 3 * cell) / 2, (h - 3 * cell) / 2
    for i in (1, 2):
        d.rounded_rectangle([ox + i * cell - 2, oy, ox + i * cell + 2, oy + 3 * cell], 2,
                            fill=(255, 255, 255, 255))
        d.rounded_rectangle([ox, oy + i * cell - 2, ox + 3 * cell, oy + i * cell + 2], 2,
                            fill=(255, 255, 255, 255))
    dog = common.fit(marks[0], 40, 40)
    pig = common.fit(marks[1], 40, 40)
    for (c, r, m) in ((0, 0, dog), (1, 1, dog), (2, 0, pig), (0, 2, pig), (2, 2, dog)):
        img = paste_center(img, m, ox + c * cell + cell / 2, oy + r * cell + cell / 2)
    return img


def title_logo(width):
    colors = [PALETTE["red"], PALETTE["orange"], PALETTE["yellow"], PALETTE["green"],
              PALETTE["blue"], PALETTE["purple"]]
    t = common.rainbow_text("Pikabo", 72, colors, stroke=6, bounce=7.0)
    return common.fit(t, width, 200)


def maingames(sheet, mark, taq, marks):
    img = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    items = [
        ((300, 19, 450, 140), PALETTE["blue"], menu_slide_icon),
        ((455, 6, 602, 153), PALETTE["orange"], menu_music_icon),
        ((205, 142, 420, 300), PALETTE["pink"], None),
        ((430, 155, 630, 275), PALETTE["green"], menu_blocks_icon),
        ((551, 420, 635, 475), PALETTE["red"], menu_quit_icon),
        ((290, 300, 450, 440), PALETTE["purple"], None),
        ((455, 280, 602, 430), PALETTE["teal"], None),
    ]
    for i, (rect, color, fn) in enumerate(items):
        x1, y1, x2, y2 = rect
        w, h = x2 - x1, y2 - y1
        if i == 2:
            content = menu_memory_icon(w - 24, h - 24, sheet, mark)
        elif i == 5:
            content = menu_taquin_icon(w - 20, h - 20, taq)
        elif i == 6:
            content = menu_tictactoe_icon(w - 20, h - 20, marks)
        else:
            content = fn(w - 20, h - 20)
        radius = 14 if i == 4 else 22
        card = menu_card((w - 4, h - 4), color, content, radius=radius)
        img = paste(img, card, x1 + 2, y1 + 2)
    # Decorations: the title at the top left, a group of friends at the bottom left.
    logo = title_logo(194)
    img = paste_center(img, logo, 100, 72)
    peek = animal_sticker("\U0001F648", 96)
    img = paste_center(img, peek, 100, 180)
    friends = [("\U0001F431", 64, 34, 440), ("\U0001F436", 72, 92, 432),
               ("\U0001F430", 62, 152, 440), ("\U0001F43B", 56, 206, 446)]
    for ch, size, cx, cy in friends:
        img = paste_center(img, animal_sticker(ch, size + 12, border=3), cx, cy)
    return img


# ----------------------------------------------------------------------- slide game

def slide_animal(index):
    ch = SLIDE_ANIMALS[index][1]
    w = h = 200
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    color = SLIDE_CARD_COLORS[index]
    card = common.rounded_rect((w - 4, h - 4), 24, (255, 255, 255, 255))
    inner = common.vertical_gradient((w - 14, h - 14), tuple(min(255, c + 25) for c in color)
                                     + (255,), color + (255,))
    inner = common.mask_image(inner, common.rounded_rect((w - 14, h - 14), 20,
                                                         (255, 255, 255, 255)).getchannel("A"))
    card = paste(card, inner, 5, 5)
    img = paste(img, card, 2, 2)
    # The emoji at its native size, on a white sticker edge that makes it stand out from
    # the card: enlarged, its bitmap would blur.
    animal = common.sticker(common.emoji(ch), border=5)
    img = paste_center(img, animal, w / 2, h / 2)
    return img


def slide_selector():
    """A fat arrow pointing right, 64 wide: two of them frame the middle position."""
    def draw(d, s):
        pts = [(4, 14), (34, 14), (34, 4), (60, 24), (34, 44), (34, 34), (4, 34)]
        pts = [(x * s, y * s) for x, y in pts]
        d.polygon([(x + 2 * s, y + 2 * s) for x, y in pts], fill=(40, 0, 40, 90))
        d.polygon(pts, fill=PALETTE["red"] + (255,))
        d.line(pts + [pts[0]], fill=(255, 255, 255, 255), width=3 * s, joint="curve")
    return common.supersampled((64, 48), draw, scale=6)


def down_arrow():
    """A big bouncy arrow pointing down, 110 wide."""
    def draw(d, s):
        pts = [(34, 4), (76, 4), (76, 34), (104, 34), (55, 72), (6, 34), (34, 34)]
        pts = [(x * s, y * s) for x, y in pts]
        d.polygon([(x + 2 * s, y + 3 * s) for x, y in pts], fill=(40, 0, 40, 90))
        d.polygon(pts, fill=PALETTE["yellow"] + (255,))
        d.line(pts + [pts[0]], fill=PALETTE["orange"] + (255,), width=4 * s, joint="curve")
    img = common.supersampled((110, 78), draw, scale=6)
    return img


def slide_button(kind):
    """One 45 x 50 button: a round badge with an arrow (up, down, left, right)."""
    w, h = 45, 50

    def draw(d, s):
        d.ellipse([2 * s, 5 * s, 43 * s, 46 * s], fill=(30, 20, 80, 80))
        d.ellipse([1 * s, 3 * s, 42 * s, 44 * s], fill=(255, 255, 255, 255))
        d.ellipse([4 * s, 6 * s, 39 * s, 41 * s], fill=PALETTE["blue"] + (255,))
        cx, cy = 21.5, 23.5
        tri = {"up": [(0, -11), (11, 6), (-11, 6)], "down": [(0, 11), (11, -6), (-11, -6)],
               "left": [(-11, 0), (6, -11), (6, 11)], "right": [(11, 0), (-6, -11), (-6, 11)]}
        pts = [((cx + x) * s, (cy + y) * s) for x, y in tri[kind]]
        d.polygon(pts, fill=(255, 255, 255, 255))
        d.line(pts + [pts[0]], fill=(255, 255, 255, 255), width=3 * s, joint="curve")
    return common.supersampled((w, h), draw, scale=6)


def target_frame(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    frame = common.rounded_rect((w - 8, h - 8), 26, (255, 255, 255, 255))
    inner = common.rounded_rect((w - 24, h - 24), 20, (255, 255, 255, 255)).getchannel("A")
    hole = Image.new("L", frame.size, 0)
    hole.paste(inner, (8, 8))
    a = np.asarray(frame.getchannel("A"), np.float32) * (1 - np.asarray(hole, np.float32) / 255)
    ring = Image.new("RGBA", frame.size, PALETTE["yellow"] + (255,))
    ring.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
    glass = Image.new("RGBA", frame.size, (255, 255, 255, 0))
    glass.putalpha(hole.point(lambda v: v * 70 // 255))
    img = paste(img, glass, 4, 4)
    sh = ring.filter(ImageFilter.GaussianBlur(2))
    shadow = Image.new("RGBA", sh.size, (30, 20, 60, 0))
    shadow.putalpha(sh.getchannel("A").point(lambda v: v // 2))
    img = paste(img, shadow, 6, 7)
    img = paste(img, ring, 4, 4)
    star = common.emoji_fit("\u2B50", 34, 34)
    img = paste_center(img, star, w - 24, 22)
    return img


def slicemenu():
    img = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    # Decoration (0, 0)-(200, 240): the game's mascot under a shining star. The taquin and
    # the tic-tac-toe show the same corner over their night sky, where a sun would be out
    # of place; a star belongs to both.
    star = common.emoji_fit("\U0001F31F", 86, 86)
    img = paste_center(img, star, 58, 58)
    for cx, cy in ((108, 20), (22, 108)):
        img = paste_center(img, common.emoji_fit("\u2728", 30, 30), cx, cy)
    logo = title_logo(170)
    img = paste_center(img, logo, 104, 150)
    bee = animal_sticker("\U0001F41D", 70, border=3)
    img = paste_center(img, bee, 150, 58)
    img = paste(img, target_frame(270, 260), 270, 20)
    for kind, (x, y) in zip(("up", "down", "left", "right"),
                            ((213, 248), (213, 413), (275, 413), (320, 413))):
        img = paste(img, slide_button(kind), x, y)
    return img


# ----------------------------------------------------------------------- music game

# The plate of each music-game animal, in the order of MUSIC_ANIMALS.
MUSIC_PLATE_COLORS = [(170, 210, 255), (255, 236, 150), (190, 240, 170), (255, 212, 170),
                      (225, 200, 255)]


def animal_plate(ch, color, size=128):
    """An animal on a plate of its own colour with a white rim, the memory cards' style: the
    tic-tac-toe draws its two marks with it, so a taken cell is a solid, bright tile that
    hides the turning stars, the player's and the computer's told apart by colour too."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    plate = size - 10
    sh = common.rounded_rect((plate, plate), 24, (20, 10, 50, 130))
    img = paste(img, sh.filter(ImageFilter.GaussianBlur(2.0)), 6, 7)
    card = common.rounded_rect((plate, plate), 24, (255, 255, 255, 255))
    inner = common.vertical_gradient((plate - 10, plate - 10), (255, 255, 255, 255),
                                     color + (255,))
    inner = common.mask_image(inner, common.rounded_rect((plate - 10, plate - 10), 19,
                                                         (255, 255, 255, 255)).getchannel("A"))
    card = paste(card, inner, 5, 5)
    card = paste_center(card, common.emoji_fit(ch, plate - 26, plate - 26), plate / 2,
                        plate / 2)
    return paste(img, card, 4, 3)


def music_animals():
    img = Image.new("RGBA", (640, 128), (0, 0, 0, 0))
    for i, ch in enumerate(MUSIC_ANIMALS):
        img = paste(img, animal_plate(ch, MUSIC_PLATE_COLORS[i]), 128 * i, 0)
    return img


def music_logo():
    img = Image.new("RGBA", (240, 150), (0, 0, 0, 0))
    t = common.rainbow_text("La la la", 50, [PALETTE["red"], PALETTE["blue"], PALETTE["green"],
                                             PALETTE["purple"]], stroke=4)
    t = common.fit(t, 200, 70)
    img = paste_center(img, music_note(54, PALETTE["purple"]), 40, 40)
    img = paste_center(img, music_note(44, PALETTE["blue"], double=True), 190, 36)
    img = paste_center(img, t, 118, 100)
    return img


# ----------------------------------------------------------------------- memory game

def memory_face(v):
    size = 80
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    sh = common.rounded_rect((74, 74), 14, (30, 20, 60, 110)).filter(ImageFilter.GaussianBlur(1.5))
    img = paste(img, sh, 4, 5)
    card = common.rounded_rect((74, 74), 14, (255, 255, 255, 255))
    color = MEMORY_FACE_COLORS[v]
    inner = common.vertical_gradient((66, 66), (255, 255, 255, 255), color + (255,))
    inner = common.mask_image(inner, common.rounded_rect((66, 66), 11,
                                                         (255, 255, 255, 255)).getchannel("A"))
    card = paste(card, inner, 4, 4)
    card = paste_center(card, common.emoji_fit(MEMORY_FACES[v], 58, 58), 37, 37)
    img = paste(img, card, 2, 1)
    return img


def cartes():
    img = Image.new("RGBA", (240, 240), (0, 0, 0, 0))
    for v in range(8):
        img = paste(img, memory_face(v), 80 * (v % 3), 80 * (v // 3))
    return img


def memory_logo():
    img = Image.new("RGBA", (202, 200), (0, 0, 0, 0))
    t = common.rainbow_text("Pairs", 56, [PALETTE["yellow"], PALETTE["pink"], PALETTE["green"],
                                          PALETTE["orange"], PALETTE["blue"]], stroke=4)
    t = common.fit(t, 170, 70)
    img = paste_center(img, t, 112, 60)
    a = common.fit(memory_face(0), 60, 60).rotate(-12, resample=Image.BICUBIC, expand=True)
    b = common.fit(memory_face(0), 60, 60).rotate(10, resample=Image.BICUBIC, expand=True)
    img = paste_center(img, a, 80, 140)
    img = paste_center(img, b, 146, 140)
    return img


# ----------------------------------------------------------------------- block game

def block_tile(a, size=(82, 83)):
    w, h = size
    color = BLOCK_COLORS[a % len(BLOCK_COLORS)]
    light = tuple(min(255, int(c * 0.6 + 110)) for c in color)
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = common.rounded_rect((w - 2, h - 2), 14, tuple(int(c * 0.7) for c in color) + (255,))
    img = paste(img, outer, 1, 1)
    face = common.vertical_gradient((w - 8, h - 10), light + (255,), color + (255,))
    face = common.mask_image(face, common.rounded_rect((w - 8, h - 10), 11,
                                                       (255, 255, 255, 255)).getchannel("A"))
    img = paste(img, face, 4, 3)
    hl = common.rounded_rect((w - 22, 10), 5, (255, 255, 255, 90))
    img = paste(img, hl, 11, 6)
    animal = common.emoji_fit(BLOCK_ANIMALS[a], int(w * 0.74), int(h * 0.74))
    img = paste_center(img, animal, w / 2, h / 2 - 1)
    return img


def block_animals():
    img = Image.new("RGBA", (600, 420), (0, 0, 0, 0))
    for a in range(35):
        img = paste(img, block_tile(a), 9 + 84 * (a % 7), 2 + 83 * (a // 7))
    return img


def block_select():
    """A golden halo around a selected 82 x 83 block. The picture is drawn with its corner
    4 pixels left of the block and level with its top, so it reaches 4 pixels past the
    block on the left, the right and below, and can reach nowhere above it: a bright rim
    hugs the block's rounded outline on those three sides and glows in its two top corners,
    where the tile's rounding leaves room, so the block reads as lit all round; under the
    tile the glow fills in, so a rocking block turns over light, never over a hole."""
    w, h = 90, 87
    tile = (5, 1, 85, 82)  # the tile's rounded body, as the block picture draws it
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))

    def body(grow, radius):
        def draw(d, s):
            d.rounded_rectangle([(tile[0] - grow) * s, (tile[1] - grow) * s,
                                 (tile[2] + grow) * s - 1, (tile[3] + grow) * s - 1],
                                radius * s, fill=(255, 255, 255, 255))
        return common.supersampled((w, h), draw).getchannel("A")

    glow = Image.new("RGBA", (w, h), (255, 184, 0, 0))
    glow.putalpha(body(3.5, 17).filter(ImageFilter.GaussianBlur(1.0)).point(
        lambda v: min(255, int(v * 1.5))))
    rim = Image.new("RGBA", (w, h), (255, 252, 210, 0))
    rim.putalpha(ImageChops.subtract(body(2.0, 16), body(-0.5, 13)))
    img = Image.alpha_composite(img, glow)
    return Image.alpha_composite(img, rim)


# ----------------------------------------------------------------------- taquin, tic-tac-toe

def taquin_picture():
    """A farm at night with a clear thing in each of the nine tiles, and a thin light border
    round every tile, so a moved tile and the hole show against the starry background."""
    s = 300
    img = common.vertical_gradient((s, s), (40, 50, 130, 255), (110, 110, 190, 255))

    def hill(d, k):
        d.ellipse([-120 * k, 165 * k, 260 * k, 420 * k], fill=(70, 150, 95, 255))
        d.ellipse([120 * k, 185 * k, 460 * k, 430 * k], fill=(55, 130, 85, 255))
        d.rectangle([0, 240 * k, s * k, s * k], fill=(60, 140, 90, 255))
        for x, y, r in ((120, 30, 3), (210, 95, 2.5), (30, 115, 2), (280, 20, 2), (95, 90, 2)):
            d.ellipse([(x - r) * k, (y - r) * k, (x + r) * k, (y + r) * k],
                      fill=(255, 245, 190, 255))
    img = Image.alpha_composite(img, common.supersampled((s, s), hill))
    things = [("\U0001F319", 70, 50, 50), ("\u2601\ufe0f", 70, 150, 48),
              ("\u2B50", 64, 250, 52), ("\U0001F333", 84, 50, 150),
              ("\U0001F981", 90, 150, 150), ("\U0001F3E0", 80, 250, 145),
              ("\U0001F337", 62, 50, 255), ("\U0001F344", 62, 150, 255),
              ("\U0001F98B", 62, 250, 250)]
    for ch, size, cx, cy in things:
        img = paste_center(img, common.emoji_fit(ch, size, size), cx, cy)
    edges = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(edges)
    tile = s // 3
    for r in range(3):
        for c in range(3):
            d.rectangle([c * tile, r * tile, c * tile + tile - 1, r * tile + tile - 1],
                        outline=(255, 255, 240, 170), width=2)
    return Image.alpha_composite(img, edges)


def taquin_win(picture):
    img = picture.copy()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([1, 1, 298, 298], 10, outline=PALETTE["yellow"] + (255,), width=6)
    d.rounded_rectangle([0, 0, 299, 299], 10, outline=(255, 255, 255, 255), width=2)
    return img


def corner():
    """Tic-tac-toe's bottom-left corner: a moonlit grassy mound with flowers for the dog,
    under the night sky of the scene's background."""
    w, h = 250, 170

    def draw(d, s):
        d.ellipse([-60 * s, 100 * s, 270 * s, 330 * s], fill=(50, 120, 85, 255))
        d.ellipse([-40 * s, 112 * s, 240 * s, 330 * s], fill=(70, 150, 100, 255))
    img = common.supersampled((w, h), draw)
    for ch, size, cx, cy in (("\U0001F33C", 30, 20, 138), ("\U0001F337", 32, 200, 140),
                             ("\U0001F33B", 34, 226, 120), ("\U0001F3E0", 54, 200, 92)):
        img = paste_center(img, common.emoji_fit(ch, size, size), cx, cy)
    return img


def cornerdog():
    img = Image.new("RGBA", (128, 120), (0, 0, 0, 0))
    dog = common.sticker(common.emoji_fit("\U0001F415", 80, 80), border=3)
    img = paste_center(img, dog, 45, 62)
    return img


# ----------------------------------------------------------------------- build

def build():
    common.save_tga(pointer(), "gfx/arrow.tga")
    # Each picture is saved before the next is drawn: what a picture takes from the emoji is
    # recorded against the next picture saved.
    mark = mystery()
    common.save_tga(mark, "gfx/mistery.tga")
    sheet = jigsaw.build_puzzles()
    common.save_tga(sheet, "gfx/musicgame/puzzles.tga")
    for i, (name, _) in enumerate(SLIDE_ANIMALS):
        common.save_tga(slide_animal(i), "gfx/sliceg/%s.tga" % name)
    common.save_tga(slicemenu(), "gfx/sliceg/slicemenu.tga")
    common.save_tga(slide_selector(), "gfx/sliceg/arrow.tga")
    common.save_tga(down_arrow(), "gfx/musicgame/musicfleche.tga")
    marks_img = music_animals()
    common.save_tga(marks_img, "gfx/musicgame/animals.tga")
    common.save_tga(music_logo(), "gfx/musicgame/musiclogo.tga")
    common.save_tga(cartes(), "gfx/memory/cartes.tga")
    common.save_tga(memory_logo(), "gfx/memory/logo.tga")
    common.save_tga(block_animals(), "gfx/blocgame/animals.tga")
    common.save_tga(block_select(), "gfx/blocgame/select.tga")
    taq = taquin_picture()
    common.save_tga(taq, "gfx/taquin/taq1.tga")
    provenance.inherit(common.data_path("gfx/taquin/taq1.tga"))
    common.save_tga(taquin_win(taq), "gfx/taquin/taq1win.tga")
    common.save_tga(corner(), "gfx/taquin/corner.tga")
    common.save_tga(cornerdog(), "gfx/taquin/cornerdog.tga")
    marks = [marks_img.crop((0, 0, 128, 128)), marks_img.crop((128, 0, 256, 128))]
    for drawn_in in ("gfx/musicgame/puzzles.tga", "gfx/mistery.tga", "gfx/taquin/taq1.tga",
                     "gfx/musicgame/animals.tga"):
        provenance.inherit(common.data_path(drawn_in))
    common.save_tga(maingames(sheet, mark, taq, marks), "gfx/maingames.tga")
