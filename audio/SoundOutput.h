// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound output layer under KAudioTrack: a device shared by the tracks, secondary buffers
// of signed 16-bit PCM at any rate with one or two channels, and a software mixer that plays
// them through one SDL audio device. Only SoundDevice.cpp talks to SDL.
#pragma once

#include "audio/MasterStage.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The PCM description a buffer is created from, with the fields of a RIFF WAVE "fmt " chunk.
struct KWaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

constexpr uint16_t kWaveFormatPcm = 1;
// The bytes of those fields as a "fmt " chunk stores them, little-endian and packed.
constexpr uint32_t kWaveFormatBytes = 16;
KWaveFormat ReadWaveFormat(const uint8_t* bytes);
// Interleaved signed 16-bit PCM of that many channels at that rate.
KWaveFormat Pcm16Format(uint16_t channels, uint32_t rate);

// The rate and layout every buffer is mixed to.
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;
// Frames per device callback: small enough that a click is heard within about 25 ms.
constexpr uint32_t kOutputFrames = 1024;

// Results of KSoundBuffer::Play.
constexpr int32_t kSoundOk = 0;
constexpr int32_t kSoundBufferLost = static_cast<int32_t>(0x88780096u);
constexpr int32_t kSoundFailed = -1;

constexpr uint32_t kPlayLooping = 1;   // Play flag
constexpr uint32_t kStatusPlaying = 1; // GetStatus bits
constexpr uint32_t kStatusLooping = 4;
constexpr uint32_t kLockEntireBuffer = 2; // Lock flag

// Volumes are hundredths of a decibel: 0 is full level, -10000 (or less) is silence.
constexpr int32_t kVolumeSilent = -10000;
float VolumeToGain(int32_t hundredths);

// An auto-reset event: Signal wakes one Wait, or the next one.
class KSoundEvent {
  public:
    void Signal();
    // True when the event was signalled within the time-out; the event is reset.
    bool Wait(int timeoutMs);

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
};

struct KSoundNotifyPosition {
    uint32_t offset;
    KSoundEvent* event;
};

class KSoundMixer;
class KSoundBuffer;

// A buffer's notification interface: signals events when the play cursor of a looping
// buffer passes given byte offsets. Release stops the signalling; after it returns no event
// is touched any more, so the events may be destroyed.
class KSoundNotify {
  public:
    explicit KSoundNotify(KSoundBuffer& owner) : owner(owner) {}
    bool SetNotificationPositions(uint32_t count, const KSoundNotifyPosition* positions);
    void Release();

  private:
    KSoundBuffer& owner;
};

// One secondary buffer, made by KSoundMixer::CreateBuffer; destroying it takes it out of the
// mix. Every operation may be called from any thread.
class KSoundBuffer {
  public:
    ~KSoundBuffer();
    KSoundBuffer(const KSoundBuffer&) = delete;
    KSoundBuffer& operator=(const KSoundBuffer&) = delete;

    // One writable region of the bytes asked for (the whole buffer with kLockEntireBuffer),
    // holding the current contents; what is written there is heard after Unlock. One lock at
    // a time.
    bool Lock(uint32_t offset, uint32_t bytes, uint32_t flags, void** region,
              uint32_t* regionBytes);
    void Unlock(void* region, uint32_t regionBytes);
    int32_t Play(uint32_t flags);
    void Stop();
    bool SetCurrentPosition(uint32_t offset);
    uint32_t GetCurrentPosition();
    void SetVolume(int32_t hundredths);
    int32_t GetVolume();
    bool GetStatus(uint32_t* status);
    // Ends a loss. The bytes live in the process's own memory, so they come back as they
    // were: nothing needs writing again.
    bool Restore();
    // The notification interface of a buffer created notifiable, else null.
    KSoundNotify* QueryNotify();

    // Test seam: the buffer is lost, as a sound card may report; Play then answers
    // kSoundBufferLost and Lock fails until Restore.
    void Lose();

    uint32_t Bytes() const { return static_cast<uint32_t>(pcm.size()); }
    const KWaveFormat& Format() const { return format; }

  private:
    friend class KSoundMixer;
    friend class KSoundNotify;

    KSoundBuffer(std::shared_ptr<KSoundMixer> mixer, const KWaveFormat& format,
                 std::vector<uint8_t> contents, bool notifiable);

    // Adds this buffer's next frames to a stereo accumulator; mixer lock held.
    void MixInto(float* accumulator, uint32_t frames);
    void SignalPassedPositions(uint64_t startFrame, uint64_t advancedFrames);

