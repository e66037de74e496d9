# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What every generated file is made of, written down while it is made.

The generator calls use() where it takes something from another work (an emoji from the
font, a recording, the sound font, a font file), edited() for what it then does to it,
inherit() where it draws one generated file into another, and made() when it writes a
file: the file is then made of everything used since the previous file was written. The
ledger (resources/copyright/data-sources.json) keeps the answer for every file, so that a
step run alone leaves the other files' entries as they were; credits.py writes the
copyright files from it, and a file that is not in the ledger has no licence.
"""

import json
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEDGER = os.path.join(ROOT, "resources", "copyright", "data-sources.json")

_pending = {}  # package -> {item: [edits]}
_ledger = None
_versions = {}


def _load():
    global _ledger
    if _ledger is None:
        _ledger = {}
        if os.path.exists(LEDGER):
            with open(LEDGER, encoding="utf-8") as f:
                _ledger = json.load(f)
        _ledger.setdefault("files", {})
    return _ledger


def _relative(path):
    path = os.path.abspath(path)
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def version(package):
    """The Debian version of the package the generator took the work from."""
    if package not in _versions:
        _versions[package] = subprocess.run(
            ["dpkg-query", "-W", "-f", "${Version}", package], capture_output=True,
            text=True, check=True).stdout.strip()
    return _versions[package]


def _merge(into, sources):
    for package, entry in sources.items():
        target = into.setdefault(package, {"version": entry["version"], "items": {}})
        target["version"] = entry["version"]
        for item, edits in entry["items"].items():
            known = target["items"].setdefault(item, [])
            known.extend(e for e in edits if e not in known)


def use(package, item, *edits):
    """The file being made takes `item` (a file, an emoji) from the Debian package."""
    _merge(_pending, {package: {"version": version(package), "items": {item: list(edits)}}})


def edited(edit):
    """What was done to everything the file being made took from other works so far."""
    for entry in _pending.values():
        for edits in entry["items"].values():
            if edit not in edits:
                edits.append(edit)


def inherit(path):
    """The file being made draws in the generated file at path, and so what it is made of."""
    rel = _relative(path)
    entry = _load()["files"].get(rel)
    if entry is None:
        raise ValueError("%s is drawn in but was never made by the generator" % rel)
    _merge(_pending, entry)


def made(path):
    """The file at path is written: it holds what was used since the last file was."""
    global _pending
    ledger = _load()
    rel = _relative(path)
    # A file written again in the same run (mastered once more after encoding) keeps what
    # it had; one from an earlier run starts afresh.
    if rel not in _written:
        ledger["files"][rel] = {}
        _written.add(rel)
    _merge(ledger["files"][rel], _pending)
    _pending = {}
    with open(LEDGER, "w", encoding="utf-8") as f:
        json.dump(ledger, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")


_written = set()


def files():
    """Every file in the ledger, with what it is made of."""
    return _load()["files"]
