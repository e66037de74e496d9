# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The missing-driver page, the start-up dialog's picture, the icons and the help pages."""

import html
import os
import shutil

from PIL import Image, ImageDraw, ImageFilter

import common
import credits
import mockups
import pictures
import provenance
from common import PALETTE, paste, paste_center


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


def page1():
    img = common.vertical_gradient((640, 480), (255, 246, 214, 255), (255, 214, 170, 255))
    title = common.outlined_text("Pikabo needs a video driver", 36, PALETTE["navy"],
                                 outline=(255, 255, 255), stroke=4)
    img = paste_center(img, title, 320, 48)
    text = [
        "No accelerated video driver was found on this computer.",
        "The games can still run, but they may be slow and jerky.",
        "",
        "A parent can install the video driver made for this",
        "computer's graphics card, then start Pikabo again.",
        "Download opens the driver page and closes Pikabo.",
    ]
    d = ImageDraw.Draw(img)
    f = common.font(21, bold=False)
    y = 102
    for line in text:
        d.text((40, y), line, font=f, fill=PALETTE["ink"])
        y += 30
    img = paste(img, pictures.animal_sticker("\U0001F422", 150), 40, 305)
    img = paste(img, pictures.animal_sticker("\U0001F407", 110), 190, 350)
    # The two buttons, inside (334, 362)-(459, 479) and (504, 362)-(638, 479).
    img = paste(img, _button((124, 112), PALETTE["green"], "Continue", "play now"), 335, 364)
    img = paste(img, _button((132, 112), PALETTE["blue"], "Download", "a driver"), 505, 364)
    path = common.data_path("page1.jpg")
    img.convert("RGB").save(path, "JPEG", quality=90, optimize=True)
    provenance.made(path)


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


# ----------------------------------------------------------------------- help pages

# The pages bring their own font, beside them, so they look the same on every computer.
FONT_FILES = {"ComicNeue-Regular.woff2": (400, "/usr/share/fonts-comic-neue/woff2/"),
              "ComicNeue-Bold.woff2": (700, "/usr/share/fonts-comic-neue/woff2/")}

STYLE = "".join(
    '\n@font-face { font-family: "Comic Neue"; src: url("%s") format("woff2"); '
    'font-weight: %d; }' % (name, weight) for name, (weight, _) in FONT_FILES.items()) + """
body { font-family: "Comic Neue", "Comic Sans MS", "Chalkboard SE", "Trebuchet MS",
       sans-serif; background: #fff7e0;
       color: #28244a; margin: 0; }
header { background: #6a4fc8; color: white; padding: 1em 2em; }
header a { color: #ffe36a; }
main { max-width: 46em; margin: 0 auto; padding: 1em 2em 3em; font-size: 1.1em;
       line-height: 1.5; }
h1 { margin: 0; } h2 { color: #6a4fc8; }
img.shot { display: block; width: 100%; max-width: 640px; border: 4px solid white;
           border-radius: 12px; box-shadow: 0 3px 10px rgba(0,0,0,.25); margin: 1em 0; }
kbd { background: white; border: 1px solid #999; border-radius: 4px; padding: 0 .4em; }
ul.games li { margin: .3em 0; }
nav { margin-top: 2em; }
"""

