// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Divides an X server's screen into monitors for as long as it runs, as a laptop beside an
// external screen shows it: Xvfb drops the monitors that "xrandr --setmonitor" defines as
// soon as the xrandr client disconnects. The first monitor is the primary one and takes the
// server's first output (so the output's own whole-screen monitor gives way).
// Usage: e2e_hold_monitors NAME WIDTHxHEIGHT+X+Y... (prints "ready" once the monitors are
// in place, then waits until it is killed).
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s NAME WIDTHxHEIGHT+X+Y...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == nullptr || resources->noutput < 1) {
        std::fprintf(stderr, "no RandR output\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
        if (std::sscanf(argv[i + 1], "%dx%d+%d+%d", &width, &height, &x, &y) != 4) {
            std::fprintf(stderr, "not a geometry: %s\n", argv[i + 1]);
            return 2;
        }
        const bool first = i == 1;
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, first ? 1 : 0);
        monitor->name = XInternAtom(display, argv[i], False);
        monitor->primary = first;
        monitor->automatic = False;
        monitor->x = x;
        monitor->y = y;
        monitor->width = width;
        monitor->height = height;
        // About 100 pixels per inch.
        monitor->mwidth = width / 4;
        monitor->mheight = height / 4;
        if (first) {
            monitor->outputs[0] = resources->outputs[0];
        }
        XRRSetMonitor(display, root, monitor);
        XRRFreeMonitors(monitor);
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}
