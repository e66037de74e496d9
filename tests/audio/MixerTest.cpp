// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The software mixer, run by hand without any audio device.
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Checks the mixer's output sample by sample: the tests fill buffers with known values, start
// them, pull frames with MixFrames and compare. The output is interleaved stereo, so out[i * 2] is
// the left side of frame i and the next element its right side. Time passes only as frames are
// mixed, which makes cursor positions, ends and notifications exact. Buffer sizes, lock offsets
// and cursors are in bytes, while mixing counts frames.
KWaveFormat Pcm(int channels, uint32_t rate) {
    return Pcm16Format(static_cast<uint16_t>(channels), rate);
}

// Fills the whole buffer through one lock, so pcm must hold exactly as many samples as the buffer.
// A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
void Write(KSoundBuffer* buffer, const std::vector<int16_t>& pcm) {
    void* region = nullptr;
    uint32_t bytes = 0;
    ASSERT_TRUE(buffer->Lock(0, 0, kLockEntireBuffer, &region, &bytes));
    ASSERT_EQ(bytes, pcm.size() * 2);
    std::memcpy(region, pcm.data(), bytes);
    buffer->Unlock(region, bytes);
}

// A buffer holding a constant value in every sample.
std::unique_ptr<KSoundBuffer> Constant(KSoundMixer& mixer, int channels, uint32_t rate,
                                       uint32_t frames, int16_t value) {
    KWaveFormat f = Pcm(channels, rate);
    // The size is in bytes: 256 stereo frames of 4 bytes make 1024.
    std::unique_ptr<KSoundBuffer> b = mixer.CreateBuffer(f, frames * f.blockAlign, false);
    // A refused buffer is returned as null with nothing written.
    if (b != nullptr) {
        Write(b.get(), std::vector<int16_t>(static_cast<size_t>(frames) * channels, value));
    }
    return b;
}

// A status that cannot be read counts as not playing.
bool Playing(KSoundBuffer* b) {
    uint32_t status = 0;
    return b->GetStatus(&status) && (status & kStatusPlaying) != 0;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own mixer.
class MixerTest : public ::testing::Test {
  protected:
    std::shared_ptr<KSoundMixer> mixer = std::make_shared<KSoundMixer>(44100);
};

TEST_F(MixerTest, SumsBuffersWithTheirGains) {
    auto a = Constant(*mixer, 2, 44100, 256, 1000);
    auto b = Constant(*mixer, 2, 44100, 256, 2000);
    a->Play(0);
    b->SetVolume(-600); // 10^(-0.3): about half
    b->Play(0);
    std::vector<int16_t> out = MixFrames(*mixer, 100);
    // 2000 * 0.50119 is 1002.37, so the sum 2002.37 rounds to 2002. Rounding comes after the
    // addition.
    int16_t expected = static_cast<int16_t>(std::lround(1000 + 2000 * std::pow(10.0, -0.3)));
    for (int16_t s : out) {
        ASSERT_EQ(s, expected);
    }
}

TEST_F(MixerTest, GainFollowsHundredthsOfADecibel) {
    // Volumes are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, and -200 is -2 dB,
    // about 0.794. The last entry goes below -10000 and must still give silence.
    struct Case {
        int32_t volume;
        float gain;
    } cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-200, 0.794328f}, {-10000, 0.0f}, {-12000, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(VolumeToGain(c.volume), c.gain, 1e-5) << c.volume;
    }
    auto b = Constant(*mixer, 1, 44100, 64, 32767);
    b->SetVolume(kVolumeSilent);
    b->Play(0);
    for (int16_t s : MixFrames(*mixer, 64)) {
        ASSERT_EQ(s, 0);
    }
}

TEST_F(MixerTest, ClipsTheSum) {
    for (int16_t value : {int16_t(30000), int16_t(-30000)}) {
        // A stereo and a mono buffer together reach 60000, beyond 16 bits. Wrapping round would
        // give -5536; the sum has to stop at the limit on either side.
        auto a = Constant(*mixer, 2, 44100, 64, value);
        auto b = Constant(*mixer, 1, 44100, 64, value);
        a->Play(0);
        b->Play(0);
        std::vector<int16_t> out = MixFrames(*mixer, 32);
        EXPECT_EQ(out[0], value > 0 ? 32767 : -32768);
        // Element 63 is the right side of the last of the 32 frames.
        EXPECT_EQ(out[63], value > 0 ? 32767 : -32768);
    }
}

