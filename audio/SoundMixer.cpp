// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The software mixer and its buffers. One mixer lock guards every buffer's state and PCM, as
// the device thread, the main thread and a feeding thread all reach them (audio/README.md).
#include "audio/SoundOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// A sound buffer larger than this is refused: no sound of a game comes near it.
constexpr uint32_t kMaxBufferBytes = 256u << 20;
// With this cap and the one on size, the 32.32 fixed-point cursor stays far inside 64 bits.
constexpr uint32_t kMaxSampleRate = 384000;
constexpr size_t kKeptStagingBytes = 32768;

// A format the mixer plays, and room for at least one frame of it.
bool CanHold(const KWaveFormat& f, size_t bytes) {
    // The later arithmetic leans on these checks: blockAlign is 2 or 4, so dividing by it is
    // defined, and at least one whole frame fits, so the remainders taken by frameCount never
    // divide by zero. avgBytesPerSec is not looked at.
    return f.formatTag == kWaveFormatPcm && f.bitsPerSample == 16 &&
           (f.channels == 1 || f.channels == 2) && f.blockAlign == f.channels * 2 &&
           f.samplesPerSec > 0 && f.samplesPerSec <= kMaxSampleRate && bytes >= f.blockAlign &&
           bytes <= kMaxBufferBytes;
}

} // namespace

float VolumeToGain(int32_t hundredths) {
    if (hundredths <= kVolumeSilent) {
        return 0.0f;
    }
    // 2000 hundredths are a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5. A
    // positive volume counts as 0, so the gain never exceeds 1.
    return static_cast<float>(std::pow(10.0, std::min(hundredths, 0) / 2000.0));
}

void KSoundEvent::Signal() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        signalled = true;
    }
    changed.notify_one();
}

bool KSoundEvent::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> hold(mutex);
    // The predicate lets a signal made before the wait return at once and ignores spurious
    // wake-ups. Several signals before one wait count as one.
    changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return signalled; });
    bool was = signalled;
    signalled = false;
    return was;
}

bool KSoundNotify::SetNotificationPositions(uint32_t count, const KSoundNotifyPosition* list) {
    std::lock_guard<std::mutex> hold(owner.mixer->mutex);
    // The whole list is checked before any of it is stored, so a refused list leaves the earlier
    // positions in force. A count of 0 clears them.
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].offset >= owner.Bytes() || list[i].event == nullptr) {
            return false;
        }
    }
    // The event pointers are copied, not the events, which must therefore outlive their stay in
    // this list.
    owner.positions.assign(list, list + count);
    return true;
}

void KSoundNotify::Release() {
    // Mix holds this lock while it signals, so once it is acquired here no signalling is still
    // under way.
    std::lock_guard<std::mutex> hold(owner.mixer->mutex);
    owner.positions.clear();
}

KWaveFormat ReadWaveFormat(const uint8_t* p) {
    auto u16 = [p](int at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); };
    auto u32 = [p](int at) {
        // The top byte is widened before its shift, since 0x80 or more shifted by 24 would not fit
        // a signed int. The bytes 44 AC 00 00 read as 44100.
        return static_cast<uint32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16)) |
               (static_cast<uint32_t>(p[at + 3]) << 24);
    };
    return {u16(0), u16(2), u32(4), u32(8), u16(12), u16(14)};
}

KWaveFormat Pcm16Format(uint16_t channels, uint32_t rate) {
    return {kWaveFormatPcm,
            channels,
            rate,
            rate * channels * 2u,
            static_cast<uint16_t>(channels * 2u),
            16};
}

// frameCount is declared before pcm and so reads the size of contents before they are moved away.
// A partial frame at the end is not counted: 10 stereo bytes make 2 frames, and the last 2 bytes
// are not played.
KSoundBuffer::KSoundBuffer(std::shared_ptr<KSoundMixer> mixer, const KWaveFormat& format,
                           std::vector<uint8_t> contents, bool notifiable)
    : mixer(std::move(mixer)), format(format),
      frameCount(static_cast<uint32_t>(contents.size() / format.blockAlign)),
      pcm(std::move(contents)) {
    // A 22050 Hz sound on a 44100 Hz output steps by 0x80000000, half a frame. The member is named
    // through this because the parameter of the same name has been moved from.
    step = (static_cast<uint64_t>(format.samplesPerSec) << 32) / this->mixer->outputRate;
    if (notifiable) {
        notify = std::make_unique<KSoundNotify>(*this);
    }
}

