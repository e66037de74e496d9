# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Loudness measuring and mastering of the sounds and the music.

Loudness is EBU R128 integrated loudness, measured by ffmpeg's ebur128 filter, in LUFS.
Its gating blocks are 400 ms long, so a sound shorter than that is measured with silence
after it up to 400 ms: the loudness of the moment in which it is heard.
"""

import re
import subprocess

import numpy as np

RATE = 44100
CEILING_DBTP = -1.0  # true peak every file stays under, so no decoder or mixer clips it
SHORTEST_MEASURED = 0.4
LOUDNESS_STEP = 0.1  # ffmpeg prints loudness to a tenth of a decibel


def _frames(x):
    x = np.asarray(x, np.float64)
    return x[:, None] if x.ndim == 1 else x


def _summary(x):
    """ffmpeg's ebur128 summary of mono or (n, channels) samples, padded to one block."""
    x = _frames(x)
    pad = int(SHORTEST_MEASURED * RATE) + 1 - len(x)
    if pad > 0:
        x = np.pad(x, ((0, pad), (0, 0)))
    out = subprocess.run(
        ["ffmpeg", "-nostats", "-hide_banner", "-f", "f32le", "-ar", str(RATE), "-ac",
         str(x.shape[1]), "-i", "-", "-af", "ebur128=peak=true", "-f", "null", "-"],
        input=x.astype("<f4").tobytes(), capture_output=True, check=True).stderr.decode()
    return out[out.rindex("Summary:"):]


def measure(x):
    """(integrated loudness in LUFS, true peak in dBTP) of mono or (n, channels) samples."""
    summary = _summary(x)
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


def loudness_range(x):
    """EBU R128 loudness range in LU: how far the quiet and the loud passages lie apart,
    which shrinks as a piece is compressed."""
    return float(re.search(r"LRA:\s+(-?[\d.]+) LU", _summary(x)).group(1))


def decode_file(path):
    """A sound file as the game decodes it: (n, channels) float samples at RATE."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ar", str(RATE),
                          "-"], capture_output=True, check=True).stdout
    channels = int(subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "stream=channels", "-of", "csv=p=0", path],
        capture_output=True, check=True, text=True).stdout.split()[0])
    return np.frombuffer(raw, "<f4").reshape(-1, channels)


def measure_file(path):
    """(integrated loudness, true peak) of a sound file as the game decodes it."""
    return measure(decode_file(path))


def _block_peaks(x, block):
    n = -(-len(x) // block)
    return np.pad(np.abs(x).max(axis=1), (0, n * block - len(x))).reshape(n, block).max(axis=1)


def _gain_curve(want, length, block, attack, release):
    """Per-sample gain from the gain each block wants: it glides down over the attack time
    ahead of a block that wants less, so a peak is lowered smoothly rather than cut, and
    recovers with the release time. It never stands above a block's own wish."""
    ahead = max(1, int(round(attack * RATE / block)))
    window = np.lib.stride_tricks.sliding_window_view(
        np.pad(want, (0, ahead), constant_values=1.0), ahead + 1)
    held = window.min(axis=1)  # the lowest wish of each block and the ones just after it
    k = 1 - np.exp(-block / (release * RATE))
    gain = np.empty(len(held))
    g = 1.0
    for i, w in enumerate(held):
        g = w if w < g else g + (w - g) * k
        gain[i] = g
    # Averaged over the blocks before: every block in that span held this block's wish.
    glide = np.convolve(np.pad(gain, (ahead, 0), mode="edge"), np.ones(ahead + 1) / (ahead + 1),
                        "valid")
    # A straight line from block edge to block edge, each edge taking the lower gain of
    # its two blocks: inside a block the curve never rises above that block's own gain.
    edges = np.minimum(np.concatenate([[glide[0]], glide]), np.concatenate([glide, [glide[-1]]]))
    return np.interp(np.arange(length), np.arange(len(glide) + 1) * block, edges)


def limit(x, ceiling_db, attack=0.002, release=0.02, block=16):
    """Look-ahead peak limiter, linked across channels; no sample passes the ceiling.
    Returns the samples and the gain curve."""
    x = _frames(x)
    ceiling = 10 ** (ceiling_db / 20)
    want = np.minimum(1.0, ceiling / np.maximum(_block_peaks(x, block), 1e-12))
    curve = _gain_curve(want, len(x), block, attack, release)
    return x * curve[:, None], curve


def _lowpass_taps(corner, taps):
    """Linear-phase windowed-sinc low-pass (Blackman), unity gain at 0 Hz."""
    t = np.arange(taps) - (taps - 1) / 2
    h = np.sinc(2 * corner / RATE * t) * np.blackman(taps)
    return h / h.sum()


