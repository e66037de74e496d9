// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The mix as the sound server receives it: every scene started as the game starts it, on the
// real sound device, its music played for a while and then each of its sounds alone, recorded
// from the sound server's monitor of the sink the game plays into. For every sound it prints
// the file's own loudness (a mono file as one channel, as a file meter reads it), the level the
// scene plays it at without the master stage (its volume through the volume table, a mono file
// on both channels), and what was recorded: integrated and loudest 3-second loudness, true peak
// and the master limiter's deepest gain reduction while it played.
//
// Run it against a real sound server with a null sink: tests/bench/scenes/scene_mix_pulseaudio.sh
// starts one of its own. Pictures are drawn offscreen.
//
// Usage: bench_scene_mix [MUSIC_SECONDS]
#include "audio/KAudioTrack.h"
#include "audio/MasterStage.h"
#include "platform/Paths.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/Scene.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/LoudnessMeter.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct KBenchScene {
    const char* name;
    void (*start)();
    void (*end)();
    KScenePlaylist (*playlist)();
};

const KBenchScene kScenes[] = {
    {"menu", StartMainMenu, EndMainMenu, MainMenuPlaylist},
    {"slide", [] { StartSlideGame(); }, EndSlideGame, SlideGamePlaylist},
    {"blocks", [] { StartBlockGame(); }, EndBlockGame, BlockGamePlaylist},
    {"music", StartMusicGame, EndMusicGame, MusicGamePlaylist},
    {"memory", [] { StartMemoryGame(); }, EndMemoryGame, MemoryGamePlaylist},
    {"taquin", [] { StartTaquin(); }, EndTaquin, TaquinPlaylist},
    {"tictactoe", [] { StartTicTacToe(); }, EndTicTacToe, TicTacToePlaylist},
};

// What the monitor source gives, kept from the capture callback.
struct KRecorder {
    std::mutex mutex;
    std::vector<int16_t> samples;
    bool keeping = false;
};
KRecorder g_recorder;

void Captured(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> hold(g_recorder.mutex);
    if (g_recorder.keeping) {
        const int16_t* s = reinterpret_cast<const int16_t*>(stream);
        g_recorder.samples.insert(g_recorder.samples.end(), s, s + len / 2);
    }
}

