# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The help pages, in English in data/help/ and in every language of po/LINGUAS in
data/help/LANG/, which share the English folder's pictures and font.

Every text is marked with N_() and translated from po/LANG.po, the catalogs of the program
itself; the names of the start-up window's buttons are the program's own translations of
them, so the pages name them as the window shows them.
"""

import html
import os
import shutil

import common
import credits
import mockups
import provenance
from languages import N_, html_language, languages, translator

# The pages bring their own font, beside them, so they look the same on every computer.
FONT_FILES = {"ComicNeue-Regular.woff2": (400, "/usr/share/fonts-comic-neue/woff2/"),
              "ComicNeue-Bold.woff2": (700, "/usr/share/fonts-comic-neue/woff2/")}

# Each language's own name for itself, for the links between the languages.
LANGUAGE_NAMES = {"en": "English", "fr": "Français", "de": "Deutsch", "es": "Español",
                  "it": "Italiano", "pt_BR": "Português do Brasil", "nl": "Nederlands"}


def style(shared):
    """The pages' style sheet; `shared` leads from the page to the English folder."""
    fonts = "".join(
        '\n@font-face { font-family: "Comic Neue"; src: url("%s%s") format("woff2"); '
        'font-weight: %d; }' % (shared, name, weight)
        for name, (weight, _) in FONT_FILES.items())
    return fonts + """
body { font-family: "Comic Neue", "Comic Sans MS", "Chalkboard SE", "Trebuchet MS",
       sans-serif; background: #fff7e0;
       color: #28244a; margin: 0; }
header { background: #6a4fc8; color: white; padding: 1em 2em; }
header a { color: #ffe36a; }
main { max-width: 46em; margin: 0 auto; padding: 1em 2em 3em; font-size: 1.1em;
       line-height: 1.5; overflow-wrap: break-word; }
h1 { margin: 0; overflow-wrap: break-word; } h2 { color: #6a4fc8; }
img.shot { display: block; width: 100%; max-width: 640px; border: 4px solid white;
           border-radius: 12px; box-shadow: 0 3px 10px rgba(0,0,0,.25); margin: 1em 0;
           box-sizing: border-box; }
kbd { background: white; border: 1px solid #999; border-radius: 4px; padding: 0 .4em; }
ul.games li { margin: .3em 0; }
nav { margin-top: 2em; }
p.languages { font-size: .95em; }
"""


GAMES = [
    ("slide", N_("The slide game"), "slide.html", [
        N_("Five animals stand in a row, each cut into bands. The bands are mixed up."),
        N_("The animal to rebuild is shown in the frame at the top. Make it whole in the "
           "middle place, under the yellow arrow."),
        N_("Choose a band with the <kbd>Up</kbd> and <kbd>Down</kbd> arrow keys or the round "
           "up and down buttons; slide it with <kbd>Left</kbd> and <kbd>Right</kbd> or the "
           "round left and right buttons."),
        N_("The first animals are one piece only, so a toddler just slides the whole animal. "
           "Every third animal made adds a band, up to eight."),
    ]),
    ("blocks", N_("The block game"), "blocks.html", [
        N_("Rows of animal blocks slide slowly down the screen."),
        N_("Click two blocks that show the same animal: they go away with a happy sound."),
        N_("At first every block is the same animal, so any two blocks make a pair. Pairs in "
           "a row bring more animals."),
        N_("The game never ends and nothing is ever lost."),
    ]),
    ("music", N_("The music game"), "music.html", [
        N_("Five farm animals sing: the dog, the pig, the frog, the cow and the sheep."),
        N_("Listen: the animals sing a little tune, one after the other, each growing while "
           "it sings. A click says it is your turn."),
        N_("Click the animals in the same order. Each right answer fills a piece of the "
           "puzzle strip. When the tune is done, the animals spin and the tune grows by one "
           "animal."),
        N_("A wrong animal just plays a soft sound, and the same tune is played again."),
    ]),
    ("memory", N_("The memory game"), "memory.html", [
        N_("Sixteen puzzle pieces hide eight pairs of animal cards."),
        N_("Click a question mark to turn a card, then another one. Two cards with the same "
           "animal are a pair: they fade away. Two different animals stay face up until the "
           "next card is turned."),
        N_("When every pair is found a new game starts on its own."),
    ]),
    ("taquin", N_("The sliding picture"), "taquin.html", [
        N_("A farm picture is cut into nine squares; one square is missing."),
        N_("Click a square next to the empty place and it slides there. Put the picture back "
           "together."),
        N_("The first puzzles are only one or two moves away; each one after is a little "
           "harder."),
    ]),
    ("tictactoe", N_("Tic-tac-toe"), "tictactoe.html", [
        N_("Play against the computer on a three by three grid: you are the dog, the "
           "computer is the pig."),
        N_("Click an empty square to put your dog there. Three in a row wins."),
        N_("The computer plays at random, so a young child wins often. A new game starts by "
           "itself."),
    ]),
]

