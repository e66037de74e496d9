// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The master stage: the fixed gain alone while the mix stays under the ceiling, a limiter that
// keeps the waveform under -1 dBTP between the samples as well, glides instead of jumping and
// comes back without holding the quiet down, and the same output for the same input however
// the device cuts it into callbacks.
#include "audio/MasterStage.h"
#include "tests/audio/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 44100;

// Interleaved stereo in 16-bit units: a sine of that amplitude on both channels.
std::vector<float> Sine(uint32_t frames, double frequency, double amplitude, double phase = 0) {
    std::vector<float> x(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const float v =
            static_cast<float>(amplitude * std::sin(2 * kPi * frequency * i / kRate + phase));
        x[i * 2] = v;
        x[i * 2 + 1] = v;
    }
    return x;
}

std::vector<int16_t> Master(KMasterStage& stage, const std::vector<float>& in, uint32_t block) {
    std::vector<int16_t> out(in.size());
    const uint32_t frames = static_cast<uint32_t>(in.size() / 2);
    for (uint32_t at = 0; at < frames; at += block) {
        const uint32_t n = std::min(block, frames - at);
        stage.Process(in.data() + at * 2, out.data() + at * 2, n);
    }
    return out;
}

const double kGain = std::pow(10.0, kMasterGainDb / 20.0);

TEST(MasterStage, UnderTheCeilingItIsTheFixedGainOnlyOneLookAheadLater) {
    KMasterStage stage(kRate);
    const double amplitude = 0.5 * 32768.0 / kGain; // 6 dB under full scale once gained
    const std::vector<float> in = Sine(8000, 440.0, amplitude);
    const std::vector<int16_t> out = Master(stage, in, 1024);
    const uint32_t late = stage.Latency();
    for (uint32_t i = late; i < 8000; ++i) {
        ASSERT_NEAR(out[i * 2], in[(i - late) * 2] * kGain, 1.0) << "frame " << i;
        ASSERT_EQ(out[i * 2], out[i * 2 + 1]);
    }
    EXPECT_NEAR(stage.TakeDeepestReductionDb(), 0.0, 1e-4);
}

// A sine at a quarter of the rate sampled 45 degrees off its crests stands 3 dB over every
// one of its samples; a limiter that reads only samples lets it through.
TEST(MasterStage, KeepsTheWaveformUnderTheCeilingBetweenSamplesAsWell) {
    struct KCase {
        const char* name;
        double frequency, overDb, phase;
    };
    const KCase cases[] = {
        {"low note 12 dB over", 110.0, 12.0, 0.0},
        {"quarter rate between samples", kRate / 4.0, 3.0, kPi / 4},
        {"bright tone 6 dB over", 3000.0, 6.0, 0.0},
    };
    for (const KCase& c : cases) {
        SCOPED_TRACE(c.name);
        KMasterStage stage(kRate);
        const double crest = 32768.0 * std::pow(10.0, (-1.0 + c.overDb) / 20.0) / kGain;
        const std::vector<int16_t> out =
            Master(stage, Sine(22050, c.frequency, crest, c.phase), 1024);
        EXPECT_LE(TruePeakDb(FromStereo16(out, kRate)), -0.95);
        for (int16_t v : out) {
            ASSERT_LT(std::abs(v), 32767) << "a sample at full scale";
        }
        EXPECT_NEAR(stage.TakeDeepestReductionDb(), c.overDb, 0.5);
    }
}

// A strike 10 dB over the ceiling on a quiet tone: the gain goes down before the strike, not
// in one step, and the tone is back at its full level soon after, not held down.
TEST(MasterStage, GlidesDownAheadOfAStrikeAndGivesTheQuietBack) {
    KMasterStage stage(kRate);
    const double quiet = 0.1 * 32768.0 / kGain;
    std::vector<float> in = Sine(kRate, 200.0, quiet);
    const uint32_t strikeAt = kRate / 4, strikeFrames = 441;
    const double loud = 32768.0 * std::pow(10.0, 9.0 / 20.0) / kGain;
    for (uint32_t i = strikeAt; i < strikeAt + strikeFrames; ++i) {
        in[i * 2] = in[i * 2 + 1] =
            static_cast<float>(loud * std::sin(2 * kPi * 1000.0 * i / kRate));
    }
    const std::vector<int16_t> out = Master(stage, in, 1024);
    // The largest step of the gain seen on the quiet tone's frames around the strike.
    const uint32_t late = stage.Latency();
    double largestRatioStep = 0, previous = 1;
    for (uint32_t i = strikeAt - 200; i < strikeAt; ++i) {
        const double expected = in[i * 2] * kGain;
        if (std::abs(expected) < 1000) {
            continue;
        }
        const double ratio = out[(i + late) * 2] / expected;
        largestRatioStep = std::max(largestRatioStep, std::abs(ratio - previous));
        previous = ratio;
    }
    EXPECT_LT(largestRatioStep, 0.05) << "the gain jumps before the strike";
    EXPECT_LT(previous, 0.9) << "the gain is not down before the strike";
    // 300 ms after the strike the tone plays at its gained level again.
    const uint32_t back = strikeAt + strikeFrames + kRate * 3 / 10;
    double most = 0;
    for (uint32_t i = back; i < back + 441; ++i) {
        most = std::max(most, std::abs(static_cast<double>(out[(i + late) * 2])));
    }
    EXPECT_NEAR(most, quiet * kGain, quiet * kGain * 0.02);
}

TEST(MasterStage, TheSameInputGivesTheSameOutputWhateverTheCallbackSize) {
    std::vector<float> in = Sine(30000, 523.0, 32768.0 * 2.0 / kGain);
    for (size_t i = 0; i < in.size(); i += 7) {
        in[i] *= -0.5f; // not a plain sine: every frame differs
    }
    KMasterStage a(kRate), b(kRate);
    EXPECT_EQ(Master(a, in, 1024), Master(b, in, 37));
}

} // namespace