// The capture device of the sink's monitor; 0 when the server offers none.
SDL_AudioDeviceID OpenMonitor() {
    for (int i = 0; i < SDL_GetNumAudioDevices(1); ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name == nullptr || std::strstr(name, "onitor") == nullptr) {
            continue;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Captured;
        SDL_AudioSpec have{};
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
        if (id != 0) {
            std::printf("recording from \"%s\"\n", name);
            SDL_PauseAudioDevice(id, 0);
            return id;
        }
    }
    return 0;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Records while `play` runs and for the server's latency after it, leading silence dropped.
template <typename Play> KChannels Record(Play play) {
    {
        std::lock_guard<std::mutex> hold(g_recorder.mutex);
        g_recorder.samples.clear();
        g_recorder.keeping = true;
    }
    play();
    Sleep(0.5);
    std::lock_guard<std::mutex> hold(g_recorder.mutex);
    g_recorder.keeping = false;
    size_t first = 0;
    while (first < g_recorder.samples.size() && g_recorder.samples[first] == 0) {
        ++first;
    }
    first -= first % 2;
    return FromStereo16(std::vector<int16_t>(g_recorder.samples.begin() + static_cast<long>(first),
                                             g_recorder.samples.end()),
                        kOutputRate);
}

// The file as a file meter reads it, and as the scene plays it before the master stage: a
// mono file on both channels, the track's volume through the volume table.
struct KFileLevels {
    double file = -70, played = -70;
};
KFileLevels FileLevels(const char* relativePath, int32_t percent) {
    KFileLevels levels;
    std::vector<int16_t> pcm = DecodeOggPlain(MakeDataPath(relativePath));
    KAudioTrack probe;
    if (!probe.LoadSample(MakeDataPath(relativePath), 100, false)) {
        return levels;
    }
    const KWaveFormat format = KAudioTrackProbe::Buffer(probe)->Format();
    KChannels file, played;
    file.channel.resize(format.channels);
    played.channel.resize(2);
    const double gain = VolumeToGain(-g_volumeAttenuation[std::clamp(percent, 0, 99)]);
    for (size_t i = 0; i + format.channels <= pcm.size(); i += format.channels) {
        for (uint16_t c = 0; c < format.channels; ++c) {
            file.channel[c].push_back(pcm[i + c] / 32768.0);
        }
        for (uint16_t c = 0; c < 2; ++c) {
            played.channel[c].push_back(pcm[i + (format.channels == 2 ? c : 0)] / 32768.0 * gain);
        }
    }
    levels.file = IntegratedLoudness(file);
    levels.played = IntegratedLoudness(played);
    return levels;
}

void Report(const char* scene, const char* relativePath, int32_t percent, const KChannels& heard,
            float reductionDb) {
    const KFileLevels levels = FileLevels(relativePath, percent);
    std::string file = relativePath;
    file = file.substr(file.find_last_of('\\') + 1);
    std::printf("%-10s %-16s %4d %7.1f %7.1f %8.1f %8.1f %6.1f %5.1f\n", scene, file.c_str(),
                percent, levels.file, levels.played, IntegratedLoudness(heard),
                MaxShortTermLoudness(heard), TruePeakDb(heard), reductionDb);
    std::fflush(stdout);
}

void BenchScene(const KBenchScene& scene, double musicSeconds) {
    g_musicEnabled = 1;
    scene.start();
    const KScenePlaylist playlist = scene.playlist();
    for (const KSceneSound& s : playlist.sounds) {
        if (*s.slot) {
            (*s.slot)->Stop();
        }
    }
    KAudioTrack* music = playlist.music.slot->get();
    if (music != nullptr) {
        const int32_t volume = KAudioTrackProbe::Volume(*music);
        g_soundDevice->TakeDeepestReductionDb();
        const KChannels heard = Record([&] { Sleep(musicSeconds); });
        Report(scene.name, playlist.music.relativePath, volume, heard,
               g_soundDevice->TakeDeepestReductionDb());
        music->Stop();
        Sleep(0.3);
    }
    for (const KSceneSound& s : playlist.sounds) {
        KAudioTrack* track = s.slot->get();
        if (track == nullptr) {
            continue;
        }
        const int32_t volume = KAudioTrackProbe::Volume(*track);
        g_soundDevice->TakeDeepestReductionDb();
        const KChannels heard = Record([&] {
            track->Play();
            Sleep(0.05);
            for (int i = 0; i < 600 && track->IsPlaying(); ++i) {
                Sleep(0.01);
            }
        });
        Report(scene.name, s.relativePath, volume, heard, g_soundDevice->TakeDeepestReductionDb());
    }
    scene.end();
}

} // namespace

int main(int argc, char** argv) {
    const double musicSeconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    SDL_SetHint("SDL_AUDIO_INCLUDE_MONITORS", "1");
    InitDataFolder();
    InstallRecorders();
    KOffscreenGl gl;
    if (!gl.IsReady()) {
        std::fprintf(stderr, "no offscreen OpenGL context\n");
        return 1;
    }
    // The game's own device, opened as the first track opens it.
    { KAudioTrack first; }
    if (g_soundDevice == nullptr) {
        std::fprintf(stderr, "no sound device: is the sound server running?\n");
        return 1;
    }
    SDL_AudioDeviceID monitor = OpenMonitor();
    if (monitor == 0) {
        std::fprintf(stderr, "the sound server offers no monitor to record from\n");
        return 1;
    }
    std::printf("master gain %.1f dB, ceiling %.1f dBTP; music recorded for %.0f s\n",
                kMasterGainDb, kMasterCeilingDb, musicSeconds);
    std::printf("%-10s %-16s %4s %7s %7s %8s %8s %6s %5s\n", "scene", "sound", "vol", "file",
                "played", "heard I", "heard S", "TP", "GR");
    for (const KBenchScene& scene : kScenes) {
        BenchScene(scene, musicSeconds);
    }
    SDL_CloseAudioDevice(monitor);
    CloseSoundOutput();
    return 0;
}
