// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sounds as a listener meets them: each animal call has its energy where its animal
// has it, no file comes near clipping, and every scene's mix, with the scene's fixed
// volumes put through the game's own volume table, plays within 2 dB of its planned
// level and balance.

#include "audio/KAudioTrack.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path AudioFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "data" / "audio";
}

struct KDecoded {
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<double>> channel; // one vector of samples per channel
};

// Floats, not 16-bit words: a file that goes past full scale shows it here instead of
// being clipped by the decoder.
std::optional<KDecoded> Decode(const std::string& name) {
    const fs::path path = AudioFolder() / (name + ".ogg");
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << path << ": not an Ogg Vorbis file";
        return std::nullopt;
    }
    KDecoded d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    d.channel.resize(d.channels);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            EXPECT_EQ(n, 0) << path << ": decoding error";
            break;
        }
        for (int c = 0; c < d.channels; ++c)
            d.channel[c].insert(d.channel[c].end(), pcm[c], pcm[c] + n);
        if (d.channel[0].size() > static_cast<size_t>(d.rate) * 600)
            break; // never more than ten minutes
    }
    ov_clear(&vf);
    return d;
}

// ----------------------------------------------------------------------- loudness

// One second-order section, direct form I.
struct KBiquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting of EBU R128 (ITU-R BS.1770): a high shelf for the head, then a high
// pass, designed for the file's own rate from their analogue prototypes.
std::vector<KBiquad> KWeighting(double rate) {
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    KBiquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q1 + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    KBiquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    return {shelf, highPass};
}

// Integrated loudness in LUFS: 400 ms blocks every 100 ms, gated at -70 LUFS and then at
// 10 LU under the mean. A sound shorter than a block is measured with silence after it
// up to 400 ms, the moment in which it is heard.
double IntegratedLoudness(const KDecoded& d) {
    const size_t block = static_cast<size_t>(d.rate * 0.4);
    const size_t step = static_cast<size_t>(d.rate * 0.1);
    const size_t length = std::max(block, d.channel[0].size());
    std::vector<double> power(length, 0.0); // K-weighted power summed over the channels
    for (const std::vector<double>& samples : d.channel) {
        std::vector<KBiquad> filters = KWeighting(static_cast<double>(d.rate));
        for (size_t i = 0; i < length; ++i) {
            double v = i < samples.size() ? samples[i] : 0.0;
            for (KBiquad& f : filters)
                v = f.Run(v);
            power[i] += v * v;
        }
    }
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= length; start += step) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i)
            sum += power[i];
        blocks.push_back(sum / block);
    }
    auto lufs = [](double energy) { return -0.691 + 10.0 * std::log10(energy); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double e : blocks)
            if (lufs(e) > gate) {
                sum += e;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0)
        return -70.0;
    return lufs(gatedMean(lufs(absolute) - 10.0));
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
        const std::complex<double> w = std::polar(1.0, -2.0 * 3.14159265358979323846 / len);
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
};

// The power spectrum of the whole sound under a Hann window.
KSpectrum Spectrum(const std::vector<double>& x, double rate) {
    size_t n = 1;
    while (n < x.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / (x.size() - 1)));
    Fft(a);
    double total = 0, moment = 0, high = 0;
    for (size_t k = 0; k <= n / 2; ++k) {
        const double p = std::norm(a[k]), f = k * rate / n;
        total += p;
        moment += f * p;
        if (f > 2000.0)
            high += p;
    }
    return {moment / total, high / total};
}

// ----------------------------------------------------------------------- the calls

// Where each animal's voice lies, with room around the recordings the calls are cut from:
// a barking dog and a mooing cow sit low with almost nothing above 2 kHz, a grunting pig
// and a croaking frog reach into the 2 kHz band with noise and clicks, a bleating sheep
// lives there.
struct KCallBounds {
    const char* name;
    double minCentroid, maxCentroid;
    double minShare, maxShare;
};
const KCallBounds kCalls[] = {
    {"dog", 450, 650, 0.0, 0.02},      {"pig", 550, 950, 0.05, 0.16},
    {"frog", 600, 1050, 0.03, 0.10},   {"cow", 400, 620, 0.0, 0.02},
    {"sheep", 2300, 3400, 0.80, 0.97},
};

