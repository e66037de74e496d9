// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the X server's screensaver state, "on" (the screen is blanked), "off" (not now) or
// "disabled" (no timeout set), and the milliseconds since the last input. Usage:
// e2e_screensaver_state
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        std::fprintf(stderr, "no screen saver extension\n");
        return 1;
    }
    const char* state = info->state == ScreenSaverOn    ? "on"
                        : info->state == ScreenSaverOff ? "off"
                                                        : "disabled";
    std::printf("%s %lu\n", state, info->idle);
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
