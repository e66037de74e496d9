// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame intervals at each change of scene, the way a player makes them: the real window,
// the real main menu and games on the real data, the main loop's own pass, a click on each
// menu item in turn and Escape back, with music on. For every change it reports the longest
// interval between two swaps around it (the picture that stands still while the next scene
// loads) and what that time went to: picture loading (KGraphic::LoadPicture), sound loading
// (KAudioTrack::LoadSample, LoadStream, PlayStream), the wait for the sound device's opening
// (KSoundDevice::Open; SDL opens it on a thread of its own) and the hand-off of its closing
// (the device's destructor), giving the heap back (malloc_trim), the rest of the start
// routine and everything else (the scene's end, drawing, the swap, the frame hold). Each
// change is made ROUNDS times (5) and the medians are printed, with the worst round beside
// them, and the menu's memory after each round.
//
// The times come from the linker's --wrap of those functions (see CMakeLists.txt), so the
// game's code is measured unchanged. Run it against a real sound server:
// tests/bench/scenes/scene_change_pulseaudio.sh starts one of its own.
//
// Usage: bench_scene_change [ROUNDS]
#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "shell/Application.h"
#include "shell/Scene.h"
#include "tests/bench/support/BenchGame.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

enum KPart { kPictures, kSounds, kDeviceOpen, kDeviceClose, kTrim, kStart, kPartCount };
const char* const kPartNames[kPartCount] = {"pictures",     "sounds",      "device open",
                                            "device close", "malloc_trim", "start, other"};

// Time spent in each part during the current pass, each part counted without the parts it
// calls (a start routine's pictures are pictures, not start).
struct KPartClock {
    double spent[kPartCount] = {};
    std::vector<KPart> open;
    double since = 0;
};
KPartClock g_clock;

void Charge(double now) {
    if (!g_clock.open.empty()) {
        g_clock.spent[g_clock.open.back()] += now - g_clock.since;
    }
    g_clock.since = now;
}

class KTimed {
  public:
    explicit KTimed(KPart part) {
        Charge(BenchMicroseconds());
        g_clock.open.push_back(part);
    }
    ~KTimed() {
        Charge(BenchMicroseconds());
        g_clock.open.pop_back();
    }
    KTimed(const KTimed&) = delete;
    KTimed& operator=(const KTimed&) = delete;
};

// One pass of the main loop: when its swap was called and what its parts took.
struct KPass {
    double swapCall = 0;
    double spent[kPartCount] = {};
};

KPass RunPass() {
    g_clock = KPartClock{};
    RunFramePass();
    KPass pass;
    const std::vector<double>& swaps = GetBenchSwapCalls();
    pass.swapCall = swaps.empty() ? 0 : swaps.back();
    std::copy(std::begin(g_clock.spent), std::end(g_clock.spent), pass.spent);
    return pass;
}

// The figures of one change: the longest interval and its parts, in ms.
struct KChange {
    double longest = 0;
    double spent[kPartCount] = {};
};

// The pass at `at` makes the change. The longest interval is looked for from the swap before it
// to the next scene's second frame; its parts are those of the pass whose swap ends it, since a
// pass's routine runs before its own swap.
KChange Measure(const std::vector<KPass>& passes, size_t at) {
    size_t longest = at;
    for (size_t i = at; i <= at + 2 && i < passes.size(); ++i) {
        if (passes[i].swapCall - passes[i - 1].swapCall >
            passes[longest].swapCall - passes[longest - 1].swapCall) {
            longest = i;
        }
    }
    KChange change;
    change.longest = (passes[longest].swapCall - passes[longest - 1].swapCall) / 1000;
    for (int p = 0; p < kPartCount; ++p) {
        change.spent[p] = passes[longest].spent[p] / 1000;
    }
    return change;
}

struct KItem {
    const char* game;
    int x;
    int y;
};
// The centre of each game's item in the menu.
constexpr KItem kItems[] = {{"slide", 375, 80},   {"music", 528, 80},   {"memory", 312, 221},
                            {"blocks", 530, 215}, {"taquin", 370, 370}, {"tictactoe", 528, 355}};

constexpr int kMenuFrames = 40;
constexpr int kGameFrames = 70;

// A field of /proc/self/status (VmRSS, RssAnon), in MB.
double StatusMegabytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(field);
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kilobytes = std::atof(line + length + 1);
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kilobytes / 1024;
}

// What the menu holds after each round: whether memory keeps growing (fragmentation, a leak)
// or settles (caches filled once); the allocator's bytes in use tell the two apart.
void PrintMemory(const char* when) {
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%-18s VmRSS %6.1f MB, RssAnon %6.1f MB, heap in use %6.1f MB of %6.1f MB "
                "(mallinfo2; mmapped blocks %5.1f MB)\n",
                when, StatusMegabytes("VmRSS"), StatusMegabytes("RssAnon"),
                heap.uordblks / 1048576.0, heap.arena / 1048576.0, heap.hblkhd / 1048576.0);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const std::string& name, const std::vector<KChange>& rounds) {
    std::vector<double> longest;
    for (const KChange& c : rounds) {
        longest.push_back(c.longest);
    }
    const double median = Median(longest);
    double loading = 0;
    double accounted = 0;
    std::string parts;
    for (int p = 0; p < kPartCount; ++p) {
        std::vector<double> v;
        for (const KChange& c : rounds) {
            v.push_back(c.spent[p]);
        }
        const double m = Median(v);
        accounted += m;
        if (p == kPictures || p == kSounds) {
            loading += m;
        }
        char text[64];
        std::snprintf(text, sizeof text, "  %s %.1f", kPartNames[p], m);
        parts += text;
    }
    std::printf("%-20s longest %6.1f ms (worst %6.1f): loading %5.1f, rest %5.1f |%s  other %.1f\n",
                name.c_str(), median, *std::max_element(longest.begin(), longest.end()), loading,
                median - loading, parts.c_str(), std::max(0.0, median - accounted));
}

} // namespace

