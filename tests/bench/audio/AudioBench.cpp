// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound figures, run by hand: the music game's sample loading against a plain decode of the
// same files, the refill time of a ring half against its 93 ms deadline while the main
// thread is busy, and the mixer's processor time per second of audio, plain and through the
// master stage.
#include "audio/OggDecoder.h"
#include "platform/Paths.h"
#include "tests/audio/AudioTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char* const kMusicGameSamples[] = {"dog",   "pig",    "frog",    "cow",
                                         "sheep", "click1", "mauvais", "bon"};

std::vector<std::string> SamplePaths() {
    std::vector<std::string> paths;
    for (const char* name : kMusicGameSamples) {
        std::string relative = std::string("data\\audio\\") + name + ".ogg";
        std::string path = MakeDataPath(relative.c_str());
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            paths.push_back(path);
        }
    }
    if (paths.size() < 8) {
        std::printf("(data/audio incomplete: using generated one-second tones)\n");
        paths.clear();
        for (int i = 0; i < 8; ++i) {
            paths.push_back(MakeToneOgg("bench" + std::to_string(i) + ".ogg", 44100, 2, 44100));
        }
    }
    return paths;
}

void PlainDecode(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return;
    }
    static char scratch[16384];
    int section = 0;
    while (ov_read(&vf, scratch, sizeof scratch, 0, 2, 1, &section) > 0) {
    }
    ov_clear(&vf);
}

void BenchSampleLoading() {
    std::vector<std::string> paths = SamplePaths();
    std::vector<double> loads, plains;
    for (int round = 0; round < 15; ++round) {
        Clock::time_point t0 = Clock::now();
        for (const std::string& p : paths) {
            PlainDecode(p);
        }
        plains.push_back(Ms(Clock::now() - t0));
        InstallManualDevice();
        t0 = Clock::now();
        {
            std::vector<std::unique_ptr<KAudioTrack>> tracks;
            for (const std::string& p : paths) {
                tracks.push_back(std::make_unique<KAudioTrack>());
                tracks.back()->LoadSample(p.c_str(), 200, false);
                tracks.back()->SetVolume(70);
            }
            loads.push_back(Ms(Clock::now() - t0));
        }
    }
    double load = Median(loads), plain = Median(plains);
    std::printf("music game samples (8): LoadSample %.2f ms, plain decode %.2f ms, ratio %.2f\n",
                load, plain, load / plain);
}

// Busy threads stand for the main thread's frame loop, which busy-waits its 14 ms frames.
class KBusyThreads {
  public:
    explicit KBusyThreads(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop) {
                    spin = spin + 1;
                }
            });
        }
    }
    ~KBusyThreads() {
        stop = true;
        for (std::thread& t : threads) {
            t.join();
        }
    }

  private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
};

std::string MusicPath() {
    std::string path = MakeDataPath("data\\audio\\ingame01.ogg");
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return path;
    }
    std::printf("(no game music in data/audio: using a generated ten-second tone)\n");
    return MakeToneOgg("bench-music.ogg", 441000, 2, 44100);
}

void BenchRefill(unsigned busy) {
    std::string path = MusicPath();
    InstallManualDevice();
    KAudioTrack track;
    track.LoadStream(path.c_str());
    KBusyThreads load(busy);
    std::vector<double> times;
    // Every half of the whole piece, in order, as the feeding thread decodes them.
    while (!KAudioTrackProbe::EndReached(track) && times.size() < 100000) {
        Clock::time_point t0 = Clock::now();
        KAudioTrackProbe::RefillHalf(track, times.size() % 2);
        times.push_back(Ms(Clock::now() - t0));
    }
    std::sort(times.begin(), times.end());
    std::printf("refill of a half, %u busy threads: %zu halves, median %.3f ms, worst %.3f ms "
                "(deadline 93 ms; the feeder's waits add at most 50 ms)\n",
                busy, times.size(), times[times.size() / 2], times.back());
}

std::vector<long> ThreadIds() {
    std::vector<long> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                ids.push_back(std::atol(entry->d_name));
            }
        }
        closedir(dir);
    }
    return ids;
}

// What the scheduler did with one thread: its nice value, and its total wait on the run
// queue (from being woken to running) over the number of times it ran.
struct KSchedule {
    int nice = 0;
    double waitMs = 0;
    long runs = 0;
};

KSchedule ReadSchedule(long tid) {
    KSchedule s;
    std::string task = "/proc/self/task/" + std::to_string(tid);
    if (FILE* f = std::fopen((task + "/schedstat").c_str(), "r")) {
        unsigned long long cpu = 0, wait = 0, runs = 0;
        if (std::fscanf(f, "%llu %llu %llu", &cpu, &wait, &runs) == 3) {
            s.waitMs = wait / 1e6;
            s.runs = static_cast<long>(runs);
        }
        std::fclose(f);
    }
    if (FILE* f = std::fopen((task + "/stat").c_str(), "r")) {
        char line[1024] = {};
        if (std::fgets(line, sizeof line, f) != nullptr) {
            // The fields after the name (in parentheses): the nice value is the 17th of them.
            const char* p = std::strrchr(line, ')');
            for (int field = 0; p != nullptr && field < 17; ++field) {
                p = std::strchr(p + 1, ' ');
            }
            s.nice = p != nullptr ? std::atoi(p + 1) : 0;
        }
        std::fclose(f);
    }
    return s;
}