INDEX = [
    ("p", N_("Pikabo is six little mouse games for young children, from about three years "
             "old. Nothing is scored, timed or lost: a game that is won simply starts "
             "again.")),
    ("shot", N_("The main menu: a picture for each game")),
    ("h2", N_("Starting")),
    # The names in bold are those of the start-up window's check box and buttons.
    ("p", N_("A small welcome window opens first. Tick <b>%(no_music)s</b> to play without "
             "the background music, then click <b>%(ok)s</b> to start; <b>%(help)s</b> "
             "opens these pages and <b>%(quit)s</b> closes Pikabo. The game then fills the "
             "screen. The choice holds until Pikabo is closed; the sounds of the games stay "
             "on, and the sliding picture and tic-tac-toe keep their quiet tune.")),
    # TRANSLATORS: "Bye" is the word written on the button in the menu's picture: keep it.
    ("p", N_("In the menu, click a picture to start its game. The red <b>Bye</b> button at "
             "the bottom right ends Pikabo.")),
    ("h2", N_("The games")),
    ("games", None),
    ("h2", N_("Keys for grown-ups")),
    ("keys", [N_("<kbd>Escape</kbd> goes back from a game to the menu."),
              N_("<kbd>F4</kbd> starts the current game over from the beginning.")]),
    ("p", N_("Everything else is done with the mouse, so a child can play without the "
             "keyboard.")),
    ("p", N_("Pikabo slow or jerky? %(drivers)s tells how to install the accelerated video "
             "driver of your distribution.")),
    ("credits", None),
]

GAME_KEYS = N_("<kbd>Escape</kbd> goes back to the menu; <kbd>F4</kbd> starts this game over.")

CREDITS = [
    N_("Pikabo is free software under the GNU General Public License version 3 or later: "
       "copyright %(holders)s. Every picture, sound, piece of music and help page is made by "
       "its own data generator from these freely licensed works:"),
    N_("The music was composed for Pikabo and rendered with FluidSynth; the sound effects "
       "are synthesised by the generator. The copyright file installed with the game lists "
       "every file with its holders and licence, and carries the licence texts."),
]

