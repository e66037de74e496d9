// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sounds as a listener meets them. Each animal call has its energy where its animal has
// it, and no file comes near clipping. Every scene is started as the game starts it and each
// of its sounds is played alone through the game's own mixer and master stage, at the volume
// the scene gave its track, a mono file on both channels: what comes out is measured, so a
// scene that plays another file, or the same file at another volume, fails here.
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
#include "tests/scenes/HandMixedSound.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

fs::path AudioFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "data" / "audio";
}

// Floats, not 16-bit words: a file that goes past full scale shows it here instead of
// being clipped by the decoder.
std::optional<KChannels> Decode(const std::string& name) {
    const fs::path path = AudioFolder() / (name + ".ogg");
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << path << ": not an Ogg Vorbis file";
        return std::nullopt;
    }
    KChannels d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.rate = info->rate;
    d.channel.resize(info->channels);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            EXPECT_EQ(n, 0) << path << ": decoding error";
            break;
        }
        for (size_t c = 0; c < d.channel.size(); ++c)
            d.channel[c].insert(d.channel[c].end(), pcm[c], pcm[c] + n);
        if (d.channel[0].size() > static_cast<size_t>(d.rate) * 600)
            break; // never more than ten minutes
    }
    ov_clear(&vf);
    return d;
}

// ----------------------------------------------------------------------- spectrum

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct KSpectrum {
    double centroidHz = 0;
    double shareAbove2k = 0; // 0 to 1
    double shareUnder500 = 0;
    double shareUnder100 = 0;
};

// The power spectrum of the whole sound under a Hann window.
KSpectrum Spectrum(const std::vector<double>& x, double rate) {
    size_t n = 1;
    while (n < x.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * kPi * i / (x.size() - 1)));
    Fft(a);
    double total = 0, moment = 0, high = 0, under500 = 0, under100 = 0;
    for (size_t k = 0; k <= n / 2; ++k) {
        const double p = std::norm(a[k]), f = k * rate / n;
        total += p;
        moment += f * p;
        high += f > 2000.0 ? p : 0;
        under500 += f < 500.0 ? p : 0;
        under100 += f < 100.0 ? p : 0;
    }
    return {moment / total, high / total, under500 / total, under100 / total};
}

// ----------------------------------------------------------------------- the calls

// Where each animal's voice lies, with room around the recordings the calls are cut from:
// a barking dog and a mooing cow sit low with almost nothing above 2 kHz, a grunting pig
// and a croaking frog reach into the 2 kHz band with noise and clicks, a bleating sheep
// lives around it with its voice's body under 500 Hz. The low end is the body of a voice:
// the pig's grunt has its fundamental near 72 Hz and keeps it.
struct KCallBounds {
    const char* name;
    double minCentroid, maxCentroid;
    double minShare, maxShare; // above 2 kHz
    double minUnder500, minUnder100;
};
const KCallBounds kCalls[] = {
    {"dog", 450, 650, 0.0, 0.02, 0.60, 0.0},      {"pig", 550, 950, 0.05, 0.16, 0.55, 0.10},
    {"frog", 600, 1050, 0.03, 0.10, 0.05, 0.0},   {"cow", 400, 620, 0.0, 0.02, 0.60, 0.0},
    {"sheep", 1600, 2600, 0.35, 0.65, 0.03, 0.0},
};

TEST(SoundMix, EachCallHasItsEnergyWhereItsAnimalHasIt) {
    for (const KCallBounds& call : kCalls) {
        SCOPED_TRACE(call.name);
        std::optional<KChannels> d = Decode(call.name);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->channel.size(), 1u);
        const KSpectrum s = Spectrum(d->channel[0], static_cast<double>(d->rate));
        EXPECT_GE(s.centroidHz, call.minCentroid);
        EXPECT_LE(s.centroidHz, call.maxCentroid);
        EXPECT_GE(s.shareAbove2k, call.minShare);
        EXPECT_LE(s.shareAbove2k, call.maxShare);
        EXPECT_GE(s.shareUnder500, call.minUnder500);
        EXPECT_GE(s.shareUnder100, call.minUnder100);
    }
}

const char* const kFiles[] = {"dog",      "pig",      "frog",     "cow",       "sheep",
                              "bon",      "bonslide", "mauvais",  "gagnebloc", "memorygagne",
                              "win",      "click1",   "click2",   "beepslide", "slide",
                              "ingame01", "ingame02", "ingame03", "musicintro"};

// Every file leaves a decibel of headroom over its true peak, so the mixer, which sums
// sounds before it turns them down, never clips a single one.
TEST(SoundMix, NoFileRisesWithinADecibelOfFullScale) {
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        std::optional<KChannels> d = Decode(name);
        ASSERT_TRUE(d);
        EXPECT_LE(TruePeakDb(*d), -1.0);
    }
}

