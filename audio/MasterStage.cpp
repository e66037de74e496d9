// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/MasterStage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// How early a peak is seen: the gain glides down over this time instead of jumping, which a
// jump would make heard as a crackle.
constexpr double kLookAheadSeconds = 0.0015;
// How fast the gain comes back: slow enough that it does not follow the waveform (which
// distorts) and fast enough that the quiet after a loud strike is not held down (which pumps).
constexpr double kReleaseSeconds = 0.08;

} // namespace

KMasterStage::KMasterStage(uint32_t rate)
    : gain(static_cast<float>(std::pow(10.0, kMasterGainDb / 20.0))),
      ceiling(static_cast<float>(32768.0 * std::pow(10.0, kMasterCeilingDb / 20.0))),
      lookAhead(std::max<uint32_t>(kHalfTaps, static_cast<uint32_t>(rate * kLookAheadSeconds))),
      release(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate)))) {
    // The points between two samples a true-peak meter reads, from a windowed sinc.
    for (uint32_t p = 0; p < kPhases; ++p) {
        for (uint32_t k = 0; k < 2 * kHalfTaps; ++k) {
            const double t =
                (p + 1) / 4.0 - (static_cast<double>(k) - static_cast<double>(kHalfTaps) + 1.0);
            const double window = 0.5 + 0.5 * std::cos(kPi * t / kHalfTaps);
            taps[p][k] =
                static_cast<float>((t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t)) * window);
        }
    }
    pendingFrames = lookAhead + 2 * kHalfTaps + 1;
    pending.assign(static_cast<size_t>(pendingFrames) * 2, 0.0f);
    required.assign(lookAhead + 1, 1.0f);
    held.assign(lookAhead + 1, 1.0f);
}

// The highest the waveform of either channel rises at the frame `index` of the ring and
// between it and the next one; the ring holds kHalfTaps frames on either side of it.
float KMasterStage::PeakAt(uint32_t index) const {
    float peak = 0.0f;
    for (uint32_t c = 0; c < 2; ++c) {
        float around[2 * kHalfTaps];
        for (uint32_t k = 0; k < 2 * kHalfTaps; ++k) {
            const uint32_t frame = (index + pendingFrames + k + 1 - kHalfTaps) % pendingFrames;
            around[k] = pending[frame * 2 + c];
        }
        peak = std::max(peak, std::abs(around[kHalfTaps - 1]));
        for (const float* phase : taps) {
            float v = 0.0f;
            for (uint32_t k = 0; k < 2 * kHalfTaps; ++k) {
                v += phase[k] * around[k];
            }
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

// The gain for the frame leaving the look-ahead now: the lowest any frame in the look-ahead
// asks for, held and released, then averaged over the look-ahead, so that it has glided all
// the way down by the time the frame that asked for it is played.
float KMasterStage::NextGain(float wanted) {
    required[slot] = wanted;
    const float lowest = *std::min_element(required.begin(), required.end());
    heldGain = lowest < heldGain ? lowest : heldGain + (lowest - heldGain) * release;
    held[slot] = heldGain;
    slot = (slot + 1) % static_cast<uint32_t>(held.size());
    float sum = 0.0f;
    for (float h : held) {
        sum += h;
    }
    return sum / static_cast<float>(held.size());
}

void KMasterStage::Process(const float* in, int16_t* out, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
        newest = (newest + 1) % pendingFrames;
        pending[newest * 2] = in[i * 2] * gain;
        pending[newest * 2 + 1] = in[i * 2 + 1] * gain;
        const uint32_t seen = (newest + pendingFrames - kHalfTaps) % pendingFrames;
        const float peak = PeakAt(seen);
        const float g = NextGain(peak > ceiling ? ceiling / peak : 1.0f);
        deepest = std::min(deepest, g);
        const uint32_t played = (seen + pendingFrames - lookAhead) % pendingFrames;
        for (uint32_t c = 0; c < 2; ++c) {
            // The clamp only ever catches rounding: the gain has already brought every
            // sample under the ceiling.
            const float v = std::clamp(pending[played * 2 + c] * g, -ceiling, ceiling);
            out[i * 2 + c] = static_cast<int16_t>(std::nearbyint(v));
        }
    }
}

float KMasterStage::TakeDeepestReductionDb() {
    const float db = -20.0f * std::log10(deepest);
    deepest = 1.0f;
    return db;
}