// The feeding thread for real, the mixer run at the device's pace by a thread of its own,
// and a busy main thread: how late is the refill behind the notification, at worst?
void BenchLiveStream(unsigned busy) {
    std::string path = MusicPath();
    std::shared_ptr<KSoundMixer> mixer = InstallManualDevice();
    KAudioTrack track;
    track.LoadStream(path.c_str());
    std::vector<int16_t> expected = DecodeOggPlain(path);
    track.SetVolume(100);
    std::vector<long> before = ThreadIds();
    track.PlayStream(true);
    long feeder = 0;
    for (long id : ThreadIds()) {
        feeder = std::find(before.begin(), before.end(), id) == before.end() ? id : feeder;
    }
    std::vector<int16_t> heard;
    KSchedule start = ReadSchedule(feeder);
    KSchedule end;
    {
        KBusyThreads load(busy);
        Clock::time_point next = Clock::now();
        for (int step = 0; step < 430; ++step) { // about ten seconds
            std::vector<int16_t> out = MixFrames(*mixer, kOutputFrames);
            heard.insert(heard.end(), out.begin(), out.end());
            next += std::chrono::microseconds(kOutputFrames * 1000000ull / kOutputRate);
            std::this_thread::sleep_until(next);
        }
        end = ReadSchedule(feeder);
    }
    // After the ring's first pass the music follows from its beginning; a half that was not
    // refilled in time replays stale bytes.
    float gain = VolumeToGain(-200);
    size_t halves = 0, late = 0;
    for (size_t at = 8192 * 2; at + 8192 <= heard.size() && at - 8192 * 2 + 8192 <= expected.size();
         at += 8192) {
        ++halves;
        for (size_t i = 0; i < 8192; ++i) {
            if (std::abs(heard[at + i] - expected[at - 8192 * 2 + i] * gain) > 1.5f) {
                ++late;
                break;
            }
        }
    }
    long runs = std::max(1L, end.runs - start.runs);
    std::printf("live stream, %u busy threads: %zu halves played, %zu not refilled in time; "
                "feeder at nice %d waited %.3f ms on the run queue per wake-up (%ld wake-ups)\n",
                busy, halves, late, end.nice, (end.waitMs - start.waitMs) / runs, runs);
}

void BenchMixer(int buffers, KMixOutput output) {
    std::shared_ptr<KSoundMixer> mixer = std::make_shared<KSoundMixer>(kOutputRate, output);
    std::vector<std::unique_ptr<KSoundBuffer>> list;
    std::vector<int16_t> tone = SineWave(22050, 1, 22050, 441, 8000);
    for (int i = 0; i < buffers; ++i) {
        KWaveFormat f{kWaveFormatPcm, 1, 22050, 44100, 2, 16};
        if (i == 0) {
            f = {kWaveFormatPcm, 2, 44100, 176400, 4, 16}; // the music ring
        }
        list.push_back(mixer->CreateBuffer(f, i == 0 ? 32768 : 44100, i == 0));
        list.back()->SetVolume(-1175);
        list.back()->Play(kPlayLooping);
    }
    std::vector<int16_t> out(kOutputFrames * 2);
    const int seconds = 20;
    uint32_t callbacks = seconds * kOutputRate / kOutputFrames;
    double t0 = ThreadCpuMs();
    for (uint32_t i = 0; i < callbacks; ++i) {
        mixer->Mix(out.data(), kOutputFrames);
    }
    double perSecond = (ThreadCpuMs() - t0) / seconds;
    std::printf("mixer%s, %d playing buffers: %.3f ms of processor time per second of audio "
                "(%.3f%%), %.3f ms per %u-frame callback\n",
                output == KMixOutput::Mastered ? " with the master stage" : "", buffers, perSecond,
                perSecond / 10.0, perSecond * seconds / callbacks, kOutputFrames);
}

} // namespace

// With an argument, only the live stream runs, beside that many busy threads.
int main(int argc, char** argv) {
    InitDataFolder();
    if (argc > 1) {
        BenchLiveStream(static_cast<unsigned>(std::atoi(argv[1])));
        return 0;
    }
    BenchSampleLoading();
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    BenchRefill(0);
    BenchRefill(cores);
    BenchLiveStream(1);
    BenchLiveStream(cores);
    for (KMixOutput output : {KMixOutput::Plain, KMixOutput::Mastered}) {
        BenchMixer(1, output);
        BenchMixer(4, output);
        BenchMixer(8, output);
    }
    return 0;
}