extern "C" {
// Picture and sound loading.
bool __real__ZN8KGraphic11LoadPictureEPKcbbb(KGraphic*, const char*, bool, bool, bool);
bool __wrap__ZN8KGraphic11LoadPictureEPKcbbb(KGraphic* picture, const char* path, bool a, bool b,
                                             bool c) {
    KTimed timed(kPictures);
    return __real__ZN8KGraphic11LoadPictureEPKcbbb(picture, path, a, b, c);
}
bool __real__ZN11KAudioTrack10LoadSampleEPKcib(KAudioTrack*, const char*, int32_t, bool);
bool __wrap__ZN11KAudioTrack10LoadSampleEPKcib(KAudioTrack* track, const char* path, int32_t volume,
                                               bool loop) {
    KTimed timed(kSounds);
    return __real__ZN11KAudioTrack10LoadSampleEPKcib(track, path, volume, loop);
}
bool __real__ZN11KAudioTrack10LoadStreamEPKc(KAudioTrack*, const char*);
bool __wrap__ZN11KAudioTrack10LoadStreamEPKc(KAudioTrack* track, const char* path) {
    KTimed timed(kSounds);
    return __real__ZN11KAudioTrack10LoadStreamEPKc(track, path);
}
void __real__ZN11KAudioTrack10PlayStreamEb(KAudioTrack*, bool);
void __wrap__ZN11KAudioTrack10PlayStreamEb(KAudioTrack* track, bool loop) {
    KTimed timed(kSounds);
    __real__ZN11KAudioTrack10PlayStreamEb(track, loop);
}

// The sound device, as far as the main thread waits for it.
std::unique_ptr<KSoundDevice> __real__ZN12KSoundDevice4OpenEv();
std::unique_ptr<KSoundDevice> __wrap__ZN12KSoundDevice4OpenEv() {
    KTimed timed(kDeviceOpen);
    return __real__ZN12KSoundDevice4OpenEv();
}
void __real__ZN12KSoundDeviceD1Ev(KSoundDevice*);
void __wrap__ZN12KSoundDeviceD1Ev(KSoundDevice* device) {
    KTimed timed(kDeviceClose);
    __real__ZN12KSoundDeviceD1Ev(device);
}

// Giving the heap back after a scene's start.
int __real_malloc_trim(size_t);
int __wrap_malloc_trim(size_t pad) {
    KTimed timed(kTrim);
    return __real_malloc_trim(pad);
}

// The start routines of the menu and the games.
#define PIKABO_TIMED_START(symbol, result)                                                         \
    result __real_##symbol();                                                                      \
    result __wrap_##symbol() {                                                                     \
        KTimed timed(kStart);                                                                      \
        return __real_##symbol();                                                                  \
    }
PIKABO_TIMED_START(_Z13StartMainMenuv, void)
PIKABO_TIMED_START(_Z14StartSlideGamev, bool)
PIKABO_TIMED_START(_Z14StartMusicGamev, void)
PIKABO_TIMED_START(_Z15StartMemoryGamev, bool)
PIKABO_TIMED_START(_Z14StartBlockGamev, bool)
PIKABO_TIMED_START(_Z11StartTaquinv, bool)
PIKABO_TIMED_START(_Z14StartTicTacToev, bool)
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    KGameWindow window;
    if (!StartBenchGame(window)) {
        return 1;
    }
    if (g_musicEnabled != 1 || !g_musicTrack || !g_musicTrack->IsPlaying()) {
        std::printf("(the menu's music is not playing: no sound device?)\n");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::printf("sound driver %s, %d rounds of menu -> each game -> menu, music on\n",
                driver != nullptr ? driver : "none", rounds);

    KInputSnapshot input;
    input.mouseX = 100;
    input.mouseY = 300;
    SetScriptedInput(&input);
    std::vector<KPass> passes;
    std::map<std::string, std::vector<KChange>> changes;
    std::vector<std::string> order;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            passes.push_back(RunPass());
        }
    };
    // One pass with the change's input, then the input let go; the change is measured later.
    std::vector<std::pair<std::string, size_t>> marks;
    auto change = [&](const std::string& name) {
        if (std::find(order.begin(), order.end(), name) == order.end()) {
            order.push_back(name);
        }
        marks.emplace_back(name, passes.size());
        passes.push_back(RunPass());
        input.buttonDown = false;
        input.keys[kKeyEscape] = false;
    };
    run(kMenuFrames);
    PrintMemory("menu, at first");
    for (int round = 0; round < rounds; ++round) {
        for (const KItem& item : kItems) {
            input.mouseX = item.x;
            input.mouseY = item.y;
            run(10); // the pointer over the item
            input.buttonDown = true;
            change(std::string("menu -> ") + item.game);
            run(kGameFrames);
            input.mouseX = 100;
            input.mouseY = 300;
            input.keys[kKeyEscape] = true;
            change(std::string(item.game) + " -> menu");
            run(kMenuFrames);
        }
        const std::string when = "after round " + std::to_string(round + 1);
        PrintMemory(when.c_str());
    }
    SetScriptedInput(nullptr);
    for (const auto& [name, at] : marks) {
        changes[name].push_back(Measure(passes, at));
    }
    std::printf("medians of %d, in ms; loading is pictures + sounds, the rest everything else\n",
                rounds);
    double worst = 0;
    for (const std::string& name : order) {
        Print(name, changes[name]);
        for (const KChange& c : changes[name]) {
            worst = std::max(worst, c.longest);
        }
    }
    std::printf("longest interval at any change: %.1f ms\n", worst);
    return 0;
}
