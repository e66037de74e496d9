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


def _frames(x):
    x = np.asarray(x, np.float64)
    return x[:, None] if x.ndim == 1 else x


def measure(x):
    """(integrated loudness in LUFS, true peak in dBTP) of mono or (n, channels) samples."""
    x = _frames(x)
    pad = int(SHORTEST_MEASURED * RATE) + 1 - len(x)
    if pad > 0:
        x = np.pad(x, ((0, pad), (0, 0)))
    out = subprocess.run(
        ["ffmpeg", "-nostats", "-hide_banner", "-f", "f32le", "-ar", str(RATE), "-ac",
         str(x.shape[1]), "-i", "-", "-af", "ebur128=peak=true", "-f", "null", "-"],
        input=x.astype("<f4").tobytes(), capture_output=True, check=True).stderr.decode()
    summary = out[out.rindex("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


def measure_file(path):
    """(integrated loudness, true peak) of a sound file as the game decodes it."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ar", str(RATE),
                          "-"], capture_output=True, check=True).stdout
    channels = int(subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "stream=channels", "-of", "csv=p=0", path],
        capture_output=True, check=True, text=True).stdout.split()[0])
    return measure(np.frombuffer(raw, "<f4").reshape(-1, channels))


def limit(x, ceiling_db, block=32, release=0.02):
    """Look-ahead peak limiter, linked across channels: the gain falls over one block
    before a peak and recovers with the release time; no sample is clipped."""
    x = _frames(x)
    ceiling = 10 ** (ceiling_db / 20)
    n = -(-len(x) // block)
    padded = np.pad(np.abs(x).max(axis=1), (0, n * block - len(x)))
    peaks = padded.reshape(n, block).max(axis=1)
    want = np.minimum(1.0, ceiling / np.maximum(peaks, 1e-12))
    k = 1 - np.exp(-block / (release * RATE))
    gain = np.empty(n)
    g = 1.0
    for i, w in enumerate(want):
        g = w if w < g else g + (w - g) * k
        gain[i] = g
    # A straight line from block edge to block edge, each edge taking the lower gain of
    # its two blocks: inside a block the curve never rises above that block's own gain.
    edges = np.minimum(np.concatenate([[gain[0]], gain]), np.concatenate([gain, [gain[-1]]]))
    curve = np.interp(np.arange(len(x)), np.arange(n + 1) * block, edges)
    return x * curve[:, None]


def master(x, target_lufs, measured=slice(None), most_limiting=6.0, release=0.02):
    """Scales x to target_lufs, measured over x[measured] (a music loop's middle pass).
    Peaks that would then pass the ceiling are limited, by at most most_limiting dB
    (more would squash the sound), recovering with the release time in seconds. Returns the samples (n, channels) and the deepest
    limiting in dB (0 when none was needed)."""
    x = _frames(x)
    deepest = 0.0
    for _ in range(25):
        lufs, peak = measure(x[measured])
        gain = target_lufs - lufs
        x = x * 10 ** (gain / 20)
        sample_peak = 20 * np.log10(np.abs(x).max())
        # Sample peaks are held a little under the ceiling: true peaks between samples
        # stand up to about half a decibel higher.
        over = sample_peak - (CEILING_DBTP - 0.6)
        if over > 0:
            deepest = max(deepest, over)
            if deepest > most_limiting:
                raise ValueError("%.1f LUFS needs %.1f dB of limiting" % (target_lufs, over))
            x = limit(x, CEILING_DBTP - 0.6, release=release)
        if abs(gain) < 0.05:
            break
    lufs, peak = measure(x[measured])
    if peak > CEILING_DBTP or abs(lufs - target_lufs) > 0.2:
        raise ValueError("mastered to %.1f LUFS, %.1f dBTP" % (lufs, peak))
    return x, deepest