# Headings ("h2", "distributions"), paragraphs ("p") and lists ("ul") of the page on video
# drivers; names of distributions, packages, programs and commands stay as they are in every
# language.
DRIVERS = [
    ("p", N_("Pikabo draws its games with OpenGL. When the computer has no accelerated video "
             "driver, the games still run on the processor alone, but slowly and jerkily. On "
             "Linux the video driver comes from the distribution, not from a web site: a "
             "parent can install it with the distribution's own tools, then start Pikabo "
             "again.")),
    ("h2", N_("Find out what is there")),
    ("p", N_("In a terminal, <kbd>glxinfo -B</kbd> (in the package <b>mesa-utils</b>, on "
             "Fedora <b>glx-utils</b>) names the driver in use. If its renderer says "
             "<b>llvmpipe</b> or <b>softpipe</b>, the picture is drawn by the processor: read "
             "on.")),
    ("distributions", ["Debian", "Ubuntu"]),
    ("ul", [N_("Intel, AMD and most other graphics: the Mesa drivers, in the packages "
               "<b>libgl1-mesa-dri</b> and <b>libglx-mesa0</b>: "
               "<kbd>sudo apt install libgl1-mesa-dri libglx-mesa0</kbd>."),
            N_("NVIDIA: on Ubuntu, open <b>Software &amp; Updates</b>, then <b>Additional "
               "Drivers</b>, or run <kbd>sudo ubuntu-drivers install</kbd>. On Debian, enable "
               "the <b>non-free</b> component and install <b>nvidia-driver</b>.")]),
    ("distributions", ["Fedora"]),
    ("ul", [N_("Intel and AMD: <kbd>sudo dnf install mesa-dri-drivers</kbd>."),
            N_("NVIDIA: enable the RPM Fusion repositories (offered in <b>Software</b> under "
               "third-party repositories), then <kbd>sudo dnf install akmod-nvidia</kbd>.")]),
    ("distributions", ["openSUSE"]),
    ("ul", [N_("Intel and AMD: <kbd>sudo zypper install Mesa-dri</kbd>."),
            N_("NVIDIA: YaST's <b>Software Repositories</b> adds the NVIDIA repository; then "
               "install the driver it offers for the card (YaST or <kbd>zypper</kbd>).")]),
    ("distributions", ["Arch Linux"]),
    ("ul", [N_("Intel and AMD: <kbd>sudo pacman -S mesa</kbd>."),
            N_("NVIDIA: <kbd>sudo pacman -S nvidia</kbd> (or <b>nvidia-open</b> for recent "
               "cards).")]),
    ("h2", N_("Still slow?")),
    ("p", N_("Restart the computer after installing a driver. A virtual machine often has no "
             "accelerated driver at all: turn on 3D acceleration in its settings. Then start "
             "Pikabo again; once the driver works, the driver page no longer shows.")),
]

# TRANSLATORS: between the names of two distributions, in a heading: "Debian and Ubuntu".
AND = N_("and")
HELP_TITLE = N_("Pikabo help")
BACK = N_("Back to the help contents")
CREDITS_TITLE = N_("Credits")
CREDITS_LINK = N_("Credits and licences")
DRIVERS_TITLE = N_("Getting a video driver")


class _Language:
    """What one language's pages need: its texts, where they go and how they reach the
    shared files."""

    def __init__(self, language, root):
        self.code = language
        self.tr = translator(language)
        self.folder = root if language == "en" else os.path.join(root, language)
        self.shared = "" if language == "en" else "../"


def _page(lang, title, body, home=False):
    nav = "" if home else '<nav><a href="index.html">%s</a></nav>' % lang.tr(BACK)
    return ("<!DOCTYPE html>\n<html lang=\"%s\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n"
            "<header><h1>%s</h1></header>\n<main>\n%s\n%s\n</main>\n</body>\n</html>\n"
            % (html_language(lang.code), html.escape(title), style(lang.shared),
               html.escape(title), body, nav))


def _wrap(text, width=100):
    """Lines of at most `width` characters where the text allows, broken only at spaces
    outside tags: a page reads the same, and its source stays readable (packaging tools take
    very long lines for minified code without its source)."""
    out = []
    for line in text.split("\n"):
        while len(line) > width:
            cut, inside = -1, False
            for i, c in enumerate(line):
                if c == "<":
                    inside = True
                elif c == ">":
                    inside = False
                elif c == " " and not inside:
                    if i > width and cut > 0:
                        break
                    cut = i
            if cut <= 0:
                break
            out.append(line[:cut])
            line = line[cut + 1:]
        out.append(line)
    return "\n".join(out)