TEST_F(MixerTest, MonoAtHalfTheRatePlaysTwiceAsManyStereoFrames) {
    auto b = Constant(*mixer, 1, 22050, 1000, 1000);
    b->Play(0);
    // 1000 frames at 22050 Hz last 2000 frames at 44100 Hz, so mixing 4000 runs well past the end.
    std::vector<int16_t> out = MixFrames(*mixer, 4000);
    uint32_t sounding = 0;
    for (uint32_t i = 0; i < 4000; ++i) {
        ASSERT_EQ(out[i * 2], out[i * 2 + 1]) << "both sides carry the mono channel";
        // The buffer holds 1000 throughout, so a nonzero sample marks a frame in which it still
        // sounds.
        sounding += out[i * 2] != 0 ? 1 : 0;
    }
    EXPECT_EQ(sounding, 2000u);
    EXPECT_EQ(out[1000 * 2], 1000);
    EXPECT_EQ(out[2000 * 2], 0);
    EXPECT_FALSE(Playing(b.get()));
}

TEST_F(MixerTest, LoopingBufferWrapsAndOneShotStopsAtItsEnd) {
    KWaveFormat f = Pcm(2, 44100);
    std::vector<int16_t> ramp(200);
    for (int i = 0; i < 100; ++i) {
        // Frames run from 100 to 10000, all different and none zero, so a wrong frame or an early
        // silence shows up.
        ramp[i * 2] = ramp[i * 2 + 1] = static_cast<int16_t>(100 * (i + 1));
    }
    for (bool looping : {true, false}) {
        auto b = mixer->CreateBuffer(f, 400, false);
        Write(b.get(), ramp);
        b->Play(looping ? kPlayLooping : 0);
        uint32_t status = 0;
        b->GetStatus(&status);
        EXPECT_EQ(status, looping ? (kStatusPlaying | kStatusLooping) : kStatusPlaying);
        // The buffer is 400 bytes, 100 frames of 4. Mixing 250 frames takes a looping buffer
        // through two passes and half of a third.
        std::vector<int16_t> out = MixFrames(*mixer, 250);
        for (int i = 0; i < 250; ++i) {
            int16_t expected = looping || i < 100 ? ramp[(i % 100) * 2] : 0;
            ASSERT_EQ(out[i * 2], expected) << "frame " << i << (looping ? " looping" : "");
        }
        EXPECT_EQ(Playing(b.get()), looping);
        if (looping) {
            // 250 frames leave the cursor 50 frames into the third pass, at byte 200.
            EXPECT_EQ(b->GetCurrentPosition(), 50u * 4);
        }
    }
}

TEST_F(MixerTest, PlaysFromTheCursorSetAndStopHolds) {
    KWaveFormat f = Pcm(2, 44100);
    std::vector<int16_t> ramp(200);
    for (int i = 0; i < 200; ++i) {
        // Both samples of frame n hold n + 1, so the value heard names the frame it came from.
        ramp[i] = static_cast<int16_t>(i / 2 + 1);
    }
    auto b = mixer->CreateBuffer(f, 400, false);
    Write(b.get(), ramp);
    EXPECT_TRUE(b->SetCurrentPosition(40 * 4));
    // 400 is one past the last byte and is refused. The cursor must stay at frame 40, which the 41
    // heard next confirms.
    EXPECT_FALSE(b->SetCurrentPosition(400));
    b->Play(0);
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 41);
    b->Stop();
    // One frame was played, so the cursor stands at frame 41; stopping neither rewinds it nor lets
    // it run on.
    EXPECT_EQ(b->GetCurrentPosition(), 41u * 4);
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 0);
}

TEST_F(MixerTest, NotificationsFireOncePerPassOfTheRing) {
    KWaveFormat f = Pcm(2, 44100);
    auto ring = mixer->CreateBuffer(f, 32768, true);
    KSoundEvent first, second;
    KSoundNotifyPosition positions[2] = {{0, &first}, {16384, &second}};
    ASSERT_NE(ring->QueryNotify(), nullptr);
    ASSERT_TRUE(ring->QueryNotify()->SetNotificationPositions(2, positions));
    ring->Play(kPlayLooping);
    int firstCount = 0, secondCount = 0;
    // 1024 frames a step, 8192 frames a pass: offset 16384 is passed at the end of step 4,
    // offset 0 at the end of step 8.
    for (int step = 1; step <= 24; ++step) {
        MixFrames(*mixer, 1024);
        // Waiting 0 only polls, and a successful wait must also clear the event: if it stayed set,
        // step 5 would report the second one again.
        bool a = first.Wait(0);
        bool b = second.Wait(0);
        EXPECT_EQ(a, step % 8 == 0) << "step " << step;
        EXPECT_EQ(b, step % 8 == 4) << "step " << step;
        firstCount += a;
        secondCount += b;
    }
    EXPECT_EQ(firstCount, 3);
    EXPECT_EQ(secondCount, 3);
    ring->QueryNotify()->Release();
    // A full pass crosses both offsets, so silence from both events shows that Release dropped the
    // positions.
    MixFrames(*mixer, 8192);
    EXPECT_FALSE(first.Wait(0));
    EXPECT_FALSE(second.Wait(0));
}

