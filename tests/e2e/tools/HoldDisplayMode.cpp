// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Offers one more display mode on an X server's first output for as long as it runs: Xvfb
// drops a mode added with "xrandr --newmode/--addmode" as soon as the xrandr client that
// made it disconnects. Usage: e2e_hold_display_mode WIDTH HEIGHT (prints "ready" once the
// mode is offered, then waits until it is killed).
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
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
    // A 60 Hz timing of the asked size (the numbers only need to be consistent).
    const unsigned width = std::strtoul(argv[1], nullptr, 10);
    const unsigned height = std::strtoul(argv[2], nullptr, 10);
    std::string name = std::string(argv[1]) + "x" + argv[2];
    XRRModeInfo mode{};
    mode.width = width;
    mode.height = height;
    mode.hSyncStart = width + 16;
    mode.hSyncEnd = width + 112;
    mode.hTotal = width + 160;
    mode.vSyncStart = height + 10;
    mode.vSyncEnd = height + 12;
    mode.vTotal = height + 45;
    mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
    mode.name = name.data();
    mode.nameLength = static_cast<unsigned>(name.size());
    const RRMode id = XRRCreateMode(display, root, &mode);
    XRRAddOutputMode(display, resources->outputs[0], id);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}
