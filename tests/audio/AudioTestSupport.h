// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fixtures for the sound tests: generated tones, Ogg Vorbis and WAV files made at test time,
// a device whose mixer the test runs by hand, and a probe into a track's internals.
#pragma once

#include "audio/KAudioTrack.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A file path inside this test program's own temporary folder.
std::string TempAudioPath(const std::string& name);

// Interleaved 16-bit PCM of a sine tone.
std::vector<int16_t> SineWave(uint32_t frames, int channels, uint32_t rate, double frequency,
                              double amplitude);

// Encodes PCM with oggenc; false when that failed.
bool EncodeOgg(const std::string& path, const std::vector<int16_t>& pcm, int channels,
               uint32_t rate);
// A sine tone encoded as Ogg Vorbis; the path, or empty when encoding failed.
std::string MakeToneOgg(const std::string& name, uint32_t frames, int channels, uint32_t rate,
                        double amplitude = 8000.0);

// The interleaved PCM a plain decode of the whole file gives.
std::vector<int16_t> DecodeOggPlain(const std::string& path);

std::vector<uint8_t> WavBytes(int channels, uint32_t rate, const std::vector<int16_t>& pcm);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The bytes a buffer holds, read back through a lock of the whole buffer.
std::vector<uint8_t> BufferBytes(KSoundBuffer* buffer);

// Mixes frames of the mixer into a new stereo block.
std::vector<int16_t> MixFrames(KSoundMixer& mixer, uint32_t frames);

// Installs a device on a mixer of the test's own as the shared device, in place of any
// other; the tracks use it until CloseSoundOutput. Mastered, it plays as the game's device
// does, through the master stage.
std::shared_ptr<KSoundMixer> InstallManualDevice(KMixOutput output = KMixOutput::Plain);

// Threads of this process, as the kernel counts them.
int CountThreads();
// The count once it has come to expected, or after 20 seconds: a thread that was just joined
// may still be listed for a moment.
int CountThreadsSettled(int expected);
// The count once it is at most `most`, or after 20 seconds.
int CountThreadsAtMost(int most);

class KSoundMixerProbe {
  public:
    // The live buffers in the order they are mixed.
    static std::vector<KSoundBuffer*> Buffers(KSoundMixer& mixer) {
        std::lock_guard<std::mutex> hold(mixer.mutex);
        return mixer.buffers;
    }
};

class KAudioTrackProbe {
  public:
    static KSoundBuffer* Buffer(KAudioTrack& t) { return t.buffer.get(); }
    // Whether the track keeps a file's bytes: a stream does, a loaded sample does not.
    static bool HoldsFile(KAudioTrack& t) { return t.fileBytes != nullptr; }
    static bool ThreadRunning(KAudioTrack& t) { return t.thread.joinable(); }
    static bool EndReached(KAudioTrack& t) { return t.endReached; }
    static bool Ready(KAudioTrack& t) { return t.ready; }
    static int32_t Volume(KAudioTrack& t) { return t.volume; }
    static uint32_t Refills(KAudioTrack& t) { return t.refills; }

    static int32_t FindWaveChunks(const std::vector<uint8_t>& bytes, KWaveChunks& found) {
        return KAudioTrack::FindWaveChunks(bytes.data(), static_cast<int32_t>(bytes.size()), found);
    }
    // Puts a file's bytes in the track for the reader callbacks.
    static void HoldFile(KAudioTrack& t, const std::vector<uint8_t>& bytes);
    static uint32_t ReadPos(KAudioTrack& t) { return t.readPos; }
    static size_t Read(void* dst, size_t size, size_t count, KAudioTrack* t) {
        return KAudioTrack::MemoryRead(dst, size, count, t);
    }
    static int Seek(KAudioTrack* t, int64_t offset, int origin) {
        return KAudioTrack::MemorySeek(t, offset, origin);
    }
    static void RefillHalf(KAudioTrack& t, uint32_t half) { t.RefillHalf(half); }
    static int Close(KAudioTrack* t) { return KAudioTrack::MemoryClose(t); }
    static long Tell(KAudioTrack* t) { return KAudioTrack::MemoryTell(t); }
};
