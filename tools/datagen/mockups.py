# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Pictures of the game screens put together from the data files, drawn where the games
draw them: for the help pages and for checking the art by eye."""

import math
import os

import numpy as np

from PIL import Image, ImageDraw

import common
import jigsaw
import provenance
from common import paste

W, H = 640, 480

MEMORY_BOARD = [  # shape, piece x, piece y, cell origin x, cell origin y
    (2, 20, 40, 20, 40), (1, 137, 21, 137, 40), (0, 214, 40, 214, 40), (3, 333, 21, 331, 40),
    (1, 37, 119, 37, 138), (0, 114, 138, 114, 138), (3, 233, 119, 231, 138),
    (2, 313, 138, 311, 138), (0, 16, 236, 20, 236), (1, 135, 217, 137, 236),
    (2, 216, 236, 214, 236), (3, 333, 217, 331, 236), (3, 37, 315, 37, 334),
    (2, 117, 334, 117, 334), (1, 234, 315, 234, 334), (0, 311, 334, 311, 334),
]
SHAPE_DY = {0: 0, 1: -19, 2: 0, 3: -19}
SHAPE_ADVANCE = {0: 118, 1: 81, 2: 117, 3: 76}


def gfx(rel):
    path = os.path.join(common.DATA, "gfx", rel)
    provenance.inherit(path)
    return common.load_tga(path)


def tiled(tile_rel, angle=0.0, ox=-256, oy=-256):
    """The tiled background as BlitTiled draws it: 2 x 2 copies over a 1024 square."""
    tile = common.resize(gfx(tile_rel), (512, 512))
    big = Image.new("RGBA", (1024, 1024))
    for i in range(2):
        for j in range(2):
            big.paste(tile, (512 * i, 512 * j))
    big = big.rotate(180 + angle, resample=Image.BICUBIC)
    screen = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    screen.paste(big, (ox, oy))
    return screen


def rotated_paste(dst, src, x, y, angle=0.0, zoom=1.0, alpha=1.0):
    """BlitAlphaRectFx: turned and zoomed about the centre of the destination rectangle."""
    w, h = src.size
    img = src
    if zoom != 1.0:
        img = common.resize(img, (max(1, int(w * zoom)), max(1, int(h * zoom))))
    if angle:
        img = img.rotate(angle, resample=Image.BICUBIC, expand=True)
    if alpha < 1.0:
        a = img.getchannel("A").point(lambda v: int(v * alpha))
        img = img.copy()
        img.putalpha(a)
    return common.paste_center(dst, img, x + w / 2, y + h / 2)


def memory_board(faces_up=(1, 6, 9), gone=(4,)):
    screen = tiled("memory/back.tga", 20)
    sheet = gfx("musicgame/puzzles.tga")
    faces = gfx("memory/cartes.tga")
    mark = gfx("mistery.tga")
    values = [0, 3, 5, 1, 2, 7, 4, 6, 3, 0, 6, 2, 1, 5, 7, 4]
    for p, (s, px, py, cx, cy) in enumerate(MEMORY_BOARD):
        if p in gone:
            continue
        screen = paste(screen, sheet.crop(jigsaw.SHAPES[s]["rect"]), px, py)
    screen = paste(screen, gfx("memory/logo.tga"), 438, 0)
    mw, mh = mark.size
    for p, (s, px, py, cx, cy) in enumerate(MEMORY_BOARD):
        if p in gone:
            continue
        x1, y1, x2, y2 = jigsaw.SHAPES[s]["rect"]
        w, h, dy = x2 - x1, y2 - y1, SHAPE_DY[s]
        if p in faces_up:
            v = values[p]
            fx = cx + (w - 80) // 2
            fy = cy + (h - 80) // 2 + dy
            cell = faces.crop((80 * (v % 3), 80 * (v // 3), 80 * (v % 3) + 80, 80 * (v // 3) + 80))
            screen = paste(screen, cell, fx, fy)
        else:
            mx0 = int(cx + (w - mw) / 2)
            my0 = int(cy + (h - mh) / 2)
            screen = paste(screen, mark, mx0 + 2, my0 + dy)
    return screen


def block_game(scroll=-40):
    screen = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    bg = common.resize(gfx("blocgame/bcks.tga"), (512, 512))
    for i in range(2):
        for j in range(-1, 2):
            screen.paste(bg, (512 * i, 512 * j + scroll // 2))
    sheet = gfx("musicgame/puzzles.tga")
    shape_a = sheet.crop((1, 0, 99, 136))
    shape_b = sheet.crop((157, 120, 256, 256))
    for i in range(6):
        y = scroll + 136 * i
        piece = shape_a if i % 2 else shape_b
        screen = paste(screen, piece, -60, y)
        screen = paste(screen, piece, 600, y)
    animals = gfx("blocgame/animals.tga")
    sel = gfx("blocgame/select.tga")
    rows = [(30, [0, 35, 2, 0, 35, 5, 1]), (128, [3, 1, 35, 4, 6, 35, 2]),
            (226, [35, 7, 0, 35, 3, 8, 35]), (324, [9, 35, 10, 11, 35, 12, 13])]
    for ry, cells in rows:
        for k, a in enumerate(cells):
            if a >= 35:
                continue
            bx = 14 + 89 * k
            if (ry, k) in ((30, 0), (30, 3)):
                screen = paste(screen, sel, bx - 4, ry)
            src = animals.crop((9 + 84 * (a % 7), 2 + 83 * (a // 7), 91 + 84 * (a % 7),
                                85 + 83 * (a // 7)))
            screen = rotated_paste(screen, src, bx, ry, angle=12 * math.sin(k * 1.7 + ry))
    return screen


def side_columns():
    """The block game's two columns of pieces alone, over a plain background, with a whole
    column in the middle to show the full pieces."""
    screen = Image.new("RGBA", (W, H), (60, 60, 60, 255))
    sheet = gfx("musicgame/puzzles.tga")
    shape_a = sheet.crop((1, 0, 99, 136))
    shape_b = sheet.crop((157, 120, 256, 256))
    for i in range(6):
        piece = shape_a if i % 2 else shape_b
        for x in (-60, 270, 600):
            screen = paste(screen, piece, x, 136 * i)
    return screen


def jigsaw_fit():
    """The memory board, and below it a music strip, as coverage: red where the background
    would show inside the board or the strip, blue where two pieces overlap, grey for one."""
    sheet = gfx("musicgame/puzzles.tga")
    alpha = np.asarray(sheet.getchannel("A"), np.float32) / 255.0
    height = 640
    strip_y = 500
    cover = np.zeros((height, W), np.float32)
    count = np.zeros((height, W), np.int32)

    def add(shape, x, y):
        x1, y1, x2, y2 = jigsaw.SHAPES[shape]["rect"]
        a = alpha[y1:y2, x1:x2][:, :max(0, W - x)]
        h, w = a.shape
        region = (slice(y, y + h), slice(x, x + w))
        cover[region] = 1 - (1 - cover[region]) * (1 - a)
        count[region] += a > 0.5

    for s, px, py, _, _ in MEMORY_BOARD:
        add(s, px, py)
    x = 0
    for p in range(6):
        add(p % 4, x, strip_y + SHAPE_DY[p % 4])
        x += SHAPE_ADVANCE[p % 4]
    rgb = np.zeros((height, W, 3), np.uint8)
    rgb[...] = (cover * 160)[:, :, None].astype(np.uint8)
    inside = np.zeros((height, W), bool)
    inside[59:413, 57:411] = True                      # the board away from its outer sockets
    inside[strip_y + 19:strip_y + 79, 30:x - 30] = True  # the strip's bodies
    rgb[inside & (cover < 0.9)] = (255, 40, 40)
    rgb[count > 1] = (60, 120, 255)
    return Image.fromarray(rgb, "RGB")


def main_menu():
    screen = tiled("backstars.tga", 30)
    return paste(screen, gfx("maingames.tga"), 0, 0)


def slide_game(level=3):
    screen = tiled("sliceg/backslice.tga", 10, -300, -300)
    panel = gfx("sliceg/slicemenu.tga")
    screen = paste(screen, panel.crop((0, 0, 200, 240)), 0, 0)
    screen = paste(screen, panel.crop((270, 20, 540, 280)), 270, 20)
    names = ["abeille", "poule", "oisi", "hippo", "canard"]
    animals = [gfx("sliceg/%s.tga" % n) for n in names]
    aw, ah = animals[0].size
    pitch_ = aw + 50
    x0 = 320 - aw // 2 - 2 * pitch_
    board = Image.new("RGBA", (1280, 960), (0, 0, 0, 0))
    cells = [[0, 1, 2, 3, 4], [2, 0, 4, 1, 3], [4, 3, 1, 2, 0]]
    bh = ah / level
    d = ImageDraw.Draw(board)
    off = 320  # board x -320 maps to 0 here
    for i in range(level + 1):
        y = int(340 + i * bh)
        d.rectangle([-340 + off, y, 970 + off, y + 2], fill=(255, 255, 255, 255))
    for p in range(5):
        for b in range(level):
            a = cells[b][p]
            band = animals[a].crop((0, int(b * bh), aw, int((b + 1) * bh)))
            board = paste(board, band, x0 + p * pitch_ + off, 340 + b * int(bh))
    sel = gfx("sliceg/arrow.tga")
    ya = int(340 + 1 * bh + bh * 0.5) - sel.size[1] // 2
    board = paste(board, sel, 180 + off, ya)
    board = paste(board, sel.transpose(Image.FLIP_LEFT_RIGHT), 396 + off, ya)
    half = common.resize(board, (640, 480))
    screen = paste(screen, half, 160 - off // 2, 120)
    for x, y in ((213, 248), (213, 413), (275, 413), (320, 413)):
        screen = paste(screen, panel.crop((x, y, x + 45, y + 50)), x, y)
    arrow = gfx("musicgame/musicfleche.tga").transpose(Image.FLIP_LEFT_RIGHT)
    screen = paste(screen, arrow, 280, 185)
    screen = rotated_paste(screen, animals[2], 295, 40, angle=8, zoom=0.6)
    return screen


def music_game():
    screen = tiled("musicgame/bkzik.tga", 40)
    screen = paste(screen, gfx("musicgame/musiclogo.tga"), 0, 0)
    sheet = gfx("musicgame/puzzles.tga")
    mark = gfx("mistery.tga")
    animals = gfx("musicgame/animals.tga")
    c = 2
    seq = [1, 3]
    L = {c: 320 - (jigsaw.SHAPES[c % 4]["rect"][2] - jigsaw.SHAPES[c % 4]["rect"][0]) // 2}
    for p in range(c, 12):
        L[p + 1] = L[p] + SHAPE_ADVANCE[p % 4]
    for p in range(c - 1, -1, -1):
        L[p] = L[p + 1] - SHAPE_ADVANCE[p % 4]
    for p in range(0, 9):
        s = p % 4
        x1, y1, x2, y2 = jigsaw.SHAPES[s]["rect"]
        w = x2 - x1
        if L[p] > 640:
            break
        screen = paste(screen, sheet.crop((x1, y1, x2, y2)), L[p], 350 + SHAPE_DY[s])
        if p >= c:
            screen = paste(screen, mark, L[p] + 3 + w // 2 - mark.size[0] // 2, 360)
        else:
            cell = animals.crop((128 * seq[p], 0, 128 * seq[p] + 128, 128))
            screen = rotated_paste(screen, cell, L[p] + w // 2 - 64, 335, zoom=0.7)
    for i in range(5):
        cell = animals.crop((128 * i, 0, 128 * i + 128, 128))
        screen = rotated_paste(screen, cell, int(126 * i), 155, angle=10 * math.sin(i * 1.3),
                               zoom=1.3 if i == 3 else 1.0)
    screen = paste(screen, gfx("musicgame/musicfleche.tga"), 265, 270)
    return screen


def taquin():
    screen = tiled("backstars.tga", 60)
    panel = gfx("sliceg/slicemenu.tga")
    screen = paste(screen, panel.crop((0, 0, 200, 250)), 0, 0)
    pic = gfx("taquin/taq1.tga")
    tw, th = pic.size[0] // 3, pic.size[1] // 3
    layout = [0, 1, 2, 3, 4, 8, 6, 7, 5]
    for s, t in enumerate(layout):
        if t == 8:
            continue
        src = pic.crop((tw * (t % 3), th * (t // 3), tw * (t % 3) + tw, th * (t // 3) + th))
        screen = paste(screen, src, 270 + tw * (s % 3), 90 + th * (s // 3))
    return screen


def tictactoe():
    screen = tiled("backstars.tga", 90)
    panel = gfx("sliceg/slicemenu.tga")
    screen = paste(screen, panel.crop((0, 0, 200, 250)), 0, 0)
    screen = paste(screen, gfx("taquin/corner.tga"), 0, 310)
    dog = gfx("taquin/cornerdog.tga")
    screen = rotated_paste(screen, dog.crop((0, 0, 90, dog.size[1])), 45, 355, angle=10)
    d = ImageDraw.Draw(screen)
    lines = [(260, 90, 261, 390), (360, 78, 361, 405), (460, 85, 461, 399), (560, 90, 561, 390),
             (260, 90, 560, 91), (248, 190, 567, 191), (242, 290, 572, 291), (260, 390, 560, 391)]
    for x1, y1, x2, y2 in lines:
        d.rectangle([x1, y1, x2 - 1, y2 - 1], fill=(255, 255, 255, 255))
    marks = gfx("musicgame/animals.tga")
    for i, owner in enumerate([1, 0, 2, 0, 1, 0, 2, 0, 0]):
        if not owner:
            continue
        c, r = i // 3, i % 3
        src = marks.crop((128 * (owner - 1), 0, 128 * owner, 128))
        screen = rotated_paste(screen, src, 244 + 100 * c, 74 + 100 * r, angle=8, zoom=0.8)
    return screen


SCREENS = {
    "menu": main_menu, "slide": slide_game, "blocks": block_game, "music": music_game,
    "memory": memory_board, "taquin": taquin, "tictactoe": tictactoe,
}