KSoundBuffer::~KSoundBuffer() {
    // Waits for a running Mix, which walks raw pointers to the buffers. The lock is let go before
    // the members are destroyed, so the mixer is still alive when its mutex is released.
    std::lock_guard<std::mutex> hold(mixer->mutex);
    auto& list = mixer->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool KSoundBuffer::Lock(uint32_t offset, uint32_t bytes, uint32_t flags, void** region,
                        uint32_t* regionBytes) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    if (flags & kLockEntireBuffer) {
        offset = 0;
        bytes = Bytes();
    }
    // The size is compared with what remains after offset, because offset + bytes could overflow.
    if (locked || lost || bytes == 0 || offset >= Bytes() || bytes > Bytes() - offset) {
        return false;
    }
    // The caller writes into a copy without holding the mixer lock, while the old PCM plays on.
    // The locked flag keeps a second Lock from reallocating the copy under the caller's pointer.
    staging.assign(pcm.begin() + offset, pcm.begin() + offset + bytes);
    stagingOffset = offset;
    locked = true;
    *region = staging.data();
    *regionBytes = bytes;
    return true;
}

void KSoundBuffer::Unlock(void* region, uint32_t regionBytes) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    // A mismatched pointer or size leaves the buffer locked. A smaller size is accepted and
    // commits just that many leading bytes.
    if (!locked || region != staging.data() || regionBytes > staging.size()) {
        return;
    }
    std::memcpy(pcm.data() + stagingOffset, staging.data(), regionBytes);
    locked = false;
    // A ring's halves are locked again and again and keep their copy; the copy of a whole
    // large buffer is not kept beside the buffer itself.
    if (staging.size() > kKeptStagingBytes) {
        staging = {};
    }
}

int32_t KSoundBuffer::Play(uint32_t flags) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    if (lost) {
        return kSoundBufferLost;
    }
    // The cursor is not moved, so play resumes where Stop left it; on a buffer already playing
    // this changes the looping alone.
    playing = true;
    looping = (flags & kPlayLooping) != 0;
    return kSoundOk;
}

void KSoundBuffer::Stop() {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    playing = false;
}

bool KSoundBuffer::SetCurrentPosition(uint32_t offset) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    // Compared in whole frames, so the offset is rounded down: byte 10 of a stereo buffer becomes
    // frame 2, byte 8. A jump signals no position.
    if (offset / format.blockAlign >= frameCount) {
        return false;
    }
    position = static_cast<uint64_t>(offset / format.blockAlign) << 32;
    return true;
}

uint32_t KSoundBuffer::GetCurrentPosition() {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    return static_cast<uint32_t>(position >> 32) * format.blockAlign;
}

void KSoundBuffer::SetVolume(int32_t hundredths) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    volume = std::clamp(hundredths, kVolumeSilent, 0);
    // Worked out once here, which spares the mixing loop a power per sample.
    gain = VolumeToGain(volume);
}

int32_t KSoundBuffer::GetVolume() {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    return volume;
}

bool KSoundBuffer::GetStatus(uint32_t* status) {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    *status = playing ? (kStatusPlaying | (looping ? kStatusLooping : 0)) : 0;
    return true;
}

bool KSoundBuffer::Restore() {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    // Play must be called again afterwards, as Lose also cleared playing.
    lost = false;
    return true;
}

KSoundNotify* KSoundBuffer::QueryNotify() {
    // Needs no lock: the pointer is set in the constructor and not changed after it. The buffer
    // keeps ownership.
    return notify.get();
}

void KSoundBuffer::Lose() {
    std::lock_guard<std::mutex> hold(mixer->mutex);
    lost = true;
    playing = false;
}

