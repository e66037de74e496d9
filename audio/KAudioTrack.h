// One sound: a whole decoded sample, or streamed music fed by a thread of its own.
#pragma once

#include "audio/SoundOutput.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

// The decoder's stock stdio callbacks are not used here; leaving them out keeps every file
// that includes this header free of unused static objects.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

extern int32_t g_soundVolume;
extern int32_t g_musicVolume;
extern const int32_t g_volumeAttenuation[100];

// The device every track shares, null while absent, and the number of live tracks.
extern KSoundDevice* g_soundDevice;
extern int32_t g_soundDeviceUsers;

class KAudioTrack {
  public:
    KAudioTrack();
    ~KAudioTrack();

    KAudioTrack(const KAudioTrack&) = delete;
    KAudioTrack& operator=(const KAudioTrack&) = delete;

    bool LoadSample(const char* path, int32_t volume, bool loop);
    void Play();
    void Stop();
    void SetVolume(int32_t percent);
    bool IsPlaying();
    bool LoadStream(const char* path);
    void PlayStream(bool loop);

  private:
    friend class KAudioTrackProbe; // tests reach the internals through it

    static void CreateSoundDevice();
    KSoundBuffer* CreateBuffer(uint32_t bytes, bool streaming);
    void FillSilence(uint32_t bytes);
    void RestoreBuffer();
    void Unload();

    bool DecodeOggSample(const char* path);
    int32_t ReadWholeFile(const char* path);
    int32_t FindWaveChunks(const uint8_t* bytes, int32_t length);

    bool StartStreamThread();
    void StopStreamThread();
    static void StreamThreadMain(KAudioTrack* track);
    bool SetUpNotifications();
    void RefillHalf(uint32_t half);
    void RewindStream();

    static size_t MemoryRead(void* destination, size_t size, size_t count, void* track);
    static int MemorySeek(void* track, ogg_int64_t offset, int origin);
    static int MemoryClose(void* track);
    static long MemoryTell(void* track);

    // volume and loop are read by the feeding thread while the main thread may set them.
    std::atomic<int32_t> volume;
    std::atomic<uint32_t> loop;
    bool isMusic;
    const KWaveFormat* format;
    uint8_t* data;
    uint32_t dataSize;
    KWaveFormat streamFormat;
    OggVorbis_File decoder;
    bool decoderOpen;
    std::atomic<KSoundBuffer*> buffer;
    KSoundNotify* notify;
    std::unique_ptr<KSoundEvent> halfEvents[2];
    std::thread thread;
    std::atomic<bool> stopRequest;
    std::atomic<bool> ready;
    std::atomic<bool> endReached;
    uint32_t readPos;
    uint32_t fileSize;
    uint8_t* ownedBytes;
};
