// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The last stage of the mix before the device: one fixed gain for everything the game plays,
// then a true-peak limiter with look-ahead. The scenes' volumes and the volume table take 10
// to 37 dB off every sound, which leaves the whole game faint at a normal system volume; the
// gain gives that back at once for every sound alike, so the balance inside each scene stays
// as it is, and the limiter keeps the few moments that would then pass the ceiling under it,
// gliding down ahead of a peak and back up slowly, so that nothing is clipped, nothing
// crackles and nothing pumps. The same input always gives the same output.
#pragma once

#include <cstdint>
#include <vector>

// The fixed gain of the whole mix, in decibels.
constexpr float kMasterGainDb = 20.0f;
// The highest the waveform may rise, samples and the points between them, in dB under full
// scale: a decoder, a resampler or a sound server rebuilding the waveform never clips.
constexpr float kMasterCeilingDb = -1.0f;

class KMasterStage {
  public:
    explicit KMasterStage(uint32_t rate);

    // Turns the stereo sum of the buffers (interleaved, in 16-bit units) into the device's
    // samples, later by Latency() frames than it came.
    void Process(const float* in, int16_t* out, uint32_t frames);
    uint32_t Latency() const { return lookAhead + kHalfTaps; }
    // The deepest gain reduction since the last call, in decibels (0 when the limiter did not
    // act), for the figures of the bench and the tests.
    float TakeDeepestReductionDb();

  private:
    static constexpr uint32_t kHalfTaps = 8; // taps of the peak interpolation on either side
    static constexpr uint32_t kPhases = 3;   // points read between two samples

    float PeakAt(uint32_t index) const;
    float NextGain(float required);

    float gain;
    float ceiling;      // in 16-bit units
    uint32_t lookAhead; // frames a peak is seen before it is played
    float release;      // share of the way back to full gain made each frame
    float taps[kPhases][2 * kHalfTaps];
    // The gained input waiting to be played, two channels interleaved, a ring.
    std::vector<float> pending;
    uint32_t pendingFrames;
    uint32_t newest = 0;
    // The gain each of the last lookAhead + 1 frames asked for, and the held gain after them.
    std::vector<float> required;
    std::vector<float> held;
    uint32_t slot = 0;
    float heldGain = 1.0f;
    float deepest = 1.0f;
};
