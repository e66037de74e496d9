// One sound: a whole decoded sample, or streamed music fed by a thread of its own.
#pragma once

#include <cstdint>

extern int32_t g_soundVolume;
extern int32_t g_musicVolume;
extern const int32_t g_volumeAttenuation[100];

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

    // The private part (fields and internal operations) belongs to the audio layer.
};
