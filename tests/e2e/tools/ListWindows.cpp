// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lists the client windows that are on the screen, one per line, in one pass over one
// connection, so a window that goes while it is looked at is left out instead of failing the
// caller between a search and a read:
//
//     ID PID WxH+X+Y INSTANCE CLASS NAME
//
// ID in hexadecimal, PID from _NET_WM_PID (0 when unset), the position on the root window,
// the two halves of WM_CLASS ("-" when unset) and the title (_NET_WM_NAME in UTF-8, else
// WM_NAME; it may hold spaces and comes last). Only viewable input-output windows count: a
// toolkit's hidden leader window carries the program's class but is never mapped.
// Usage: e2e_list_windows [WINDOW-ID]   (with an id, only that window, status 1 when it is
// not on the screen)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Client windows lie below the root, at most under a frame or two of a window manager.
constexpr int kSearchDepth = 4;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

std::string TextProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

unsigned long Pid(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        std::memcpy(&pid, data, sizeof pid);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Prints the window when it is a client on the screen; true when it was printed.
bool PrintWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    XClassHint hint{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable || attributes.c_class != InputOutput ||
        XGetClassHint(display, window, &hint) == 0) {
        return false;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    std::string name = TextProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                    XInternAtom(display, "UTF8_STRING", False));
    if (name.empty()) {
        name = TextProperty(display, window, XA_WM_NAME, AnyPropertyType);
    }
    std::printf("0x%lx %lu %dx%d+%d+%d %s %s %s\n", window, Pid(display, window), attributes.width,
                attributes.height, x, y, hint.res_name != nullptr ? hint.res_name : "-",
                hint.res_class != nullptr ? hint.res_class : "-", name.c_str());
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

void ListBelow(Display* display, Window window, int depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth > kSearchDepth ||
        XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    // The top of the stack first.
    for (unsigned int i = count; i > 0; --i) {
        if (!PrintWindow(display, children[i - 1])) {
            ListBelow(display, children[i - 1], depth + 1);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [WINDOW-ID]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    const bool found = argc == 2 ? PrintWindow(display, std::strtoul(argv[1], nullptr, 0))
                                 : (ListBelow(display, DefaultRootWindow(display), 0), true);
    XCloseDisplay(display);
    return found ? 0 : 1;
}