TEST(SoundMix, TruePeakSeesTheOvershootBetweenSamples) {
    // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample
    // stands at 0.707 of the crest, 3 dB under the waveform the samples describe.
    KChannels d;
    d.channel.resize(1);
    for (int i = 0; i < 4000; ++i)
        d.channel[0].push_back(0.9 * std::sin(kPi * (i / 2.0 + 0.25)));
    EXPECT_NEAR(TruePeakDb(d), 20.0 * std::log10(0.9), 0.1);
}

// ----------------------------------------------------------------------- the mix

// The file a path of a scene's list names: "data\audio\bon.ogg" is "bon".
std::string FileOf(const char* relativePath) {
    std::string name = relativePath;
    name = name.substr(name.find_last_of('\\') + 1);
    return name.substr(0, name.rfind('.'));
}

// One sound of a scene as it comes out of the game: integrated loudness, the loudest
// 3-second moment and the true peak, all after the master stage, and the limiter's deepest
// gain reduction while it played.
struct KHeard {
    double integrated = -70, shortTerm = -70, peakDb = -100, reductionDb = 0;
    bool music = false;
};
using KSceneMix = std::map<std::string, KHeard>; // file -> how it is heard

// Where every sound of every scene is planned to play, in LUFS as heard through the master
// stage (integrated over the sound). The loudest sound of each scene reaches about -18 LUFS
// short-term, the menu's music -24 LUFS; inside a scene the calls and the rewards lead, the
// clicks and the music stay under them. Shared files tie scenes together (see
// tools/datagen/mix.py): where the plan gives way, it says so there.
struct KPlanned {
    const char* scene;
    const char* file;
    double integrated;
};
const KPlanned kPlan[] = {
#include "tests/data/SoundMixPlan.inc"
};

struct KSceneUnderTest {
    const char* name;
    bool (*start)();
    KScenePlaylist (*playlist)();
};
void PrintTo(const KSceneUnderTest& scene, std::ostream* out) {
    *out << scene.name;
}

const KSceneUnderTest kScenes[] = {
    {"menu",
     [] {
         StartMainMenu();
         return true;
     },
     MainMenuPlaylist},
    {"slide", StartSlideGame, SlideGamePlaylist},
    {"blocks", StartBlockGame, BlockGamePlaylist},
    {"music",
     [] {
         StartMusicGame();
         return true;
     },
     MusicGamePlaylist},
    {"memory", StartMemoryGame, MemoryGamePlaylist},
    {"taquin", StartTaquin, TaquinPlaylist},
    {"tictactoe", StartTicTacToe, TicTacToePlaylist},
};

// Music is measured over its first minute, a whole loudness-range's worth of the piece.
constexpr double kMusicSeconds = 60.0;

KHeard Measure(KHandMixedSound& sound, KAudioTrack& track, double seconds) {
    sound.TakeDeepestReductionDb();
    const KChannels out = FromStereo16(sound.Record(track, seconds), kOutputRate);
    KHeard heard;
    heard.integrated = IntegratedLoudness(out);
    heard.shortTerm = MaxShortTermLoudness(out);
    heard.peakDb = TruePeakDb(out);
    heard.reductionDb = sound.TakeDeepestReductionDb();
    return heard;
}

class SceneMix : public KSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        g_musicEnabled = 1;
    }

    // The scene started as the game starts it; each of its sounds played alone at the volume
    // its track was given, then its music, loaded whole at the volume its music track was
    // given (the stream, fed by a thread, stays stopped meanwhile).
    KSceneMix Play(const KSceneUnderTest& scene) {
        KSceneMix mix;
        EXPECT_TRUE(scene.start()) << scene.name << " did not start";
        const KScenePlaylist playlist = scene.playlist();
        KAudioTrack* music = playlist.music.slot->get();
        if (music == nullptr) {
            ADD_FAILURE() << scene.name << " made no music track";
            return mix;
        }
        // A scene may greet the player with a sound as it starts: every sound is heard alone.
        music->Stop();
        for (const KSceneSound& s : playlist.sounds)
            if (*s.slot != nullptr)
                (*s.slot)->Stop();
        for (const KSceneSound& s : playlist.sounds) {
            if (*s.slot == nullptr) {
                ADD_FAILURE() << scene.name << ": no track for " << s.relativePath;
                continue;
            }
            mix[FileOf(s.relativePath)] = Measure(sound, **s.slot, 30.0);
        }
        KAudioTrack whole;
        EXPECT_TRUE(whole.LoadSample(MakeDataPath(playlist.music.relativePath), 100, false));
        whole.SetVolume(KAudioTrackProbe::Volume(*music));
        KHeard heard = Measure(sound, whole, kMusicSeconds);
        heard.music = true;
        mix[FileOf(playlist.music.relativePath)] = heard;
        return mix;
    }

    KHandMixedSound sound{KMixOutput::Mastered};
};