TEST(SoundMix, EachCallHasItsEnergyWhereItsAnimalHasIt) {
    for (const KCallBounds& call : kCalls) {
        SCOPED_TRACE(call.name);
        std::optional<KDecoded> d = Decode(call.name);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->channels, 1);
        const KSpectrum s = Spectrum(d->channel[0], static_cast<double>(d->rate));
        EXPECT_GE(s.centroidHz, call.minCentroid);
        EXPECT_LE(s.centroidHz, call.maxCentroid);
        EXPECT_GE(s.shareAbove2k, call.minShare);
        EXPECT_LE(s.shareAbove2k, call.maxShare);
    }
}

// ----------------------------------------------------------------------- the mix

const char* const kFiles[] = {"dog",      "pig",      "frog",     "cow",       "sheep",
                              "bon",      "bonslide", "mauvais",  "gagnebloc", "memorygagne",
                              "win",      "click1",   "click2",   "beepslide", "slide",
                              "ingame01", "ingame02", "ingame03", "musicintro"};

// The highest the waveform rises between its samples as well: each sample and three
// points between it and the next, interpolated by a windowed sinc (four times the rate),
// as a true-peak meter reads it. A decoder or a mixer that rebuilds the waveform clips
// whatever stands over full scale there, though no sample reaches it.
double TruePeakDb(const KDecoded& d) {
    const double pi = 3.14159265358979323846;
    const int half = 8; // taps on either side of the point
    double taps[3][2 * half];
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2 * half; ++k) {
            const double t = (p + 1) / 4.0 - (k - half + 1); // point minus tap, in samples
            const double window = 0.5 + 0.5 * std::cos(pi * t / half);
            taps[p][k] = (t == 0 ? 1.0 : std::sin(pi * t) / (pi * t)) * window;
        }
    double peak = 0;
    for (const std::vector<double>& x : d.channel) {
        const long n = static_cast<long>(x.size());
        for (long i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(x[i]));
            if (i < half - 1 || i + half >= n)
                continue;
            for (const auto& phase : taps) {
                double v = 0;
                for (int k = 0; k < 2 * half; ++k)
                    v += phase[k] * x[i + k - half + 1];
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

// Every file leaves a decibel of headroom over its true peak, so the mixer, which sums
// sounds before it turns them down, never clips a single one.
TEST(SoundMix, NoFileRisesWithinADecibelOfFullScale) {
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        std::optional<KDecoded> d = Decode(name);
        ASSERT_TRUE(d);
        EXPECT_LE(TruePeakDb(*d), -1.0);
    }
}

TEST(SoundMix, TruePeakSeesTheOvershootBetweenSamples) {
    // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample
    // stands at 0.707 of the crest, 3 dB under the waveform the samples describe.
    KDecoded d;
    d.channels = 1;
    d.rate = 44100;
    d.channel.resize(1);
    for (int i = 0; i < 4000; ++i)
        d.channel[0].push_back(0.9 * std::sin(3.14159265358979323846 * (i / 2.0 + 0.25)));
    EXPECT_NEAR(TruePeakDb(d), 20.0 * std::log10(0.9), 0.1);
}

// One sound of a scene: its volume percent as the scene sets it, and the level in LUFS
// it is planned to play at in game. The plan keeps the calls and the rewards on top, the
// clicks about 6 dB and the music 10 to 12 dB under them, and the menu's music as loud as
// the rewards of the games at volume 40. Where a file shared by scenes of different
// volumes cannot be both, the plan gives way: click1 (volume 100 in the music game, under
// the calls there, 40 and 50 elsewhere), ingame01 (under the music game's calls and the
// slide game's win at the same volume), ingame03 (under rewards at 40 and 50), slide
// (30 in the slide game, 40 in the taquin); and the block game's ingame02, at volume 20,
// as loud as its compression stays clean.
struct KUse {
    const char* scene;
    const char* file;
    int volume;
    double planned; // LUFS in game
};
const KUse kMix[] = {
    {"menu", "musicintro", 80, -36.5},
    {"slide", "bonslide", 40, -35.9},
    {"slide", "beepslide", 50, -41.9},
    {"slide", "slide", 30, -46.6},
    {"slide", "ingame01", 30, -46.0},
    {"blocks", "gagnebloc", 40, -36.9},
    {"blocks", "click1", 40, -51.0},
    {"blocks", "click2", 40, -43.9},
    {"blocks", "ingame02", 20, -49.1},
    {"music", "dog", 70, -28.6},
    {"music", "pig", 70, -28.6},
    {"music", "frog", 70, -28.6},
    {"music", "cow", 70, -28.6},
    {"music", "sheep", 70, -28.6},
    {"music", "bon", 70, -25.1},
    {"music", "mauvais", 70, -28.6},
    {"music", "click1", 100, -29.6},
    {"music", "ingame01", 30, -46.0},
    {"memory", "bon", 40, -36.8},
    {"memory", "bonslide", 40, -35.9},
    {"memory", "click1", 40, -51.0},
    {"memory", "click2", 40, -43.9},
    {"memory", "ingame03", 30, -45.9},
    {"taquin", "memorygagne", 40, -35.9},
    {"taquin", "slide", 40, -40.5},
    {"taquin", "ingame03", 30, -45.9},
    {"tictactoe", "memorygagne", 50, -31.1},
    {"tictactoe", "win", 50, -35.6},
    {"tictactoe", "gagnebloc", 50, -32.1},
    {"tictactoe", "click1", 50, -46.2},
    {"tictactoe", "ingame03", 30, -45.9},
};

bool IsMusic(const std::string& file) {
    return file.rfind("ingame", 0) == 0 || file == "musicintro";
}

class SoundMixTable : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : kFiles)
            if (std::optional<KDecoded> d = Decode(name))
                loudness[name] = IntegratedLoudness(*d);
    }
    static double InGame(const KUse& use) {
        return loudness.at(use.file) - g_volumeAttenuation[std::clamp(use.volume, 0, 99)] / 100.0;
    }
    static const KUse& Use(const std::string& scene, const std::string& file) {
        for (const KUse& use : kMix)
            if (scene == use.scene && file == use.file)
                return use;
        ADD_FAILURE() << scene << " plays no " << file;
        return kMix[0];
    }
    // The scene's loudest sound, as heard and as planned.
    static double Top(const std::string& scene) {
        double top = -1000;
        for (const KUse& use : kMix)
            if (scene == use.scene)
                top = std::max(top, InGame(use));
        return top;
    }
    static double PlannedTop(const std::string& scene) {
        double top = -1000;
        for (const KUse& use : kMix)
            if (scene == use.scene)
                top = std::max(top, use.planned);
        return top;
    }
    static std::map<std::string, double> loudness;
};
std::map<std::string, double> SoundMixTable::loudness;

