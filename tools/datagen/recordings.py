# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The five animal calls of the music game, cut from real recordings.

The dog, the pig, the frog and the cow come from the Tux Paint stamps (Debian's
tuxpaint-stamps-default, under the GNU GPL version 2 or later); the sheep from GCompris's
farm animals (Debian's gcompris-qt-data, under the GNU GPL version 3), a full bleat with its
voice's body, where the Tux Paint sheep is a thin squeak with hiss up to 20 kHz. Each one is
taken whole or, where it runs longer, as its loudest 0.6 to 1.2 seconds; then its DC offset
and the rumble below the animal's voice are filtered out and its ends faded, so it starts
and stops without a click.
"""

import os
import struct
import subprocess
import tempfile
import zlib

import numpy as np

import provenance

RATE = 44100
STAMPS = "/usr/share/tuxpaint/stamps/animals/"
# GCompris keeps each activity's files in a Qt resource bundle: a recording inside one is
# named by the bundle and its path in it.
GCOMPRIS_FARM = ("/usr/share/gcompris-qt/rcc/explore_farm_animals.rcc:"
                 "gcompris/src/activities/explore_farm_animals/resource/animals/")

# Call file -> (Debian package, recording, high-pass corner in Hz). The corner sits below the
# lowest voice partial of the animal: the cow's moo goes down to about 90 Hz, the pig's grunt
# has its fundamental near 72 Hz.
CALLS = {
    "dog": ("tuxpaint-stamps-default", STAMPS + "mammals/dogs/dog.ogg", 70.0),
    "pig": ("tuxpaint-stamps-default", STAMPS + "mammals/pig.ogg", 40.0),
    "frog": ("tuxpaint-stamps-default", STAMPS + "amphibians/frog.ogg", 70.0),
    "cow": ("tuxpaint-stamps-default", STAMPS + "mammals/bovines/cow.ogg", 45.0),
    "sheep": ("gcompris-qt-data", GCOMPRIS_FARM + "sheep.ogg", 70.0),
}

SHORTEST = 0.6
LONGEST = 1.2


def read_qt_resource(bundle, wanted):
    """The bytes of one file of a Qt resource bundle (.rcc): a header, a tree of 22-byte
    nodes (14 before format 2), the names as UTF-16 and the data, each entry its size
    first and zlib-compressed when its flag says so."""
    with open(bundle, "rb") as f:
        b = f.read()
    if b[:4] != b"qres":
        raise ValueError("%s: not a Qt resource bundle" % bundle)
    version, tree, data, names = struct.unpack(">IIII", b[4:20])
    node = 22 if version >= 2 else 14

    def name(offset):
        n, = struct.unpack(">H", b[names + offset:names + offset + 2])
        return b[names + offset + 6:names + offset + 6 + 2 * n].decode("utf-16-be")

    def find(index, prefix):
        at = tree + index * node
        name_offset, flags = struct.unpack(">IH", b[at:at + 6])
        path = prefix + (name(name_offset) if index else "")
        if flags & 2:  # a folder
            count, first = struct.unpack(">II", b[at + 6:at + 14])
            for child in range(first, first + count):
                found = find(child, path + "/" if index else "")
                if found is not None:
                    return found
            return None
        if path != wanted:
            return None
        offset, = struct.unpack(">I", b[at + 10:at + 14])
        size, = struct.unpack(">I", b[data + offset:data + offset + 4])
        blob = b[data + offset + 4:data + offset + 4 + size]
        return zlib.decompress(blob[4:]) if flags & 1 else blob

    found = find(0, "")
    if found is None:
        raise ValueError("%s: no %s" % (bundle, wanted))
    return found


def decode_recording(source):
    """A recording named by its path, or by a bundle's path and its own inside it."""
    bundle, inside = source.split(".rcc:") if ".rcc:" in source else (None, None)
    if bundle is None:
        return decode(source)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, os.path.basename(inside))
        with open(path, "wb") as f:
            f.write(read_qt_resource(bundle + ".rcc", inside))
        return decode(path)


def decode(path):
    """Any audio file as mono float samples at RATE (ffmpeg does the decoding)."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f64le", "-ac", "1",
                          "-ar", str(RATE), "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.float64).copy()


def biquad(x, b, a):
    """Direct form I second-order section; a[0] is 1."""
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        y[i] = out
        x2, x1 = x1, v
        y2, y1 = y1, out
    return y


def highpass(x, corner):
    """Fourth-order Butterworth high-pass: two second-order sections with the Butterworth
    quality factors, so the passband stays flat down to the corner."""
    w = 2 * np.pi * corner / RATE
    for q in (0.5412, 1.3066):
        alpha = np.sin(w) / (2 * q)
        cw = np.cos(w)
        a0 = 1 + alpha
        b = np.array([(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]) / a0
        a = np.array([1.0, -2 * cw / a0, (1 - alpha) / a0])
        x = biquad(x, b, a)
    return x


def frame_energy(x, frame=441):
    n = len(x) // frame
    return np.mean(x[:n * frame].reshape(n, frame) ** 2, axis=1)


def loudest_bounds(x):
    """The window of LONGEST seconds (or the whole sound if it is shorter) holding the most
    energy, with its quiet lead-in and tail dropped down to SHORTEST seconds: its first
    sample and the one after its last."""
    frame = 441
    e = frame_energy(x, frame)
    span = min(len(e), int(LONGEST * RATE / frame))
    sums = np.convolve(e, np.ones(span), "valid")
    start = int(np.argmax(sums))
    e_win = e[start:start + span]
    loud = np.nonzero(e_win > e_win.max() * 10 ** (-45 / 10))[0]
    first, last = loud[0], loud[-1] + 1
    while (last - first) * frame < SHORTEST * RATE and (first > 0 or last < span):
        if first > 0:
            first -= 1
        if last < span:
            last += 1
    return (start + first) * frame, (start + last) * frame


def fade_ends(x, fade_in=0.008, fade_out=0.06):
    x = x.copy()
    a = int(fade_in * RATE)
    b = int(fade_out * RATE)
    x[:a] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, a))
    x[-b:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, b))
    return x


def call(name):
    """One animal call, ready for mastering: at least SHORTEST seconds, silence after the
    faded end where the recording itself is shorter."""
    package, source, corner = CALLS[name]
    x = decode_recording(source)
    x = highpass(x - np.mean(x), corner)
    begin, end = loudest_bounds(x)
    provenance.use(package, source,
                   "cut from %.3f s to %.3f s of %.3f s" % (begin / RATE, end / RATE,
                                                             len(x) / RATE),
                   "DC offset removed, high-pass filtered at %g Hz (4th-order Butterworth)"
                   % corner, "ends faded in 8 ms and out in 60 ms")
    x = fade_ends(x[begin:end])
    return np.pad(x, (0, max(0, int(SHORTEST * RATE) + 1 - len(x))))
