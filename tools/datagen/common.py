# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Shared helpers of the data generator: file output, fonts, emoji art, simple effects."""

import os
import struct

import unicodedata

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import provenance

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
TEXT_FONT_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
TEXT_FONT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"

# Bright, friendly colours shared by every picture so the games look like one family.
PALETTE = {
    "red": (239, 71, 86),
    "orange": (255, 150, 50),
    "yellow": (255, 214, 64),
    "green": (88, 196, 92),
    "teal": (40, 190, 180),
    "blue": (64, 150, 240),
    "purple": (160, 100, 220),
    "pink": (255, 120, 180),
    "navy": (30, 40, 110),
    "white": (255, 255, 255),
    "ink": (40, 36, 70),
}


def data_path(rel):
    path = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def bleed_colour(arr, steps=6):
    """Gives fully transparent pixels the colour of their visible neighbours.

    The game filters textures linearly: when a picture is zoomed or turned, a transparent
    pixel next to an edge is mixed in, and with black in it the edge would get a dark rim.
    """
    rgb = arr[:, :, :3].astype(np.float32)
    known = arr[:, :, 3] > 0
    for _ in range(steps):
        if known.all():
            break
        total = np.zeros_like(rgb)
        count = np.zeros(known.shape, np.float32)
        for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            k = np.roll(known, (dy, dx), axis=(0, 1))
            c = np.roll(rgb, (dy, dx), axis=(0, 1))
            total += c * k[:, :, None]
            count += k
        grow = ~known & (count > 0)
        rgb[grow] = total[grow] / count[grow][:, None]
        known = known | grow
    out = arr.copy()
    out[:, :, :3] = np.clip(rgb + 0.5, 0, 255).astype(np.uint8)
    return out


def save_tga(img, rel):
    """Uncompressed 32-bit true-colour TGA, bottom row first, no image ID."""
    img = img.convert("RGBA")
    w, h = img.size
    arr = bleed_colour(np.asarray(img, dtype=np.uint8))
    bgra = arr[::-1, :, [2, 1, 0, 3]]
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 32, 8)
    path = data_path(rel) if not os.path.isabs(rel) else rel
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header)
        f.write(bgra.tobytes())
    provenance.made(path)
    return path


def load_tga(path):
    with open(path, "rb") as f:
        raw = f.read()
    w, h = struct.unpack_from("<HH", raw, 12)
    bpp = raw[16]
    n = bpp // 8
    arr = np.frombuffer(raw, dtype=np.uint8, count=w * h * n, offset=18).reshape(h, w, n)
    arr = arr[::-1]
    if n == 4:
        rgba = arr[:, :, [2, 1, 0, 3]]
    else:
        rgba = np.dstack([arr[:, :, [2, 1, 0]], np.full((h, w), 255, np.uint8)])
    return Image.fromarray(np.ascontiguousarray(rgba), "RGBA")


_fonts = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(TEXT_FONT_BOLD if bold else TEXT_FONT, size)
    return _fonts[key]


_emoji_font = None
_emoji_cache = {}


def _draw_emoji(ch, background):
    im = Image.new("RGBA", (200, 200), background)
    ImageDraw.Draw(im).text((20, 20), ch, font=_emoji_font, embedded_color=True)
    return np.asarray(im, np.float32)


def emoji_name(ch):
    """'U+1F436 DOG FACE': the emoji's code points and Unicode names, for the credits."""
    points = [c for c in ch if c not in "\ufe0f"]
    return " ".join("U+%04X" % ord(c) for c in points) + " " + " ".join(
        unicodedata.name(c, "?") for c in points)


def emoji(ch):
    """The emoji's own bitmap (Noto's 109-size strike, its native size), cropped to its
    visible pixels.

    Drawn once over black and once over white: the difference between the two is the
    coverage of each pixel, and the black drawing divided by it is the true colour. Drawn
    straight onto a transparent canvas, the edge pixels would come out mixed with black,
    a dark seam around every emoji.
    """
    global _emoji_font
    provenance.use("fonts-noto-color-emoji", emoji_name(ch))
    if ch in _emoji_cache:
        return _emoji_cache[ch].copy()
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI_FONT, 109)
    on_black = _draw_emoji(ch, (0, 0, 0, 255))[:, :, :3]
    on_white = _draw_emoji(ch, (255, 255, 255, 255))[:, :, :3]
    alpha = np.clip(255.0 - (on_white - on_black).mean(axis=2), 0, 255)
    rgb = on_black * (255.0 / np.maximum(alpha, 1.0))[:, :, None]
    arr = np.dstack([np.clip(rgb + 0.5, 0, 255), alpha + 0.5]).astype(np.uint8)
    arr[alpha < 1.0] = 0
    im = Image.fromarray(arr, "RGBA")
    bbox = im.getchannel("A").getbbox()
    if bbox is None:
        raise ValueError("emoji not in font: %r" % ch)
    im = im.crop(bbox)
    _emoji_cache[ch] = im
    return im.copy()


def resize(img, size):
    """Resize with premultiplied alpha so edges keep their colour (no dark fringes)."""
    img = img.convert("RGBA")
    if img.size == tuple(size):
        return img
    return img.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def fit(img, box_w, box_h):
    w, h = img.size
    s = min(box_w / w, box_h / h)
    return resize(img, (max(1, round(w * s)), max(1, round(h * s))))


