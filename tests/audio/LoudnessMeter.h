// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loudness and peaks as a broadcast meter reads them (EBU R128, ITU-R BS.1770): the K-weighted
// power of every channel summed, so that a mono sound played on both channels reads 3 dB
// louder than the same sound as one channel, as it is heard.
#pragma once

#include <cstdint>
#include <vector>

// Samples of one or more channels at a rate, full scale 1.0.
struct KChannels {
    long rate = 44100;
    std::vector<std::vector<double>> channel;
};

// Interleaved 16-bit stereo, as a mixer writes it.
KChannels FromStereo16(const std::vector<int16_t>& interleaved, long rate);

// Integrated loudness in LUFS: 400 ms blocks every 100 ms, gated at -70 LUFS and then at 10 LU
// under their mean. A sound shorter than a block is measured with silence after it up to
// 400 ms, the moment in which it is heard. -70 for silence.
double IntegratedLoudness(const KChannels& sound);
// The loudest 3-second window (short-term loudness, every 100 ms), with silence after a
// sound shorter than that: how loud the moment around the sound is.
double MaxShortTermLoudness(const KChannels& sound);
// The highest the waveform rises, at the samples and at three points between each two (a
// windowed sinc at four times the rate), in dB of full scale.
double TruePeakDb(const KChannels& sound);
