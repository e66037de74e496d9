// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures how loud a sound is and how high its waveform rises. Both loudness figures come from
// WindowPowers, which filters each channel, squares and adds the results, and hands back mean
// powers that Lufs turns into a logarithmic figure. The true peak skips the filters and works on
// the plain samples. Nothing is kept between calls.
constexpr double kPi = 3.14159265358979323846;

// One second-order section, direct form I.
struct KBiquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves on first; the other way round, x2 would receive the new sample and
        // the one before it would be lost.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting: a high shelf for the head, then a high pass, designed for the sound's own
// rate from their analogue prototypes.
std::vector<KBiquad> KWeighting(double rate) {
    double k = std::tan(kPi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    // Every coefficient is already divided by a0, so Run needs no division of its own.
    KBiquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q1 + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q1 + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    // The first three coefficients sum to zero, so a constant offset in the sound adds no lasting
    // power.
    KBiquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    return {shelf, highPass};
}

double Lufs(double energy) {
    // The floor keeps the logarithm finite: zero energy reads about -300.7 instead of minus
    // infinity.
    return -0.691 + 10.0 * std::log10(std::max(energy, 1e-30));
}

// The mean K-weighted power, summed over the channels, of each window of `window` seconds
// taken every 100 ms, the sound padded with silence to at least one window.
std::vector<double> WindowPowers(const KChannels& sound, double window) {
    // The first channel sets the length measured; a shorter channel counts as silence past its
    // end.
    const size_t length = sound.channel.empty() ? 0 : sound.channel[0].size();
    const size_t block = static_cast<size_t>(sound.rate * window);
    const size_t step = static_cast<size_t>(sound.rate / 10);
    const size_t padded = std::max(block, length);
    std::vector<double> power(padded, 0.0);
    for (const std::vector<double>& samples : sound.channel) {
        // Filters remember earlier samples, so each channel starts with fresh ones.
        std::vector<KBiquad> filters = KWeighting(static_cast<double>(sound.rate));
        for (size_t i = 0; i < padded; ++i) {
            double v = i < samples.size() ? samples[i] : 0.0;
            for (KBiquad& f : filters) {
                v = f.Run(v);
            }
            power[i] += v * v;
        }
    }
    // sums[i] holds the power of all frames before i, so any window costs one subtraction however
    // long it is.
    std::vector<double> sums(padded + 1, 0.0);
    for (size_t i = 0; i < padded; ++i) {
        sums[i + 1] = sums[i] + power[i];
    }
    std::vector<double> windows;
    // Only whole windows count. One second at 44100 Hz with 0.4 s windows gives starts 0 to 26460
    // in steps of 4410, seven in all.
    for (size_t start = 0; start + block <= padded; start += step) {
        windows.push_back((sums[start + block] - sums[start]) / static_cast<double>(block));
    }
    return windows;
}

} // namespace

KChannels FromStereo16(const std::vector<int16_t>& interleaved, long rate) {
    KChannels sound;
    sound.rate = rate;
    sound.channel.resize(2);
    // Testing i + 1 drops a last sample without a partner and copes with an empty vector.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        sound.channel[0].push_back(interleaved[i] / 32768.0);
        sound.channel[1].push_back(interleaved[i + 1] / 32768.0);
    }
    return sound;
}

double IntegratedLoudness(const KChannels& sound) {
    const std::vector<double> blocks = WindowPowers(sound, 0.4);
    // Averages powers, not decibels, over the blocks strictly above the gate; 0 means that none
    // passed.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double e : blocks) {
            if (Lufs(e) > gate) {
                sum += e;
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) {
        return -70.0;
    }
    // With a first mean of -20 the second gate is -30. The loudest block is never under the mean,
    // so at least one block passes.
    return Lufs(gatedMean(Lufs(absolute) - 10.0));
}

double MaxShortTermLoudness(const KChannels& sound) {
    const std::vector<double> windows = WindowPowers(sound, 3.0);
    return windows.empty() ? -70.0 : Lufs(*std::max_element(windows.begin(), windows.end()));
}

double TruePeakDb(const KChannels& sound) {
    const int half = 8; // taps on either side of the point
    double taps[3][2 * half];
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 2 * half; ++k) {
            // The point lies (p + 1) quarters of a sample after tap 7. For p = 0, t runs from 7.25
            // down to -7.75, inside the window's reach of 8.
            const double t = (p + 1) / 4.0 - (k - half + 1); // point minus tap, in samples
            const double window = 0.5 + 0.5 * std::cos(kPi * t / half);
            taps[p][k] = (t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t)) * window;
        }
    }
    double peak = 0;
    for (const std::vector<double>& x : sound.channel) {
        const long n = static_cast<long>(x.size());
        for (long i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(x[i]));
            // The taps reach from x[i - 7] to x[i + 8]. Nearer the ends only the samples
            // themselves count, as they do throughout a sound of fewer than 16 samples.
            if (i < half - 1 || i + half >= n) {
                continue;
            }
            for (const auto& phase : taps) {
                double v = 0;
                for (int k = 0; k < 2 * half; ++k) {
                    v += phase[k] * x[i + k - half + 1];
                }
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}