// Linear interpolation between neighbouring source frames; the frame after the last one is
// the first again for a looping buffer, silence for a one-shot one.
void KSoundBuffer::MixInto(float* acc, uint32_t frames) {
    const uint32_t channels = format.channels;
    // The PCM is bytes, copied out a sample at a time (little-endian, as this machine's own).
    const uint8_t* bytes = pcm.data();
    auto sample = [bytes, channels](uint32_t frame, uint32_t channel) {
        int16_t value = 0;
        std::memcpy(&value, bytes + (static_cast<size_t>(frame) * channels + channel) * 2,
                    sizeof value);
        return static_cast<float>(value);
    };
    const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
    const uint64_t startFrame = position >> 32;
    uint64_t advanced = 0;
    // A one-shot sound clears playing at its end, which leaves the rest of the accumulator as the
    // other buffers made it.
    for (uint32_t i = 0; i < frames && playing; ++i) {
        uint32_t k = static_cast<uint32_t>(position >> 32);
        // frameCount itself stands for "no next frame" and is read as silence below.
        uint32_t next = k + 1 < frameCount ? k + 1 : (looping ? 0 : frameCount);
        // The low 32 bits are the fraction between two frames: at position 1.5, samples 100 and
        // 200 mix as 150.
        float t = static_cast<float>(position & 0xffffffffu) * (1.0f / 4294967296.0f);
        for (uint32_t c = 0; c < 2; ++c) {
            uint32_t ch = channels == 2 ? c : 0;
            float a = sample(k, ch);
            float b = next < frameCount ? sample(next, ch) : 0.0f;
            acc[i * 2 + c] += (a + (b - a) * t) * gain;
        }
        uint64_t before = position >> 32;
        position += step;
        // Counted before the wrap below pulls the cursor back, so that frames crossed over the end
        // are included.
        advanced += (position >> 32) - before;
        if (position >= end) {
            if (looping) {
                // A remainder, not one subtraction, because a step can be longer than a tiny
                // buffer. It keeps the fraction, so a loop does not drift.
                position %= end;
            } else {
                playing = false;
                position = 0;
            }
        }
    }
    if (!positions.empty() && advanced > 0) {
        SignalPassedPositions(startFrame, advanced);
    }
}

// An offset is passed when the cursor moves from before it to it or beyond; the start of
// the buffer is passed at each wrap.
void KSoundBuffer::SignalPassedPositions(uint64_t startFrame, uint64_t advancedFrames) {
    for (const KSoundNotifyPosition& p : positions) {
        uint64_t target = p.offset / format.blockAlign;
        // frameCount is added first to keep the unsigned difference from going below zero. In a
        // ring of 8192 frames, from frame 4000 to a target at 4096 is 96, passed by an advance of
        // 100 but not of 90.
        uint64_t distance = (target + frameCount - startFrame) % frameCount;
        // A cursor standing on the target signalled it on arrival or was placed there, so the next
        // pass is a full round away.
        if (distance == 0) {
            distance = frameCount;
        }
        if (distance <= advancedFrames) {
            p.event->Signal();
        }
    }
}

std::unique_ptr<KSoundBuffer> KSoundMixer::CreateBuffer(const KWaveFormat& format, uint32_t bytes,
                                                        bool notifiable) {
    if (!CanHold(format, bytes)) {
        return nullptr;
    }
    // shared_from_this needs the mixer to be owned by a shared_ptr. The constructor is private,
    // which rules out make_unique.
    return Register(std::unique_ptr<KSoundBuffer>(
        new KSoundBuffer(shared_from_this(), format, std::vector<uint8_t>(bytes, 0), notifiable)));
}

std::unique_ptr<KSoundBuffer> KSoundMixer::CreateBuffer(const KWaveFormat& format,
                                                        std::vector<uint8_t> contents) {
    if (!CanHold(format, contents.size())) {
        return nullptr;
    }
    return Register(std::unique_ptr<KSoundBuffer>(
        new KSoundBuffer(shared_from_this(), format, std::move(contents), false)));
}

std::unique_ptr<KSoundBuffer> KSoundMixer::Register(std::unique_ptr<KSoundBuffer> buffer) {
    std::lock_guard<std::mutex> hold(mutex);
    // Listed once fully built, so Mix never meets a half-made buffer. The list does not own it;
    // the caller does.
    buffers.push_back(buffer.get());
    return buffer;
}

KSoundMixer::KSoundMixer(uint32_t outputRate, KMixOutput output) : outputRate(outputRate) {
    if (output == KMixOutput::Mastered) {
        master = std::make_unique<KMasterStage>(outputRate);
    }
}

void KSoundMixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> hold(mutex);
    // Zeroes the sum for this block; out must have room for the same two samples per frame.
    accumulator.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (KSoundBuffer* buffer : buffers) {
        if (buffer->playing) {
            buffer->MixInto(accumulator.data(), frames);
        }
    }
    if (master != nullptr) {
        master->Process(accumulator.data(), out, frames);
        return;
    }
    for (size_t i = 0; i < accumulator.size(); ++i) {
        float v = std::nearbyint(accumulator[i]);
        // Sums are clipped here at the end, not per buffer: 30000 and 20000 give 32767, while
        // 30000 and -20000 still give 10000.
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

float KSoundMixer::TakeDeepestReductionDb() {
    // Mix runs the master stage under this same lock, so the reading cannot fall in the middle of
    // a block.
    std::lock_guard<std::mutex> hold(mutex);
    return master != nullptr ? master->TakeDeepestReductionDb() : 0.0f;
}

float KSoundDevice::TakeDeepestReductionDb() {
    return mixer->TakeDeepestReductionDb();
}
