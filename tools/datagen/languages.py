# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The languages of the help pages and the driver page, from the game's own catalogs.

The texts the generator writes into pages and pictures are marked with N_() where they are
written down and translated with translator(language) where they are used, so xgettext puts
them in po/pikabo.pot beside the program's texts, and the translations come from the same
po/LANG.po files as the program's. English is the text itself.
"""

import ast
import os
import re

import provenance

PO_FOLDER = os.path.join(provenance.ROOT, "po")


def N_(text):
    """Marks a text for translation; it is translated where it is used."""
    return text


def languages():
    """The languages of po/LINGUAS, in its order."""
    with open(os.path.join(PO_FOLDER, "LINGUAS"), encoding="utf-8") as f:
        return [line.strip() for line in f if re.fullmatch(r"[A-Za-z_]+", line.strip())]


def _unquote(lines):
    return "".join(ast.literal_eval(line) for line in lines)


def read_catalog(path):
    """msgid -> msgstr for every translated entry of a PO file that needs no review."""
    catalog = {}
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    for block in blocks:
        lines = [line.strip() for line in block.strip().split("\n")]
        if any(line.startswith("#,") and "fuzzy" in line for line in lines):
            continue
        field, parts = None, {"msgid": [], "msgstr": []}
        for line in lines:
            if line.startswith("#"):
                continue
            m = re.match(r"(msgid|msgstr) (\".*\")$", line)
            if m:
                field = m.group(1)
                parts[field].append(m.group(2))
            elif line.startswith('"') and field:
                parts[field].append(line)
        msgid, msgstr = _unquote(parts["msgid"]), _unquote(parts["msgstr"])
        if msgid and msgstr:
            catalog[msgid] = msgstr
    return catalog


def translator(language):
    """The function that gives a text in `language` ("en" gives it unchanged). A text the
    catalog lacks is an error: every page is made whole in every language."""
    if language == "en":
        return lambda text: text
    catalog = read_catalog(os.path.join(PO_FOLDER, language + ".po"))

    def translate(text):
        if text not in catalog:
            raise KeyError("po/%s.po does not translate %r (run the pikabo_update_po target "
                           "and translate it)" % (language, text[:60]))
        return catalog[text]
    return translate


def html_language(language):
    """The page's lang attribute: "pt_BR" is written "pt-BR" in HTML."""
    return language.replace("_", "-")