TEST_F(MixerTest, WrittenBytesAreHeardOnlyAfterUnlock) {
    auto b = Constant(*mixer, 2, 44100, 64, 0);
    void* region = nullptr;
    uint32_t bytes = 0;
    // Bytes 64 to 191 are frames 16 to 47, which is where the 500s must appear later.
    ASSERT_TRUE(b->Lock(64, 128, 0, &region, &bytes));
    EXPECT_EQ(bytes, 128u);
    void* second = nullptr;
    EXPECT_FALSE(b->Lock(0, 4, 0, &second, &bytes)) << "one lock at a time";
    std::fill_n(static_cast<int16_t*>(region), 64, int16_t(500));
    b->Play(kPlayLooping);
    // This mixes one whole pass of the 64 frames, so the cursor is back at 0 and frame numbers in
    // the next mix match those in the buffer.
    EXPECT_EQ(MixFrames(*mixer, 64)[16 * 2], 0);
    b->Unlock(region, 128);
    std::vector<int16_t> out = MixFrames(*mixer, 64);
    // Frames 15 and 48 lie just outside the locked region, 16 and 47 just inside, so a region
    // shifted by one frame fails.
    EXPECT_EQ(out[15 * 2], 0);
    EXPECT_EQ(out[16 * 2], 500);
    EXPECT_EQ(out[47 * 2], 500);
    EXPECT_EQ(out[48 * 2], 0);
    struct Bad {
        // The buffer has 256 bytes. The cases start at its end, run past it (252 + 8 is 260), ask
        // for nothing, and ask for one byte too many. No lock is held by now, so the range alone
        // must cause the refusal.
        uint32_t offset, bytes;
    } bad[] = {{256, 4}, {252, 8}, {0, 0}, {0, 257}};
    for (const Bad& c : bad) {
        EXPECT_FALSE(b->Lock(c.offset, c.bytes, 0, &region, &bytes)) << c.offset << "+" << c.bytes;
    }
}

TEST_F(MixerTest, RefusesFormatsItCannotPlay) {
    struct Case {
        const char* what;
        KWaveFormat format;
        uint32_t bytes;
    } cases[] = {
        {"8-bit", {kWaveFormatPcm, 1, 22050, 22050, 1, 8}, 100},
        {"three channels", {kWaveFormatPcm, 3, 22050, 132300, 6, 16}, 600},
        {"rate 0", {kWaveFormatPcm, 2, 0, 0, 4, 16}, 400},
        {"block alignment", {kWaveFormatPcm, 2, 44100, 176400, 2, 16}, 400},
        {"float", {3, 2, 44100, 352800, 8, 32}, 800},
        {"smaller than a frame", Pcm(2, 44100), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mixer->CreateBuffer(c.format, c.bytes, false), nullptr) << c.what;
        // Buffers can be made by size or from bytes, and both ways must apply the same checks.
        EXPECT_EQ(mixer->CreateBuffer(c.format, std::vector<uint8_t>(c.bytes, 1)), nullptr)
            << c.what << ", bytes given";
    }
}

// A whole sound is handed over, not copied: the buffer plays the bytes it was given.
TEST_F(MixerTest, BufferMadeFromBytesPlaysThem) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 50; ++i) {
        const int16_t value = static_cast<int16_t>(-300 * (i + 1));
        // The low byte goes first: -300 is 0xFED4, stored as D4 then FE. Negative values also show
        // that the sign survives.
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    auto b = mixer->CreateBuffer(Pcm(1, 44100), bytes);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Bytes(), 100u);
    b->Play(0);
    // The last ten of the 60 frames lie past the 50 samples and must be silent.
    std::vector<int16_t> out = MixFrames(*mixer, 60);
    for (int i = 0; i < 60; ++i) {
        const int expected = i < 50 ? -300 * (i + 1) : 0;
        ASSERT_EQ(out[i * 2], expected) << "frame " << i;
        ASSERT_EQ(out[i * 2 + 1], expected) << "frame " << i;
    }
}

TEST_F(MixerTest, NothingPlayingMixesSilence) {
    auto stopped = Constant(*mixer, 2, 44100, 64, 1234);
    // The 77s show that Mix writes zeros itself rather than leaving the caller's memory as it was.
    std::vector<int16_t> out(2048, 77);
    mixer->Mix(out.data(), 1024);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 2048);
}

TEST_F(MixerTest, LostBufferRefusesPlayAndLockUntilRestored) {
    auto b = Constant(*mixer, 2, 44100, 64, 700);
    // Play reports the loss with its own code, while Lock just fails. Restore has to come before
    // either works again.
    b->Lose();
    EXPECT_EQ(b->Play(0), kSoundBufferLost);
    void* region = nullptr;
    uint32_t bytes = 0;
    EXPECT_FALSE(b->Lock(0, 0, kLockEntireBuffer, &region, &bytes));
    EXPECT_TRUE(b->Restore());
    EXPECT_EQ(b->Play(0), kSoundOk);
    EXPECT_EQ(MixFrames(*mixer, 1)[0], 700) << "the bytes came through the loss";
}

} // namespace