def _write(lang, name, title, body, home=False):
    path = os.path.join(lang.folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(_wrap(_page(lang, title, body, home)))
    provenance.made(path)


def _shot(lang, key, alt):
    return '<img class="shot" src="%s%s.jpg" alt="%s">' % (lang.shared, key, html.escape(alt))


def _language_links(lang, everyone):
    links = []
    for other in everyone:
        name = LANGUAGE_NAMES.get(other, other)
        if other == lang.code:
            links.append("<b>%s</b>" % html.escape(name))
        else:
            here = "" if lang.code == "en" else "../"
            there = "" if other == "en" else other + "/"
            links.append('<a href="%s%sindex.html" hreflang="%s">%s</a>'
                         % (here, there, html_language(other), html.escape(name)))
    return '<p class="languages">%s</p>' % " · ".join(links)


def _index(lang, everyone):
    tr = lang.tr
    # The start-up window's own words, from the program's translations of them.
    words = {"no_music": tr("No Music"), "ok": tr("Ok"), "help": tr("Help"),
             "quit": tr("Quit"),
             "drivers": '<a href="drivers.html">%s</a>' % html.escape(tr(DRIVERS_TITLE)),
             "credits": '<a href="credits.html">%s</a>' % html.escape(tr(CREDITS_LINK))}
    parts = []
    for kind, text in INDEX:
        if kind == "p":
            parts.append("<p>%s</p>" % (tr(text) % words))
        elif kind == "credits":
            parts.append("<p>%s</p>" % words["credits"])
        elif kind == "shot":
            parts.append(_shot(lang, "menu", tr(text)))
        elif kind == "h2":
            parts.append("<h2>%s</h2>" % html.escape(tr(text)))
        elif kind == "games":
            parts.append('<ul class="games">\n%s\n</ul>' % "\n".join(
                '<li><a href="%s">%s</a></li>' % (href, html.escape(tr(name)))
                for _, name, href, _ in GAMES))
        elif kind == "keys":
            parts.append("<ul>\n%s\n</ul>" % "\n".join("<li>%s</li>" % tr(t) for t in text))
    parts.append(_language_links(lang, everyone))
    return "\n".join(parts)


def _games(lang):
    tr = lang.tr
    for key, name, href, paras in GAMES:
        body = [_shot(lang, key, tr(name))]
        body += ["<p>%s</p>" % tr(p) for p in paras]
        body.append("<p>%s</p>" % tr(GAME_KEYS))
        _write(lang, href, tr(name), "\n".join(body))


def _credits(lang):
    tr = lang.tr
    works = "\n".join("<li><b>%s</b>, copyright %s: %s</li>" % (
        html.escape(name), html.escape(holders), html.escape(use))
        for name, holders, use in credits.page_works(tr))
    body = "<p>%s</p>\n<ul>\n%s\n</ul>\n<p>%s</p>" % (
        tr(CREDITS[0]) % {"holders": html.escape(credits.PIKABO)}, works, tr(CREDITS[1]))
    _write(lang, "credits.html", tr(CREDITS_TITLE), body)


def _drivers(lang):
    tr = lang.tr
    parts = []
    for kind, text in DRIVERS:
        if kind == "p":
            parts.append("<p>%s</p>" % tr(text))
        elif kind == "h2":
            parts.append("<h2>%s</h2>" % html.escape(tr(text)))
        elif kind == "distributions":
            parts.append("<h2>%s</h2>" % html.escape((" %s " % tr(AND)).join(text)))
        else:
            parts.append("<ul>\n%s\n</ul>" % "\n".join("<li>%s</li>" % tr(t) for t in text))
    _write(lang, "drivers.html", tr(DRIVERS_TITLE), "\n".join(parts))


def _shared_files(root):
    for key, fn in mockups.SCREENS.items():
        path = os.path.join(root, key + ".jpg")
        fn().convert("RGB").save(path, "JPEG", quality=85, optimize=True)
        provenance.made(path)
    for name, (_, folder_of) in FONT_FILES.items():
        provenance.use("fonts-comic-neue", os.path.join(folder_of, name))
        path = os.path.join(root, name)
        shutil.copyfile(os.path.join(folder_of, name), path)
        provenance.made(path)


def build():
    root = os.path.dirname(common.data_path("help/index.html"))
    _shared_files(root)
    everyone = ["en"] + languages()
    for code in everyone:
        lang = _Language(code, root)
        os.makedirs(lang.folder, exist_ok=True)
        _write(lang, "index.html", lang.tr(HELP_TITLE), _index(lang, everyone), home=True)
        _games(lang)
        _credits(lang)
        _drivers(lang)
