# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Tiled backgrounds: power-of-two squares that repeat seamlessly.

Every scene draws its tile twice across and twice down a 1024-pixel square, so a tile
shows 512 pixels wide: each one is drawn at 512, its motifs sharp on the screen.

Every motif is drawn at its place and again shifted by the tile size in each direction, so
what leaves one edge comes back in at the opposite one.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import common


def _wrap_positions(x, y, r, size):
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            if -r <= x + dx <= size + r and -r <= y + dy <= size + r:
                yield x + dx, y + dy


def _gradient_noise(size, seed, colors, scale=4):
    """Smooth, tileable colour clouds: periodic low-frequency noise between two colours."""
    rng = common.rng(seed)
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) / size * 2 * np.pi
    field = np.zeros((size, size), np.float32)
    for kx in range(0, scale + 1):
        for ky in range(-scale, scale + 1):
            if kx == 0 and ky <= 0:
                continue
            amp = 1.0 / (1.0 + kx * kx + ky * ky)
            phase = rng.uniform(0, 2 * np.pi)
            field += amp * np.cos(kx * xs + ky * ys + phase)
    field = (field - field.min()) / (field.max() - field.min())
    a = np.array(colors[0], np.float32)
    b = np.array(colors[1], np.float32)
    rgb = a[None, None, :] + (b - a)[None, None, :] * field[:, :, None]
    return Image.fromarray(rgb.astype(np.uint8), "RGB").convert("RGBA")


def wrapped_blur(img, radius):
    """Gaussian blur that wraps around the tile's edges instead of fading at them."""
    w, h = img.size
    big = Image.new(img.mode, (3 * w, 3 * h))
    for i in range(3):
        for j in range(3):
            big.paste(img, (i * w, j * h))
    return big.filter(ImageFilter.GaussianBlur(radius)).crop((w, h, 2 * w, 2 * h))


def _star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        ang = np.radians(rot + i * 180.0 / n)
        pts.append((cx + r * np.cos(ang), cy + r * np.sin(ang)))
    return pts


def _stamp(base, size, seed, count, draw_motif, min_r, max_r, blur_glow=0.0, glow_color=None):
    """Scatters motifs over the tile, wrapping at the edges. Supersampled for smooth edges."""
    s = 2
    layer = Image.new("RGBA", (size * s, size * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    rng = common.rng(seed)
    items = []
    for _ in range(count):
        items.append((rng.uniform(0, size), rng.uniform(0, size), rng.uniform(min_r, max_r),
                      rng.uniform(0, 360), int(rng.integers(0, 1 << 30))))
    for x, y, r, rot, k in items:
        for px, py in _wrap_positions(x, y, r * 1.5, size):
            draw_motif(d, px * s, py * s, r * s, rot, k)
    layer = common.resize(layer, (size, size))
    if blur_glow > 0:
        glow = wrapped_blur(layer, blur_glow)
        if glow_color is not None:
            g = Image.new("RGBA", glow.size, glow_color)
            g.putalpha(glow.getchannel("A").point(lambda v: min(255, v * 2)))
            glow = g
        base = Image.alpha_composite(base, glow)
    return Image.alpha_composite(base, layer)


def stars(size=512, seed=1):
    """Night sky for the menu, the taquin and the tic-tac-toe: a few friendly yellow stars on
    a deep, calm blue. The tic-tac-toe's grid is drawn over it in thin white lines and its
    marks turn over it: the darker and the sparser the sky, the clearer the board."""
    base = _gradient_noise(size, seed, [(12, 16, 58), (40, 24, 92)])
    # Tiny twinkles first.
    tw = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(tw)
    rng = common.rng(seed + 1)
    for _ in range(120):
        x, y = rng.uniform(0, size, 2)
        r = rng.uniform(0.5, 1.2)
        a = int(rng.uniform(70, 170))
        for px, py in _wrap_positions(x, y, 3, size):
            d.ellipse([px - r, py - r, px + r, py + r], fill=(255, 255, 230, a))
    base = Image.alpha_composite(base, wrapped_blur(tw, 0.4))
    colors = [(255, 224, 90), (255, 245, 170), (255, 190, 220), (170, 230, 255)]

    def star(d, x, y, r, rot, k):
        col = colors[k % len(colors)]
        d.polygon(_star_points(x, y, r, r * 0.48, rot=rot), fill=col + (255,))

    return _stamp(base, size, seed + 2, 12, star, 6, 12, blur_glow=3.0,
                  glow_color=(255, 240, 160, 0))


def slide_sky(size=512, seed=2):
    """Slide game: a bright sky with puffy clouds."""
    k = size / 256
    base = _gradient_noise(size, seed, [(120, 200, 255), (170, 225, 255)], scale=3)

    def cloud(d, x, y, r, rot, k):
        for ox, oy, rr in ((-0.9, 0.2, 0.6), (0.0, -0.2, 0.85), (0.9, 0.15, 0.6),
                           (0.4, 0.35, 0.55), (-0.4, 0.35, 0.55)):
            cx, cy, rad = x + ox * r, y + oy * r, rr * r
            d.ellipse([cx - rad, cy - rad, cx + rad, cy + rad], fill=(255, 255, 255, 235))

    return _stamp(base, size, seed + 1, 9, cloud, 14 * k, 26 * k, blur_glow=3.0 * k,
                  glow_color=(255, 255, 255, 0))


def bubbles(size=512, seed=3):
    """Block game: rising bubbles in a fresh green-blue sea; it scrolls upward."""
    k = size / 256
    base = _gradient_noise(size, seed, [(40, 170, 160), (90, 210, 170)], scale=3)

    def bubble(d, x, y, r, rot, k):
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, 50),
                  outline=(255, 255, 255, 170), width=max(2, int(r / 6)))
        hr = r * 0.28
        hx, hy = x - r * 0.4, y - r * 0.4
        d.ellipse([hx - hr, hy - hr, hx + hr, hy + hr], fill=(255, 255, 255, 200))

    return _stamp(base, size, seed + 1, 22, bubble, 5 * k, 16 * k)


