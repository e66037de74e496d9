# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The four jigsaw shapes of musicgame/puzzles.tga.

The memory board draws sixteen pieces at fixed places and the music game strings them in a
row, so every shape's outline is fixed by its neighbours there:

- shapes 0 and 2 are "wide": a 98-pixel-tall body with a knob on the left and the right and
  a socket at the top and the bottom;
- shapes 1 and 3 are "tall": a 98-pixel body with the 19-pixel bands above and below holding
  a knob each, and a socket on the left and the right.

Every knob is the socket's shape grown by a small margin: the board's rows are placed up to
two pixels apart from one another, and a knob slightly larger than its socket hides that
instead of leaving a crack.
"""

import numpy as np
from PIL import Image, ImageFilter

import common

# Source rectangles in puzzles.tga (x2, y2 exclusive) and each shape's layout.
SHAPES = {
    0: dict(rect=(119, 0, 256, 98), kind="wide", core=(22, 119)),
    1: dict(rect=(157, 120, 256, 256), kind="tall", core=(19, 117)),
    2: dict(rect=(0, 158, 136, 256), kind="wide", core=(18, 117)),
    3: dict(rect=(0, 0, 98, 137), kind="tall", core=(19, 117)),
}

# The vertical knobs of the tall pieces land a pixel or two beside the middle of the wide
# piece they enter; each wide socket sits at the average landing place.
SOCKET_SHIFT = {0: (1.0, -1.0), 2: (0.0, 0.0)}  # (top, bottom), pixels from the body centre

# Colour of each shape: the board becomes a bright patchwork.
COLORS = {
    0: (86, 170, 250),
    1: (255, 160, 60),
    2: (110, 205, 95),
    3: (240, 110, 175),
}

KNOB_DEPTH = 18.0


def knob(u, v, grow=0.0):
    """Inside test of a knob pointing along u (distance out of the seam), v across it."""
    head = ((u - 9.5) / (8.5 + grow)) ** 2 + (v / (10.5 + grow)) ** 2 <= 1.0
    neck = (u >= -1.0) & (u <= 10.0) & (np.abs(v) <= 6.0 + grow)
    return head | neck


def shape_mask(shape, scale=4):
    """Coverage mask (0..255) of one shape at its source rectangle's size."""
    info = SHAPES[shape]
    x1, y1, x2, y2 = info["rect"]
    w, h = x2 - x1, y2 - y1
    ys, xs = np.mgrid[0:h * scale, 0:w * scale].astype(np.float32)
    xs = (xs + 0.5) / scale
    ys = (ys + 0.5) / scale
    if info["kind"] == "wide":
        c0, c1 = info["core"]
        inside = (xs >= c0) & (xs < c1) & (ys >= 0) & (ys < 98)
        mid = (c0 + c1) / 2.0
        top_shift, bottom_shift = SOCKET_SHIFT[shape]
        inside &= ~knob(ys, xs - (mid + top_shift))            # socket in the top edge
        inside &= ~knob(98.0 - ys, xs - (mid + bottom_shift))  # socket in the bottom edge
        inside |= knob(c0 - xs, ys - 49.0, grow=1.6)           # knob out of the left edge
        inside |= knob(xs - c1, ys - 49.0, grow=1.6)           # knob out of the right edge
    else:
        top, bottom = info["core"]
        inside = (ys >= top) & (ys < bottom) & (xs >= 0) & (xs < w)
        mid = w / 2.0
        inside &= ~knob(xs, ys - 68.0)                         # socket in the left edge
        inside &= ~knob(w - xs, ys - 68.0)                     # socket in the right edge
        inside |= knob(top - ys, xs - mid, grow=2.0)           # knob out of the top
        inside |= knob(ys - bottom, xs - mid, grow=2.0)        # knob out of the bottom
    inside &= (xs >= 0) & (xs < w) & (ys >= 0) & (ys < h)
    cov = inside.reshape(h, scale, w, scale).mean(axis=(1, 3))
    return (cov * 255.0 + 0.5).astype(np.uint8)


def _erode(mask_img, n):
    m = mask_img
    for _ in range(n):
        m = m.filter(ImageFilter.MinFilter(3))
    return m


def render_piece(shape, seed):
    """A friendly card back: coloured body, soft bevel, dark cut line and a faint dotted
    pattern, quiet behind the faces and the marks drawn on it."""
    alpha = shape_mask(shape)
    h, w = alpha.shape
    a = alpha.astype(np.float32) / 255.0
    base = np.array(COLORS[shape], np.float32)
    x1, y1 = SHAPES[shape]["rect"][:2]
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    # A gentle diagonal sheen and a polka-dot pattern, placed by board-free coordinates so
    # the four shapes look like one cloth.
    sheen = 1.0 + 0.05 * np.cos((xs + ys) / 40.0)
    dots = np.zeros((h, w), np.float32)
    rng = common.rng(seed)
    step = 22
    for gy in range(-step, h + step, step):
        for gx in range(-step, w + step, step):
            ox = gx + (step / 2 if (gy // step) % 2 else 0) + rng.uniform(-2, 2)
            oy = gy + rng.uniform(-2, 2)
            d = np.hypot(xs - ox, ys - oy)
            dots = np.maximum(dots, np.clip(4.2 - d, 0, 1))
    rgb = base[None, None, :] * sheen[:, :, None]
    rgb = rgb + (255.0 - rgb) * (0.09 * dots)[:, :, None]
    # Bevel: light from the top left, from the gradient of the blurred shape.
    mimg = Image.fromarray(alpha, "L")
    blur = np.asarray(mimg.filter(ImageFilter.GaussianBlur(3.0)), np.float32) / 255.0
    gy_, gx_ = np.gradient(blur)
    light = (gx_ + gy_) * 3.2
    rgb = rgb * (1.0 + np.clip(light, -0.35, 0.35))[:, :, None]
    # Dark cut line along the outline, about 1.5 pixels.
    inner = np.asarray(_erode(mimg, 2).filter(ImageFilter.GaussianBlur(0.6)), np.float32) / 255.0
    line = np.clip(a - inner, 0, 1)
    ink = np.array([60, 40, 80], np.float32)
    rgb = rgb * (1 - line[:, :, None]) + ink[None, None, :] * line[:, :, None]
    rgb = np.clip(rgb, 0, 255)
    out = np.dstack([rgb, a * 255.0]).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def build_puzzles():
    sheet = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    for shape in (0, 1, 2, 3):
        piece = render_piece(shape, seed=100 + shape)
        x1, y1 = SHAPES[shape]["rect"][:2]
        sheet.paste(piece, (x1, y1))
    # The block game cuts shape 3 as (1, 0)-(99, 136), one column further right: repeat its
    # last column there so that the column it shows is filled like the piece.
    arr = np.array(sheet)
    arr[0:137, 98] = arr[0:137, 97]
    return Image.fromarray(arr, "RGBA")