GAMES = [
    ("slide", "The slide game", "slide.html", [
        "Five animals stand in a row, each cut into bands. The bands are mixed up.",
        "The animal to rebuild is shown in the frame at the top. Make it whole in the middle "
        "place, under the yellow arrow.",
        "Choose a band with the <kbd>Up</kbd> and <kbd>Down</kbd> arrow keys or the round up "
        "and down buttons; slide it with <kbd>Left</kbd> and <kbd>Right</kbd> or the round "
        "left and right buttons.",
        "The first animals are one piece only, so a toddler just slides the whole animal. "
        "Every third animal made adds a band, up to eight.",
    ]),
    ("blocks", "The block game", "blocks.html", [
        "Rows of animal blocks slide slowly down the screen.",
        "Click two blocks that show the same animal: they go away with a happy sound.",
        "At first every block is the same animal, so any two blocks make a pair. Pairs in a "
        "row bring more animals.",
        "The game never ends and nothing is ever lost.",
    ]),
    ("music", "The music game", "music.html", [
        "Five farm animals sing: the dog, the pig, the frog, the cow and the sheep.",
        "Listen: the animals sing a little tune, one after the other, each growing while it "
        "sings. A click says it is your turn.",
        "Click the animals in the same order. Each right answer fills a piece of the puzzle "
        "strip. When the tune is done, the animals spin and the tune grows by one animal.",
        "A wrong animal just plays a soft sound, and the same tune is played again.",
    ]),
    ("memory", "The memory game", "memory.html", [
        "Sixteen puzzle pieces hide eight pairs of animal cards.",
        "Click a question mark to turn a card, then another one. Two cards with the same "
        "animal are a pair: they fade away. Two different animals stay face up until the "
        "next card is turned.",
        "When every pair is found a new game starts on its own.",
    ]),
    ("taquin", "The sliding picture", "taquin.html", [
        "A farm picture is cut into nine squares; one square is missing.",
        "Click a square next to the empty place and it slides there. Put the picture back "
        "together.",
        "The first puzzles are only one or two moves away; each one after is a little "
        "harder.",
    ]),
    ("tictactoe", "Tic-tac-toe", "tictactoe.html", [
        "Play against the computer on a three by three grid: you are the dog, the computer "
        "is the pig.",
        "Click an empty square to put your dog there. Three in a row wins.",
        "The computer plays at random, so a young child wins often. A new game starts by "
        "itself.",
    ]),
]


def page(title, body, home=False):
    nav = "" if home else '<nav><a href="index.html">Back to the help contents</a></nav>'
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n"
            "<header><h1>%s</h1></header>\n<main>\n%s\n%s\n</main>\n</body>\n</html>\n"
            % (html.escape(title), STYLE, html.escape(title), body, nav))


def help_pages():
    folder = common.data_path("help/index.html")
    folder = os.path.dirname(folder)
    for key, fn in mockups.SCREENS.items():
        path = os.path.join(folder, key + ".jpg")
        fn().convert("RGB").save(path, "JPEG", quality=85, optimize=True)
        provenance.made(path)
    items = "\n".join('<li><a href="%s">%s</a></li>' % (href, html.escape(name))
                      for _, name, href, _ in GAMES)
    index = """
<p>Pikabo is six little mouse games for young children, from about three years old.
Nothing is scored, timed or lost: a game that is won simply starts again.</p>
<img class="shot" src="menu.jpg" alt="The main menu: a picture for each game">
<h2>Starting</h2>
<p>A small welcome window opens first. Tick <b>No Music</b> to play without the background
music, then click <b>Ok</b> to start; <b>Help</b> opens these pages and <b>Quit</b> closes
Pikabo. The game then fills the screen. The choice holds until Pikabo is closed; the sounds
of the games stay on, and the sliding picture and tic-tac-toe keep their quiet tune.</p>
<p>In the menu, click a picture to start its game. The red <b>Bye</b> button at the bottom
right ends Pikabo.</p>
<h2>The games</h2>
<ul class="games">
%s
</ul>
<h2>Keys for grown-ups</h2>
<ul>
<li><kbd>Escape</kbd> goes back from a game to the menu.</li>
<li><kbd>F4</kbd> starts the current game over from the beginning.</li>
</ul>
<p>Everything else is done with the mouse, so a child can play without the keyboard.</p>
<p>Pikabo slow or jerky? <a href="drivers.html">Getting a video driver</a> tells how to
install the accelerated video driver of your distribution.</p>
<p><a href="credits.html">Credits and licences</a></p>
""" % items
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page("Pikabo help", index, home=True))
    provenance.made(os.path.join(folder, "index.html"))
    for key, name, href, paras in GAMES:
        body = '<img class="shot" src="%s.jpg" alt="%s">\n' % (key, html.escape(name))
        body += "\n".join("<p>%s</p>" % p for p in paras)
        body += ("\n<p><kbd>Escape</kbd> goes back to the menu; <kbd>F4</kbd> starts this game "
                 "over.</p>")
        with open(os.path.join(folder, href), "w", encoding="utf-8") as f:
            f.write(page(name, body))
        provenance.made(os.path.join(folder, href))
    for name, (_, folder_of) in FONT_FILES.items():
        provenance.use("fonts-comic-neue", os.path.join(folder_of, name))
        shutil.copyfile(os.path.join(folder_of, name), os.path.join(folder, name))
        provenance.made(os.path.join(folder, name))
    write_page(folder, "credits.html", "Credits", credits_body())
    write_page(folder, "drivers.html", "Getting a video driver", DRIVERS)