// Both the level heard at a normal system volume and the balance inside the scene: a
// scene that is balanced but faint as a whole fails the first, one whose click stands
// out fails the second.
TEST_F(SoundMixTable, EverySoundOfEverySceneIsWithin2dBOfThePlan) {
    ASSERT_EQ(loudness.size(), std::size(kFiles));
    for (const KUse& use : kMix) {
        SCOPED_TRACE(std::string(use.scene) + " " + use.file);
        EXPECT_NEAR(InGame(use), use.planned, 2.0);
        EXPECT_NEAR(InGame(use) - Top(use.scene), use.planned - PlannedTop(use.scene), 2.0);
    }
}

TEST_F(SoundMixTable, CallsAndRewardsLeadWrongStaysUnderRightMusicIsHeard) {
    ASSERT_EQ(loudness.size(), std::size(kFiles));
    EXPECT_LE(InGame(Use("music", "mauvais")), InGame(Use("music", "bon")));
    for (const char* call : {"dog", "pig", "frog", "cow", "sheep"})
        EXPECT_GE(InGame(Use("music", call)), InGame(Use("music", "click1"))) << call;
    for (const KUse& use : kMix) {
        if (IsMusic(use.file) && std::string(use.scene) != "menu") {
            const double under = Top(use.scene) - InGame(use);
            EXPECT_GE(under, 8.0) << use.scene << ": music competes with the effects";
            EXPECT_LE(under, 26.0) << use.scene << ": music lost under the effects";
            EXPECT_GE(InGame(use), -50.0) << use.scene << ": music too quiet to hear";
        }
    }
}

// The menu's music plays alone: a child who comes from it into a game hears that game's
// rewards about as loud, and the menu is never the one faint place of the program.
TEST_F(SoundMixTable, TheMenusMusicIsAsLoudAsTheGamesAfterIt) {
    ASSERT_EQ(loudness.size(), std::size(kFiles));
    const double menu = InGame(Use("menu", "musicintro"));
    double quietestGame = 0, loudest = -1000;
    for (const KUse& use : kMix) {
        if (std::string(use.scene) == "menu")
            continue;
        quietestGame = std::min(quietestGame, Top(use.scene));
        loudest = std::max(loudest, InGame(use));
    }
    EXPECT_NEAR(menu, quietestGame, 6.0);
    EXPECT_GE(menu, loudest - 15.0);
}

} // namespace
