# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Who made what the data is made of.

WORKS names every work the generator takes from, by the Debian package it comes in: its
holders, its licence and what the generator does with it. Which files carry which work is
not written here but recorded while the generator makes them (provenance.py), so the
copyright file's data part (resources/copyright/data-files.dep5), the REUSE information
(.reuse/dep5) and the help pages' credits page all follow from what was really used, and a
file the generator did not make has no entry at all.

A new work is one more entry of WORKS; a new source inside a work (another recording) needs
nothing here unless it has holders of its own, which go in its `items`.
"""

import os
import subprocess

import provenance
from languages import N_

PIKABO = "2026 The Pikabo developers"
ROOT = provenance.ROOT

# Short names of the copyright file and their SPDX identifiers.
SPDX = {"GPL-3+": "GPL-3.0-or-later", "GPL-3": "GPL-3.0-only", "GPL-2+": "GPL-2.0-or-later",
        "Apache-2.0": "Apache-2.0", "MIT": "MIT", "OFL-1.1": "OFL-1.1", "CC0-1.0": "CC0-1.0"}

# Each work: its name and holders; its licence; "own" when the file is new work of Pikabo's
# drawn or rendered from it (the file then carries both licences), "edit" when the file is
# the work itself edited (it keeps the work's licence alone), "copy" when it is an unedited
# copy; `items` gives holders of single sources within the work; `page` is what the credits
# page says of it.
WORKS = {
    "fonts-noto-color-emoji": dict(
        name="Noto Color Emoji",
        copyright=["2013-2017 Google Inc.", "Arjen Nienhuis <a.g.nienhuis@gmail.com>"],
        license="Apache-2.0", mode="own",
        what="emoji artwork of Noto Color Emoji (Debian package fonts-noto-color-emoji), "
             "under the Apache License 2.0, modified by the Pikabo data generator: each "
             "emoji rendered from the font, cropped, scaled down, recoloured at its edges "
             "and composed with drawn shapes and lettering into a new picture",
        page=N_("the animals and objects in the pictures; emoji artwork under the Apache "
             "License 2.0 (the font itself under the SIL Open Font License 1.1), rendered "
             "from the font, cropped, scaled down, recoloured at the edges and composed "
             "into new pictures.")),
    "tuxpaint-stamps-default": dict(
        name="Tux Paint Stamps",
        copyright=["2002-2022 Bill Kendrick <bill@newbreedsoftware.com> and the Tux Paint "
                   "Stamps contributors"],
        license="GPL-2+", mode="edit",
        items={
            "/usr/share/tuxpaint/stamps/animals/mammals/dogs/dog.ogg": "childsplay",
            "/usr/share/tuxpaint/stamps/animals/mammals/pig.ogg": "childsplay",
            "/usr/share/tuxpaint/stamps/animals/amphibians/frog.ogg": "childsplay",
            "/usr/share/tuxpaint/stamps/animals/mammals/bovines/cow.ogg": "childsplay",
        },
        what="animal recordings of the Tux Paint Stamps (Debian package "
             "tuxpaint-stamps-default), under the GNU General Public License version 2 or "
             "later, edited by the Pikabo data generator as listed",
        page=N_("the recordings of the music game's dog, pig, frog and cow, under the GNU "
             "General Public License version 2 or later; cut, filtered, faded and levelled "
             "for Pikabo.")),
    "gcompris-qt-data": dict(
        name="GCompris",
        copyright=["2000, 2008 Bruno Coudoin and others", "Franck Doucet"],
        license="GPL-3", mode="edit",
        what="sheep of GCompris's farm animals (Debian package gcompris-qt-data, whose "
             "copyright file gives its explore_farm_animals/resource/animals/* to Bruno "
             "Coudoin and others and Franck Doucet, under the GNU General Public License "
             "version 3), edited by the Pikabo data generator as listed",
        page=N_("the recording of the music game's sheep, from its farm animals, under the GNU "
             "General Public License version 3; cut, filtered, faded and levelled for "
             "Pikabo.")),
    "musescore-general-soundfont-small": dict(
        name="MuseScore General Lite sound font",
        copyright=["2018-2021 S. Christian Collins", "2014-2017 Michael Cowgill",
                   "2000-2002, 2008 Frank Wen <getfrank@gmail.com>", "2002 Ethan Winer",
                   "2016 Michael Schorsch"],
        license="MIT", mode="own",
        what="instruments of the MuseScore General Lite sound font (Debian package "
             "musescore-general-soundfont-small), under the MIT License (some of its "
             "samples are in the public domain or under CC0), through which FluidSynth "
             "renders the music the generator composes",
        page=N_("the instruments of the music and the jingles, under the MIT License; from "
             "the Fluid (R3) GM sound font of Frank Wen and its mono version by Michael "
             "Cowgill.")),
    "fonts-comic-neue": dict(
        name="Comic Neue",
        copyright=["2014-2016 Craig Rozynski", "2014 Hrant Papazian", "2016 Brandon Schoech"],
        license="OFL-1.1", mode="copy",
        what="the Comic Neue font (Debian package fonts-comic-neue), unmodified, for the "
             "help pages",
        page=N_("the lettering of the pictures and of these pages; SIL Open Font License 1.1.")),
}

# Holders and origins of single sources, as the works' own records give them.
ORIGINS = {
    "childsplay": dict(
        copyright="2002-2005 Stas Zytkiewicz <childsplay@users.sf.net>",
        note=N_("imported into the Tux Paint Stamps from Childsplay (adapted by Pere Pujal i "
             "Carabantes), as the stamps' changelog records under 2007.July.1")),
}


def _origin(package, item):
    key = WORKS[package].get("items", {}).get(item)
    return ORIGINS[key] if key else None


def _describe(package, item, entry):
    """One source of a file, for its comment: the emoji, or the recording and its edits."""
    if package == "fonts-noto-color-emoji":
        return item
    text = "%s (%s %s)" % (item, package, entry["version"])
    origin = _origin(package, item)
    if origin:
        text += ", " + origin["note"]
    edits = entry["items"][item]
    if edits:
        text += ": " + "; ".join(edits)
    return text


def licence_of(sources):
    """(copyright lines, licence names) of a file made of these sources."""
    lines, names = [], []
    own = True
    for package in sorted(sources):
        work = WORKS.get(package)
        if work is None:
            raise ValueError("the generator used %s, which WORKS does not name" % package)
        if work["mode"] != "own":
            own = False
        lines += [c for c in work["copyright"] if c not in lines]
        for item in sorted(sources[package]["items"]):
            origin = _origin(package, item)
            if origin and origin["copyright"] not in lines:
                lines.append(origin["copyright"])
        if work["license"] not in names:
            names.append(work["license"])
    copied = sources and all(WORKS[p]["mode"] == "copy" for p in sources)
    if own:
        names = ["GPL-3+"] + names
    if not copied:
        lines = [PIKABO] + lines
    return lines, names


def _groups():
    """The files grouped by holders and licence, each with its sources, in a fixed order."""
    groups = {}
    for rel, sources in sorted(provenance.files().items()):
        if not os.path.exists(os.path.join(ROOT, rel)):
            continue
        lines, names = licence_of(sources)
        groups.setdefault((tuple(lines), tuple(names)), []).append((rel, sources))
    return groups


def _wrap(text, width=72):
    words = text.split()
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width - 1:
            lines.append(line)
            line = w
        else:
            line = w if not line else line + " " + w
    lines.append(line)
    return lines


def _comment(files):
    packages = sorted({p for _, sources in files for p in sources})
    if not packages:
        text = ["Written by the Pikabo data generator (tools/datagen) from nothing but "
                "its own code: drawn, synthesised, composed or written there."]
    else:
        text = ["Made by the Pikabo data generator (tools/datagen) from the %s."
                % "; and the ".join(WORKS[p]["what"] for p in packages)]
    for rel, sources in files:
        parts = [_describe(p, item, sources[p]) for p in sorted(sources)
                 for item in sorted(sources[p]["items"])]
        if parts:
            text.append("%s: %s." % (rel, "; ".join(parts)))
    out = []
    for i, t in enumerate(text):
        if i:
            out.append(".")
        out += _wrap(t)
    return "Comment: " + out[0] + "".join("\n " + c for c in out[1:])


def _paragraph(files, lines, license_text):
    return "\n".join(["Files: " + "\n ".join(rel for rel, _ in files),
                      "Copyright: " + "\n ".join(lines),
                      "License: " + license_text])


def uncovered():
    """Files under data/ that the generator did not make, by the ledger."""
    known = set(provenance.files())
    found = []
    for folder, _, names in os.walk(os.path.join(ROOT, "data")):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")
            if rel not in known:
                found.append(rel)
    return sorted(found)


def write_copyright():
    """The copyright file's data part and the REUSE file, both from the ledger."""
    missing = uncovered()
    if missing:
        raise ValueError("the generator did not make " + ", ".join(missing))
    debian, reuse = [], []
    for (lines, names), files in _groups().items():
        debian.append(_paragraph(files, lines, " and ".join(names)) + "\n" + _comment(files))
        reuse.append(_paragraph(files, lines, " AND ".join(SPDX[n] for n in names)))
    path = os.path.join(ROOT, "resources", "copyright", "data-files.dep5")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n\n".join(debian) + "\n")
    with open(os.path.join(ROOT, "resources", "copyright", "reuse-static.dep5"),
              encoding="utf-8") as f:
        header = f.read().rstrip("\n")
    with open(os.path.join(ROOT, ".reuse", "dep5"), "w", encoding="utf-8") as f:
        f.write(header + "\n\n" + "\n\n".join(reuse) + "\n")
    write_debian_copyright()


def write_debian_copyright():
    """debian/copyright: the copyright file the build assembles, from the same parts in the
    same order (resources/copyright/CMakeLists.txt)."""
    parts = os.path.join(ROOT, "resources", "copyright")
    subprocess.run(["cmake", "-DPARTS=" + ";".join(
        os.path.join(parts, p) for p in ("header.dep5", "code-files.dep5", "data-files.dep5")),
        "-DLICENSES=" + os.path.join(parts, "licenses.dep5"),
        "-DOUTPUT=" + os.path.join(ROOT, "debian", "copyright"),
        "-P", os.path.join(parts, "AssembleCopyright.cmake")], check=True)


def page_works(translate=lambda text: text):
    """(name, holders, what) of each work, for the credits page, its words given by
    `translate` (the page's language)."""
    out = []
    for package, work in WORKS.items():
        holders = list(work["copyright"])
        for key in sorted(set(work.get("items", {}).values())):
            origin = ORIGINS[key]
            holders.append("%s (%s)" % (origin["copyright"], translate(origin["note"])))
        out.append((work["name"], "; ".join(holders), translate(work["page"])))
    return out