def music_notes(size=512, seed=4):
    """Music game: warm sunset colours with floating notes."""
    k = size / 256
    base = _gradient_noise(size, seed, [(255, 170, 90), (250, 120, 150)], scale=3)

    def note(d, x, y, r, rot, k):
        col = (255, 255, 255, 150) if k % 2 else (120, 40, 110, 110)
        w = r * 0.55
        d.ellipse([x - w, y - w * 0.75, x + w, y + w * 0.75], fill=col)
        stem_x = x + w * 0.85
        d.rectangle([stem_x - r * 0.12, y - r * 2.0, stem_x + r * 0.12, y], fill=col)
        if k % 3 == 0:
            d.polygon([(stem_x, y - r * 2.0), (stem_x + r * 0.9, y - r * 1.4),
                       (stem_x + r * 0.9, y - r * 1.0), (stem_x, y - r * 1.5)], fill=col)

    return _stamp(base, size, seed + 1, 16, note, 8 * k, 14 * k)


def memory_meadow(size=512, seed=5):
    """Memory game: a soft violet sky with golden stars and little hearts."""
    k = size / 256
    base = _gradient_noise(size, seed, [(120, 80, 190), (190, 110, 200)], scale=3)

    def motif(d, x, y, r, rot, k):
        if k % 3 == 0:
            col = (255, 150, 200, 230)
            d.ellipse([x - r, y - r * 0.9, x, y + r * 0.1], fill=col)
            d.ellipse([x, y - r * 0.9, x + r, y + r * 0.1], fill=col)
            d.polygon([(x - r * 0.97, y - r * 0.25), (x + r * 0.97, y - r * 0.25), (x, y + r)],
                      fill=col)
        else:
            d.polygon(_star_points(x, y, r, r * 0.45, rot=rot), fill=(255, 220, 100, 240))

    return _stamp(base, size, seed + 1, 20, motif, 6 * k, 13 * k, blur_glow=3.0 * k,
                  glow_color=(255, 230, 170, 0))


def build():
    common.save_tga(stars(), "gfx/backstars.tga")
    common.save_tga(slide_sky(), "gfx/sliceg/backslice.tga")
    common.save_tga(bubbles(), "gfx/blocgame/bcks.tga")
    common.save_tga(music_notes(), "gfx/musicgame/bkzik.tga")
    common.save_tga(memory_meadow(), "gfx/memory/back.tga")