def _convolve(x, h, chunk=1 << 18):
    """x (n, channels) filtered by the odd-length linear-phase h, delay removed:
    overlap-add in chunks, so a long piece never needs one huge transform."""
    half = (len(h) - 1) // 2
    size = 1 << int(np.ceil(np.log2(chunk + len(h) - 1)))
    spectrum = np.fft.rfft(h, size)[:, None]
    out = np.zeros((len(x) + len(h) - 1, x.shape[1]))
    for start in range(0, len(x), chunk):
        part = x[start:start + chunk]
        y = np.fft.irfft(np.fft.rfft(part, size, axis=0) * spectrum, size, axis=0)
        out[start:start + len(part) + len(h) - 1] += y[:len(part) + len(h) - 1]
    return out[half:half + len(x)]


def split_bands(x, corners, taps=2047):
    """x cut into len(corners) + 1 frequency bands that add up to x again exactly: each
    band the difference of two linear-phase low-passes, so no band shifts in time."""
    x = _frames(x)
    lows = [_convolve(x, _lowpass_taps(c, taps)) for c in corners]
    edges = [np.zeros_like(x)] + lows + [x]
    return [b - a for a, b in zip(edges, edges[1:])]


def compress_bands(x, corners, above_db, ratio, attack=0.005, release=0.15, block=64,
                   measured=slice(None)):
    """Multiband compressor: in each band, the peaks standing more than above_db over the
    band's own RMS level (over x[measured]) are pulled down by the ratio. A loud note in
    one band leaves the others alone, so the held notes under a plucked tune do not pump.
    Returns the samples and, per band, the gain reduction in dB as a curve."""
    out = np.zeros_like(_frames(x))
    reductions = []
    for band in split_bands(x, corners):
        rms_db = 10 * np.log10(np.mean(band[measured] ** 2) + 1e-30)
        over = 20 * np.log10(np.maximum(_block_peaks(band, block), 1e-12)) - (rms_db + above_db)
        want = 10 ** (-np.maximum(0.0, over) * (1 - 1 / ratio) / 20)
        curve = _gain_curve(want, len(band), block, attack, release)
        out += band * curve[:, None]
        reductions.append(-20 * np.log10(curve))
    return out, reductions


def master(x, target_lufs, measured=slice(None), most_limiting=4.0, attack=0.002,
           release=0.02, ceiling_db=CEILING_DBTP):
    """Scales x to target_lufs, measured over x[measured] (a music loop's middle pass).
    Peaks that would then pass the ceiling are limited, by at most most_limiting dB (more
    would be heard), gliding down over the attack time and recovering with the release
    time in seconds. Returns the samples (n, channels) and the limiter's gain reduction
    in dB per sample (all zero when no peak needed it)."""
    x = _frames(x)
    reduction = np.zeros(len(x))
    for _ in range(25):
        lufs, peak = measure(x[measured])
        gain = target_lufs - lufs
        x = x * 10 ** (gain / 20)
        # Sample peaks are held a little under the ceiling: true peaks between samples
        # stand up to about half a decibel higher.
        if 20 * np.log10(np.abs(x).max()) > ceiling_db - 0.6:
            x, curve = limit(x, ceiling_db - 0.6, attack, release)
            reduction -= 20 * np.log10(curve)
            if reduction.max() > most_limiting:
                raise ValueError("%.1f LUFS needs %.1f dB of limiting" % (target_lufs,
                                                                          reduction.max()))
        if abs(gain) < 0.05:
            break
    lufs, peak = measure(x[measured])
    if peak > ceiling_db or abs(lufs - target_lufs) > 0.2:
        raise ValueError("mastered to %.1f LUFS, %.1f dBTP" % (lufs, peak))
    return x, reduction


def master_encoded(x, target_lufs, write, path, measured=slice(None), **limiting):
    """Masters x to target_lufs and writes it with write(samples) to path, a lossy file:
    its encoder shifts the loudness of a short sound a little and lets true peaks stand
    higher than they were, so the file is decoded again and measured, and mastered again
    with the aim and the ceiling moved by what the encoder changed. Returns the limiter's
    gain reduction in dB per sample."""
    aim, ceiling = target_lufs, CEILING_DBTP
    for _ in range(6):
        y, reduction = master(x, aim, measured, ceiling_db=ceiling, **limiting)
        write(y)
        lufs, peak = measure_file(path)
        if peak <= CEILING_DBTP and abs(lufs - target_lufs) < LOUDNESS_STEP * 1.5:
            return reduction
        aim += target_lufs - lufs
        ceiling -= max(0.0, peak - CEILING_DBTP + 0.05)
    raise ValueError("%s: %.1f LUFS, %.1f dBTP once encoded" % (path, lufs, peak))
