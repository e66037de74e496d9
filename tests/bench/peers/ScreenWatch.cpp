// Watches the X root window and prints when the screen arrived at the picture it settles on.
//
// Usage: bench_screen_watch [--ready FILE] [--trace FILE] [--quiet MS] [--tolerance PERCENT]
//                           [--fuzz LEVEL] [--timeout SECONDS]
//
// The first look is the starting picture (taken, then FILE created, so a script knows it may
// start whatever it times). From then on the screen is sampled again 5 ms after each look (a
// look at 640 x 480 takes a few ms more), which bounds the precision of the answer. Once it differs
// from the starting picture and has stayed close to one picture for --quiet milliseconds, the
// last look is the settled picture; the answer is the time of the earliest look from which every
// later look stays close to it. "Close" allows --tolerance percent of the samples to differ by
// more than --fuzz on some channel, so a menu with a small animation still settles, while a fade
// or a half-drawn screen does not count as arrived.
//
// --trace writes one row per kept look: its time and the percent of samples that differ from
// the settled picture, to see how a program builds its screen.
//
// Prints "ARRIVED_EPOCH_SECONDS LOOKS" (CLOCK_REALTIME, to compare with `date +%s.%N`) and exits
// 0, or exits 1 when nothing settled before --timeout.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every 4th pixel of every 4th row: enough to see a scene change, cheap to keep for each look.
constexpr int kStep = 4;
// A bound on what a long animation can make the watch keep (about 230 MB at 1024 x 768).
constexpr size_t kMaxLooks = 1500;

struct KWatchOptions {
    std::string readyFile;
    std::string traceFile;
    int quietMs = 1500;
    double tolerancePercent = 5.0;
    int fuzz = 48;
    double timeoutSeconds = 60.0;
};

struct KLook {
    double epochSeconds = 0.0;
    std::vector<uint8_t> samples; // r, g, b per sampled pixel
};

double NowEpochSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool ParseOptions(int argc, char** argv, KWatchOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (name == "--ready") {
            options.readyFile = value;
        } else if (name == "--trace") {
            options.traceFile = value;
        } else if (name == "--quiet") {
            options.quietMs = std::atoi(value);
        } else if (name == "--tolerance") {
            options.tolerancePercent = std::atof(value);
        } else if (name == "--fuzz") {
            options.fuzz = std::atoi(value);
        } else if (name == "--timeout") {
            options.timeoutSeconds = std::atof(value);
        } else {
            return false;
        }
    }
    return options.quietMs > 0 && options.timeoutSeconds > 0;
}

bool TakeLook(Display* display, Window root, int width, int height, KLook& look) {
    XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    look.epochSeconds = NowEpochSeconds();
    look.samples.clear();
    look.samples.reserve(static_cast<size_t>(width / kStep + 1) * (height / kStep + 1) * 3);
    for (int y = 0; y < height; y += kStep) {
        for (int x = 0; x < width; x += kStep) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Scaled to 8 bits per channel whatever the depth, so one fuzz fits 16 and 24 bits.
            const auto channel = [pixel](unsigned long mask) -> uint8_t {
                if (mask == 0) {
                    return 0;
                }
                int shift = 0;
                while (((mask >> shift) & 1UL) == 0) {
                    ++shift;
                }
                const unsigned long top = mask >> shift;
                return static_cast<uint8_t>(((pixel & mask) >> shift) * 255UL / top);
            };
            look.samples.push_back(channel(image->red_mask));
            look.samples.push_back(channel(image->green_mask));
            look.samples.push_back(channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

double PercentDiffering(const KLook& a, const KLook& b, const KWatchOptions& options) {
    const size_t pixels = a.samples.size() / 3;
    size_t differing = 0;
    for (size_t i = 0; i < pixels; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(a.samples[i * 3 + c] - b.samples[i * 3 + c]) > options.fuzz) {
                ++differing;
                break;
            }
        }
    }
    return pixels == 0 ? 0.0 : static_cast<double>(differing) * 100.0 / static_cast<double>(pixels);
}

bool IsClose(const KLook& a, const KLook& b, const KWatchOptions& options) {
    return PercentDiffering(a, b, options) <= options.tolerancePercent;
}

void WriteTrace(const std::vector<KLook>& looks, const KWatchOptions& options) {
    if (options.traceFile.empty()) {
        return;
    }
    FILE* trace = std::fopen(options.traceFile.c_str(), "w");
    if (trace == nullptr) {
        return;
    }
    for (const KLook& look : looks) {
        std::fprintf(trace, "%.6f %.2f\n", look.epochSeconds,
                     PercentDiffering(look, looks.back(), options));
    }
    std::fclose(trace);
}

bool MarkReady(const std::string& file) {
    if (file.empty()) {
        return true;
    }
    FILE* ready = std::fopen(file.c_str(), "w");
    if (ready == nullptr) {
        return false;
    }
    std::fclose(ready);
    return true;
}

// The earliest look from which every later look is close to the settled (last) one.
double ArrivalTime(const std::vector<KLook>& looks, const KWatchOptions& options) {
    size_t arrived = looks.size() - 1;
    while (arrived > 0 && IsClose(looks[arrived - 1], looks.back(), options)) {
        --arrived;
    }
    return looks[arrived].epochSeconds;
}

int Watch(Display* display, const KWatchOptions& options) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    KLook start;
    if (!TakeLook(display, root, attributes.width, attributes.height, start) ||
        !MarkReady(options.readyFile)) {
        std::fprintf(stderr, "bench_screen_watch: cannot look at the screen\n");
        return 1;
    }
    // Looks since the screen left the starting picture; a look identical to the previous one is
    // not kept (its time would only hide when the picture really arrived).
    std::vector<KLook> looks;
    KLook candidate; // the first look of the current quiet spell
    const double deadline = start.epochSeconds + options.timeoutSeconds;
    KLook look;
    while (NowEpochSeconds() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!TakeLook(display, root, attributes.width, attributes.height, look)) {
            continue;
        }
        if (looks.empty() && IsClose(look, start, options)) {
            continue;
        }
        if (looks.empty() || look.samples != looks.back().samples) {
            if (looks.empty() || !IsClose(look, candidate, options)) {
                candidate = look;
            }
            if (looks.size() == kMaxLooks) {
                looks.erase(looks.begin());
            }
            looks.push_back(look);
        }
        if (look.epochSeconds - candidate.epochSeconds >= options.quietMs / 1000.0) {
            WriteTrace(looks, options);
            std::printf("%.6f %zu\n", ArrivalTime(looks, options), looks.size());
            return 0;
        }
    }
    std::fprintf(stderr, "bench_screen_watch: the screen did not settle\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    KWatchOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--ready FILE] [--trace FILE] [--quiet MS] [--tolerance PERCENT] "
                     "[--fuzz LEVEL] [--timeout SECONDS]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_screen_watch: no display\n");
        return 1;
    }
    const int status = Watch(display, options);
    XCloseDisplay(display);
    return status;
}