class EverySceneMix : public SceneMix, public testing::WithParamInterface<KSceneUnderTest> {};

// The loudest effect of a scene, and its music.
const KHeard& Top(const KSceneMix& mix) {
    const KHeard* top = nullptr;
    for (const auto& [file, heard] : mix)
        if (!heard.music && (top == nullptr || heard.shortTerm > top->shortTerm))
            top = &heard;
    return top != nullptr ? *top : mix.begin()->second;
}
const KHeard& Music(const KSceneMix& mix) {
    for (const auto& [file, heard] : mix)
        if (heard.music)
            return heard;
    return mix.begin()->second;
}

void PrintMix(const std::string& scene, const KSceneMix& mix) {
    for (const auto& [file, h] : mix)
        std::printf("%-10s %-12s %6s I %6.1f  S %6.1f  TP %5.1f  GR %4.1f\n", scene.c_str(),
                    file.c_str(), h.music ? "music" : "", h.integrated, h.shortTerm, h.peakDb,
                    h.reductionDb);
}

// Every sound the scene plays is planned, plays within 1.5 dB of its plan, and every sound
// planned for the scene is played: a changed volume or file in the scene's list fails here.
TEST_P(EverySceneMix, EverySoundPlaysAtItsPlannedLevel) {
    const KSceneMix mix = Play(GetParam());
    ASSERT_FALSE(mix.empty());
    PrintMix(GetParam().name, mix);
    const std::string scene = GetParam().name;
    for (const KPlanned& p : kPlan) {
        if (scene != p.scene)
            continue;
        SCOPED_TRACE(std::string(p.scene) + " " + p.file);
        auto found = mix.find(p.file);
        ASSERT_NE(found, mix.end()) << "planned but not played";
        EXPECT_NEAR(found->second.integrated, p.integrated, 1.5);
    }
    for (const auto& [file, heard] : mix) {
        const bool planned =
            std::any_of(std::begin(kPlan), std::end(kPlan),
                        [&](const KPlanned& p) { return scene == p.scene && file == p.file; });
        EXPECT_TRUE(planned) << scene << " plays " << file << ", which the plan does not have";
    }
}

// How loud the game is as a whole: the loudest moment of each game about -18 LUFS, the menu's
// music about -24, never a waveform over the ceiling, and no sound squeezed by the limiter
// enough to be heard pumping or distorting.
TEST_P(EverySceneMix, TheSceneIsLoudEnoughAndTheLimiterBarelyWorks) {
    const KSceneMix mix = Play(GetParam());
    ASSERT_FALSE(mix.empty());
    const std::string scene = GetParam().name;
    if (scene == "menu") {
        EXPECT_NEAR(Music(mix).integrated, -24.0, 1.5);
    } else {
        // -18 give or take 3 dB; two ties of shared files (bon in the music game, memorygagne
        // in the tic-tac-toe) leave those scenes up to 5 dB over it.
        EXPECT_GE(Top(mix).shortTerm, -21.0) << "the loudest moment of " << scene;
        EXPECT_LE(Top(mix).shortTerm, -13.0) << "the loudest moment of " << scene;
        const double under = Top(mix).integrated - Music(mix).integrated;
        EXPECT_GE(under, 8.0) << scene << ": music competes with the effects";
        EXPECT_LE(under, 26.0) << scene << ": music lost under the effects";
    }
    for (const auto& [file, heard] : mix) {
        SCOPED_TRACE(file);
        EXPECT_LE(heard.peakDb, kMasterCeilingDb + 0.1);
        EXPECT_LE(heard.reductionDb, 6.0);
    }
}

// Inside a scene: "wrong" never louder than "right", the five calls level with each other;
// and in the games where click1 plays at volume 40, the click stands over the music, which
// is turned down for it (click1 itself is held down by the music game's volume 100, see
// tools/datagen/mix.py).
TEST_P(EverySceneMix, TheSoundsOfTheSceneKeepTheirPlaces) {
    const KSceneMix mix = Play(GetParam());
    ASSERT_FALSE(mix.empty());
    const std::string scene = GetParam().name;
    if (scene == "music") {
        EXPECT_LE(mix.at("mauvais").integrated, mix.at("bon").integrated);
        for (const char* call : {"dog", "pig", "frog", "cow", "sheep"})
            EXPECT_NEAR(mix.at(call).integrated, mix.at("dog").integrated, 1.5) << call;
    }
    if (scene == "blocks" || scene == "memory") {
        EXPECT_GE(mix.at("click1").integrated, Music(mix).integrated + 0.5)
            << "the click is not heard over the music";
        EXPECT_LE(mix.at("click1").integrated, mix.at("click2").integrated);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneMix, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<KSceneUnderTest>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
