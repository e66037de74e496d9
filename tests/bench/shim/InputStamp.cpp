// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Stamps the moments a bench acts, on the clock the swap log uses, so a frame in that log can
// be told from the action that caused it. Each command appends "US US WHAT" to LOG
// (CLOCK_MONOTONIC microseconds, twice, like a swap line) and then acts at once:
//
//     bench_input_stamp LOG exec PROGRAM [ARG...]   stamps, then becomes PROGRAM
//     bench_input_stamp LOG key KEYSYM              presses and releases a key (Return)
//     bench_input_stamp LOG down | up               the left mouse button
//     bench_input_stamp LOG move X Y                the pointer, in screen pixels
//     bench_input_stamp LOG now                     only stamps
//
// The input goes through the XTEST extension of $DISPLAY; the stamp is taken after the
// connection is made and just before the event is sent, so a program's reaction is timed
// from the moment the X server could see the event.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void Stamp(const char* logPath, const std::string& what) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long us = (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%lld %lld %s\n", us, us, what.c_str());
    const int file = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0 || length <= 0 || write(file, line, size_t(length)) != length) {
        std::perror(logPath);
        std::exit(1);
    }
    close(file);
}

int Usage() {
    std::fprintf(stderr, "usage: bench_input_stamp LOG exec PROGRAM [ARG...] | key KEYSYM | "
                         "down | up | move X Y | now\n");
    return 2;
}

int SendInput(const char* log, int argc, char** argv) {
    const std::string command = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_input_stamp: no display\n");
        return 1;
    }
    int unused = 0;
    if (!XTestQueryExtension(display, &unused, &unused, &unused, &unused)) {
        std::fprintf(stderr, "bench_input_stamp: no XTEST on the display\n");
        return 1;
    }
    if (command == "key" && argc == 4) {
        const KeySym sym = XStringToKeysym(argv[3]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "bench_input_stamp: no key %s\n", argv[3]);
            return 1;
        }
        Stamp(log, std::string("key ") + argv[3]);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    } else if ((command == "down" || command == "up") && argc == 3) {
        Stamp(log, command);
        XTestFakeButtonEvent(display, 1, command == "down", CurrentTime);
    } else if (command == "move" && argc == 5) {
        Stamp(log, std::string("move ") + argv[3] + " " + argv[4]);
        XTestFakeMotionEvent(display, -1, std::atoi(argv[3]), std::atoi(argv[4]), CurrentTime);
    } else {
        return Usage();
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const char* log = argv[1];
    if (std::strcmp(argv[2], "exec") == 0 && argc >= 4) {
        Stamp(log, "exec");
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        return 127;
    }
    if (std::strcmp(argv[2], "now") == 0 && argc == 3) {
        Stamp(log, "now");
        return 0;
    }
    return SendInput(log, argc, argv);
}