def write_page(folder, name, title, body):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(page(title, body))
    provenance.made(os.path.join(folder, name))


def credits_body():
    works = "\n".join("<li><b>%s</b>, copyright %s: %s</li>" % (
        html.escape(name), html.escape(holders), html.escape(use))
        for name, holders, use in credits.page_works())
    return """
<p>Pikabo is free software under the GNU General Public License version 3 or later:
copyright %s. Every picture, sound, piece of music and help page is made by its own data
generator from these freely licensed works:</p>
<ul>
%s
</ul>
<p>The music was composed for Pikabo and rendered with FluidSynth; the sound effects are
synthesised by the generator. The copyright file installed with the game lists every file
with its holders and licence, and carries the licence texts.</p>
""" % (html.escape(credits.PIKABO), works)


DRIVERS = """
<p>Pikabo draws its games with OpenGL. When the computer has no accelerated video driver,
the games still run on the processor alone, but slowly and jerkily. On Linux the video
driver comes from the distribution, not from a web site: a parent can install it with the
distribution's own tools, then start Pikabo again.</p>
<h2>Find out what is there</h2>
<p>In a terminal, <kbd>glxinfo -B</kbd> (in the package <b>mesa-utils</b>, on Fedora
<b>glx-utils</b>) names the driver in use. If its renderer says <b>llvmpipe</b> or <b>softpipe</b>, the picture is
drawn by the processor: read on.</p>
<h2>Debian and Ubuntu</h2>
<ul>
<li>Intel, AMD and most other graphics: the Mesa drivers, in the packages
<b>libgl1-mesa-dri</b> and <b>libglx-mesa0</b>:
<kbd>sudo apt install libgl1-mesa-dri libglx-mesa0</kbd>.</li>
<li>NVIDIA: on Ubuntu, open <b>Software &amp; Updates</b>, then <b>Additional Drivers</b>,
or run <kbd>sudo ubuntu-drivers install</kbd>. On Debian, enable the <b>non-free</b>
component and install <b>nvidia-driver</b>.</li>
</ul>
<h2>Fedora</h2>
<ul>
<li>Intel and AMD: <kbd>sudo dnf install mesa-dri-drivers</kbd>.</li>
<li>NVIDIA: enable the RPM Fusion repositories (offered in <b>Software</b> under third-party
repositories), then <kbd>sudo dnf install akmod-nvidia</kbd>.</li>
</ul>
<h2>openSUSE</h2>
<ul>
<li>Intel and AMD: <kbd>sudo zypper install Mesa-dri</kbd>.</li>
<li>NVIDIA: YaST's <b>Software Repositories</b> adds the NVIDIA repository; then install
the driver it offers for the card (YaST or <kbd>zypper</kbd>).</li>
</ul>
<h2>Arch Linux</h2>
<ul>
<li>Intel and AMD: <kbd>sudo pacman -S mesa</kbd>.</li>
<li>NVIDIA: <kbd>sudo pacman -S nvidia</kbd> (or <b>nvidia-open</b> for recent cards).</li>
</ul>
<h2>Still slow?</h2>
<p>Restart the computer after installing a driver. A virtual machine often has no
accelerated driver at all: turn on 3D acceleration in its settings. Then start Pikabo
again; once the driver works, the driver page no longer shows.</p>
"""


def build_pictures():
    page1()
    dialog_picture()
    icons()


def build_help():
    help_pages()
