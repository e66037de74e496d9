// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SingleInstance.h"

#include "BuildInfo.h"
#include "platform/ErrorBox.h"
#include "platform/Translation.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The first copy writes its id right after it took the lock; a second copy that comes in
// between waits this long for it.
constexpr int kHolderWaitMs = 500;
// Client windows lie below the root, at most under a frame or two of the window manager.
constexpr int kSearchDepth = 4;

bool IsOwnFolder(const char* path) {
    struct stat info {};
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid();
}

pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

// A second copy that finds no id cannot look for the window; it tells the player in a box.
void WriteHolder(int fd) {
    const std::string text = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
        static_cast<void>(written);
    }
}

struct KDisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Windows vanish while they are looked at; the errors that brings are expected here.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct KSearch {
    Display* display;
    Atom pidAtom;
    Atom stateAtom;
    pid_t pid;
    Window found = 0;
};

bool HasProperty(Display* display, Window window, Atom property, unsigned long* value) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success &&
                      data != nullptr && count > 0;
    if (read && value != nullptr) {
        *value = 0;
        if (format == 32) {
            std::memcpy(value, data, sizeof *value);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return read;
}

// A window of the process that is on the screen, or that a window manager holds (an
// iconified one): a hidden helper window of a toolkit does not count.
bool IsShownWindowOf(KSearch& search, Window window) {
    unsigned long pid = 0;
    if (!HasProperty(search.display, window, search.pidAtom, &pid) ||
        pid != static_cast<unsigned long>(search.pid)) {
        return false;
    }
    XWindowAttributes attributes{};
    return (XGetWindowAttributes(search.display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) ||
           HasProperty(search.display, window, search.stateAtom, nullptr);
}

void FindWindow(KSearch& search, Window window, int depth) {
    if (search.found != 0 || depth > kSearchDepth) {
        return;
    }
    if (depth > 0 && IsShownWindowOf(search, window)) {
        search.found = window;
        return;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(search.display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    // The top of the stack first: the window most likely in view.
    for (unsigned int i = count; i > 0 && search.found == 0; --i) {
        FindWindow(search, children[i - 1], depth + 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

void Activate(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // asked for by the user, as a taskbar does
    event.xclient.data.l[1] = CurrentTime;
    const Window root = DefaultRootWindow(display);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without a window manager nobody answers that; the window is raised by hand.
    XRaiseWindow(display, window);
    XFlush(display);
}

} // namespace

std::string InstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsOwnFolder(runtime)) {
        return std::string(runtime) + "/" PIKABO_APP_ID ".lock";
    }
    return "/tmp/" PIKABO_APP_ID "-" + std::to_string(geteuid()) + ".lock";
}

KInstanceLock::KInstanceLock(const std::string& path) {
    // Never through a link, never kept by a program started from here, never blocking.
    fd =
        open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        info.st_nlink != 1) {
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        claim = KInstanceClaim::First;
        WriteHolder(fd);
        return;
    }
    if (errno != EWOULDBLOCK) {
        return;
    }
    claim = KInstanceClaim::Running;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kHolderWaitMs);
    while ((holder = ReadHolder(fd)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

KInstanceLock::~KInstanceLock() {
    if (fd >= 0) {
        close(fd);
    }
}

bool BringProcessToFront(pid_t pid) {
    if (pid <= 0 || std::getenv("DISPLAY") == nullptr) {
        return false;
    }
    std::unique_ptr<Display, KDisplayClose> display(XOpenDisplay(nullptr));
    if (display == nullptr) {
        return false;
    }
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    KSearch search{display.get(), XInternAtom(display.get(), "_NET_WM_PID", False),
                   XInternAtom(display.get(), "WM_STATE", False), pid};
    FindWindow(search, DefaultRootWindow(display.get()), 0);
    if (search.found != 0) {
        Activate(display.get(), search.found);
    }
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return search.found != 0;
}

namespace {

// Held from the start to the shutdown; the system lets it go if the process ends first.
std::unique_ptr<KInstanceLock> g_onlyCopyLock;

} // namespace

bool ClaimOnlyCopy() {
    g_onlyCopyLock.reset();
    g_onlyCopyLock = std::make_unique<KInstanceLock>(InstanceLockPath());
    if (g_onlyCopyLock->Claim() != KInstanceClaim::Running) {
        return true;
    }
    if (!BringProcessToFront(g_onlyCopyLock->Holder())) {
        ReportError("Pikabo", Translate("Pikabo is already running."));
    }
    return false;
}

void ReleaseOnlyCopy() {
    g_onlyCopyLock.reset();
}