def emoji_fit(ch, box_w, box_h):
    """The emoji scaled down to fit the box, or at its native size where the box is larger:
    enlarging the bitmap would blur it."""
    im = emoji(ch)
    w, h = im.size
    if w <= box_w and h <= box_h:
        return im
    return fit(im, box_w, box_h)


def dilate_alpha(alpha, radius):
    """Grows an alpha mask by about radius pixels with a smooth edge."""
    a = alpha
    if radius >= 1:
        size = int(radius) * 2 + 1
        a = a.filter(ImageFilter.MaxFilter(size))
    a = a.filter(ImageFilter.GaussianBlur(0.8))
    arr = np.asarray(a, dtype=np.float32)
    arr = np.clip((arr - 40) * (255.0 / 175.0), 0, 255)
    return Image.fromarray(arr.astype(np.uint8), "L")


def sticker(img, border=4, color=(255, 255, 255), shadow=True, pad=None):
    """Puts a picture on a white sticker edge with a soft shadow, so it reads on any background."""
    pad = border + 4 if pad is None else pad
    w, h = img.size
    canvas = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    src = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    src.paste(img, (pad, pad), img)
    edge = dilate_alpha(src.getchannel("A"), border)
    if shadow:
        sh = Image.new("RGBA", canvas.size, (20, 20, 50, 0))
        sa = edge.filter(ImageFilter.GaussianBlur(2.0)).point(lambda v: v * 0.45)
        sh.putalpha(sa)
        canvas = Image.alpha_composite(canvas, shift(sh, 1, 2))
    col = Image.new("RGBA", canvas.size, color + (0,))
    col.putalpha(edge)
    canvas = Image.alpha_composite(canvas, col)
    canvas = Image.alpha_composite(canvas, src)
    return canvas


def shift(img, dx, dy):
    out = Image.new(img.mode, img.size, (0, 0, 0, 0))
    out.paste(img, (dx, dy))
    return out


def paste(dst, src, x, y):
    """Alpha-composites src onto dst with its top-left corner at (x, y)."""
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    layer.paste(src, (int(x), int(y)))
    return Image.alpha_composite(dst, layer)


def paste_center(dst, src, cx, cy):
    return paste(dst, src, round(cx - src.size[0] / 2), round(cy - src.size[1] / 2))


def supersampled(size, draw_fn, scale=4):
    """Draws at scale times the size, then shrinks: smooth edges for PIL's aliased shapes."""
    w, h = size
    big = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), scale)
    return resize(big, (w, h))


def rounded_rect(size, radius, fill, outline=None, width=0, scale=4):
    w, h = size

    def draw(d, s):
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius * s, fill=fill,
                            outline=outline, width=width * s)

    return supersampled(size, draw, scale)


def vertical_gradient(size, top, bottom):
    w, h = size
    t = np.linspace(0.0, 1.0, h, dtype=np.float32)[:, None, None]
    a = np.array(top, np.float32)[None, None, :]
    b = np.array(bottom, np.float32)[None, None, :]
    arr = a + (b - a) * t
    arr = np.broadcast_to(arr, (h, w, len(top)))
    mode = "RGBA" if len(top) == 4 else "RGB"
    return Image.fromarray(arr.astype(np.uint8), mode).convert("RGBA")


def mask_image(img, mask):
    """Multiplies img's alpha by an L mask."""
    out = img.copy()
    a = np.asarray(out.getchannel("A"), np.float32) * (np.asarray(mask, np.float32) / 255.0)
    out.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
    return out


def outlined_text(text, size, fill, outline=(255, 255, 255), stroke=4, shadow=True):
    """A line of bold text with a stroke and a soft shadow, cropped to its pixels."""
    f = font(size)
    pad = stroke + 8
    bbox = f.getbbox(text, stroke_width=stroke)
    w, h = bbox[2] - bbox[0] + 2 * pad, bbox[3] - bbox[1] + 2 * pad
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    org = (pad - bbox[0], pad - bbox[1])
    if shadow:
        sh = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(sh).text((org[0] + 2, org[1] + 3), text, font=f, fill=(20, 20, 60, 110),
                                stroke_width=stroke, stroke_fill=(20, 20, 60, 110))
        im = Image.alpha_composite(im, sh.filter(ImageFilter.GaussianBlur(2)))
        d = ImageDraw.Draw(im)
    d.text(org, text, font=f, fill=fill, stroke_width=stroke, stroke_fill=outline)
    return im.crop(im.getchannel("A").getbbox())


def rainbow_text(text, size, colors, stroke=5, bounce=0.0):
    """Each letter its own colour; with bounce, letters tilt and hop a little in turn, as if
    they danced."""
    f = font(size)
    x = 0
    placements = []
    for i, ch in enumerate(text):
        adv = f.getlength(ch)
        if ch != " ":
            p = outlined_text(ch, size, colors[i % len(colors)], stroke=stroke)
            dy = 0
            if bounce:
                p = p.rotate(bounce * (1 if i % 2 else -1), resample=Image.BICUBIC, expand=True)
                dy = -size * 0.06 * (1 if i % 2 else -1)
            placements.append((x, p, f.getbbox(ch), dy))
        x += adv
    width = int(x + 2 * stroke + 40)
    height = int(size * 1.7 + 2 * stroke + 40)
    im = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for px, p, bb, dy in placements:
        im = paste(im, p, px + bb[0] + 10, bb[1] + 14 + dy)
    return im.crop(im.getchannel("A").getbbox())


def rng(seed):
    return np.random.default_rng(seed)
