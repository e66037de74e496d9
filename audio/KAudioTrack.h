// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One sound: a whole decoded sample, or streamed music fed by a thread of its own. Which
// thread touches what, and who owns each block, is in audio/README.md.
#pragma once

#include "audio/SoundOutput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// The decoder's state; only the audio sources see its layout.
struct OggVorbis_File;
struct KDecoderClose {
    void operator()(OggVorbis_File* decoder) const;
};
// An open decoder, closed when it goes.
using KDecoder = std::unique_ptr<OggVorbis_File, KDecoderClose>;

extern std::atomic<int32_t> g_soundVolume;
extern std::atomic<int32_t> g_musicVolume;
extern const int32_t g_volumeAttenuation[100];

// The device every track shares, null while absent, and the number of live tracks
// (audio/README.md says when the device opens and closes).
extern std::unique_ptr<KSoundDevice> g_soundDevice;
extern int32_t g_soundDeviceUsers;

// Closes the shared device; the program's shutdown calls it once, at its very end. False when
// a sound server that does not answer still holds the closing after a bounded wait: the
// process must then end without waiting for it.
bool CloseSoundOutput();

// What a byte scan of a RIFF WAVE file finds: the first "fmt " chunk's format, and where the
// bytes after the first "data" tag lie.
struct KWaveChunks {
    bool hasFormat = false;
    KWaveFormat format{};
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
};

class KAudioTrack {
  public:
    KAudioTrack();
    ~KAudioTrack();

    KAudioTrack(const KAudioTrack&) = delete;
    KAudioTrack& operator=(const KAudioTrack&) = delete;

    bool LoadSample(const char* path, int32_t volume, bool loop);
    // LoadSample in two steps, so that several sounds can be decoded side by side.
    // DecodeSample reads and decodes the file into a track that holds nothing yet, touching
    // nothing but that track, so it may run on a thread of its own; a track that holds
    // anything (a sound, a stream, a decoded sample not yet adopted) is refused, left as it
    // was, and the answer is false. AdoptDecodedSample, called on the thread that made the
    // track, gives the sound its buffer (the buffers join the mix in the order they are
    // adopted) and answers what LoadSample would have answered.
    bool DecodeSample(const char* path, int32_t volume, bool loop);
    bool AdoptDecodedSample();
    void Play();
    void Stop();
    void SetVolume(int32_t percent);
    bool IsPlaying();
    bool LoadStream(const char* path);
    void PlayStream(bool loop);

  private:
    friend class KAudioTrackProbe; // tests reach the internals through it

    static void PrepareSoundDevice();
    KSoundBuffer* CreateBuffer(const KWaveFormat& format, uint32_t bytes, bool streaming);
    KSoundBuffer* CreateSampleBuffer(const KWaveFormat& format, std::vector<uint8_t> pcm);
    void ReleaseBuffer();
    // The whole buffer silent and rewound.
    void FillSilence();
    void RestoreBuffer();
    void Unload();
    bool HoldsNothing() const;

    bool DecodeOggSample(const char* path);
    bool ReadWaveSample(const char* path);
    int32_t ReadWholeFile(const char* path);
    KDecoder OpenDecoder();
    static int32_t FindWaveChunks(const uint8_t* bytes, int32_t length, KWaveChunks& found);

    bool StartStreamThread();
    void StopStreamThread();
    static void StreamThreadMain(KAudioTrack* track);
    bool SetUpNotifications();
    void RefillHalf(uint32_t half);
    void RewindStream();

    static size_t MemoryRead(void* destination, size_t size, size_t count, void* track);
    static int MemorySeek(void* track, int64_t offset, int origin);
    static int MemoryClose(void* track);
    static long MemoryTell(void* track);

    // volume and loop are read by the feeding thread while the main thread may set them.
    std::atomic<int32_t> volume{80};
    std::atomic<uint32_t> loop{0};
    bool isMusic = false;
    // A stream's whole compressed file, read by the decoder through the Memory callbacks
    // (a sample's only while it is decoded).
    std::unique_ptr<uint8_t[]> fileBytes;
    uint32_t readPos = 0;
    uint32_t fileSize = 0;
    KDecoder decoder;
    // A sample decoded and not yet given its buffer, and whether it may have one.
    KWaveFormat decodedFormat{};
    std::vector<uint8_t> decodedPcm;
    bool decoded = false;
    // A sample's PCM, the only copy kept, or a stream's ring.
    std::unique_ptr<KSoundBuffer> buffer;
    KSoundNotify* notify = nullptr; // the ring's own, while the feeding thread uses it
    std::unique_ptr<KSoundEvent> halfEvents[2];
    std::thread thread;
    std::atomic<bool> stopRequest{false};
    std::atomic<bool> ready{false};
    std::atomic<bool> endReached{false};
    // Halves of the ring the feeding thread has written so far, whose ends the tests wait
    // for instead of guessing how long a refill takes.
    std::atomic<uint32_t> refills{0};
};