    std::shared_ptr<KSoundMixer> mixer;
    KWaveFormat format;
    uint32_t frameCount;
    uint64_t step; // source frames per output frame, 32.32 fixed point
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> staging;
    uint32_t stagingOffset = 0;
    bool locked = false;
    bool lost = false;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0; // source frames, 32.32 fixed point
    int32_t volume = 0;
    float gain = 1.0f;
    std::unique_ptr<KSoundNotify> notify;
    std::vector<KSoundNotifyPosition> positions;
};

// What a mixer hands on: the plain sum of its buffers, or the sum through the master stage
// (MasterStage.h), as the device plays it.
enum class KMixOutput { Plain, Mastered };

// Sums every playing buffer into the device's stereo stream. Usable without any device.
class KSoundMixer : public std::enable_shared_from_this<KSoundMixer> {
  public:
    explicit KSoundMixer(uint32_t outputRate = kOutputRate, KMixOutput output = KMixOutput::Plain);

    // A silent buffer of the given size; null when the format or the size is not one a
    // buffer can hold.
    std::unique_ptr<KSoundBuffer> CreateBuffer(const KWaveFormat& format, uint32_t bytes,
                                               bool notifiable);
    // A buffer that takes the bytes it plays, so that a whole sound is never copied.
    std::unique_ptr<KSoundBuffer> CreateBuffer(const KWaveFormat& format,
                                               std::vector<uint8_t> contents);
    // Mixes the next frames of every playing buffer into interleaved stereo, clipped or
    // mastered; with nothing playing that is silence.
    void Mix(int16_t* out, uint32_t frames);
    // The master stage's deepest gain reduction since the last call, in decibels; 0 for a
    // plain mixer.
    float TakeDeepestReductionDb();

    uint32_t OutputRate() const { return outputRate; }

  private:
    friend class KSoundBuffer;
    friend class KSoundNotify;
    friend class KSoundMixerProbe; // tests read the mixing order through it

    std::unique_ptr<KSoundBuffer> Register(std::unique_ptr<KSoundBuffer> buffer);

    std::mutex mutex;
    uint32_t outputRate;
    std::vector<KSoundBuffer*> buffers; // the live buffers, each removed by its destructor
    std::vector<float> accumulator;
    std::unique_ptr<KMasterStage> master;
};

struct KDeviceJob;

// The device the tracks share: one SDL audio device fed by a mixer. It stays open while the
// program runs, mixing silence when nothing plays, so that a change of scene never waits on
// the sound server. SDL opens and closes it on threads of their own, one at a time: a sound
// server that stops answering holds one of those threads, never the game. Destroying the
// device hands its closing to such a thread; buffers still alive stay valid but are heard no
// more.
class KSoundDevice {
  public:
    // Waits a moment (a tenth of a second) for SDL's answer. Null when SDL answered that there
    // is no device; a device still opening when no answer came, heard from when it opens.
    static std::unique_ptr<KSoundDevice> Open();
    // Test seam: a device with no SDL device behind it, whose mixer the caller runs.
    static std::unique_ptr<KSoundDevice> OpenOnMixer(std::shared_ptr<KSoundMixer> mixer);
    ~KSoundDevice();
    KSoundDevice(const KSoundDevice&) = delete;
    KSoundDevice& operator=(const KSoundDevice&) = delete;

    // Waits, at most a bounded time (0.15 s), for every device destroyed so far to be closed;
    // false when one is still held by its sound server. SDL's audio has ended once it is true.
    static bool WaitForClosing();

    // Test seams: how long Open and WaitForClosing wait, and what runs on the device's own
    // thread just before SDL is asked to open, or to close, a device (null for nothing).
    static void SetWaits(int openMs, int closeMs);
    using KStepHook = void (*)();
    static void SetHooks(KStepHook beforeOpen, KStepHook beforeClose);

    std::unique_ptr<KSoundBuffer> CreateSoundBuffer(const KWaveFormat& format, uint32_t bytes,
                                                    bool notifiable);
    std::unique_ptr<KSoundBuffer> CreateSoundBuffer(const KWaveFormat& format,
                                                    std::vector<uint8_t> contents);
    // True once the sound card or the sound server behind the device has gone (unplugged, a
    // server that stopped or restarted), or the opening that had no answer in time failed:
    // what was playing is heard no more.
    bool IsLost() const;
    // True while what plays is heard: open and not lost. A device still opening is not.
    bool IsHeard() const;
    // The limiter's deepest gain reduction since the last call, in decibels.
    float TakeDeepestReductionDb();

  private:
    KSoundDevice() = default;

    std::shared_ptr<KSoundMixer> mixer;
    std::shared_ptr<KDeviceJob> opening; // null for a device on the caller's mixer
};

// Asks the scheduler to run the calling thread ahead of ordinary ones, through the desktop's
// real-time service where the system itself refuses; a refusal leaves it as it was.
void RaiseThreadPriority();
