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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A second copy waits this long for the guard of the holder's id (held only for a few calls).
constexpr int kGuardWaitMs = 500;
// How long a raised window is given to come to the front.
constexpr int kRaiseWaitMs = 1000;
// Client windows lie below the root, at most under a frame or two of the window manager.
constexpr int kSearchDepth = 4;
// The bytes of the file that are locked: the run's lock, and the guard of the id.
constexpr off_t kRunByte = 0;
constexpr off_t kGuardByte = 1;

std::function<void()> g_lockTakenHook;

bool IsOwnFolder(const char* path) {
    struct stat info {};
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid();
}

// Letters, digits, '.' and '-' stay; anything else becomes '_', so no key leaves its folder.
std::string FileNamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-';
        part += kept ? c : '_';
    }
    return part;
}

// "[protocol/][host]:number[.screen]": the screens of one X server share its lock; the local
// forms of the host (none, "unix") are one.
std::string XDisplayKey(const std::string& display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return "x11-" + FileNamePart(display);
    }
    std::string host = display.substr(0, colon);
    if (const size_t slash = host.find('/'); slash != std::string::npos) {
        host = host.substr(slash + 1);
    }
    if (host == "unix") {
        host.clear();
    }
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    return "x11-" + (host.empty() ? "" : FileNamePart(host) + "-") + FileNamePart(number);
}

// A socket named by its full path in the runtime folder is the same as its plain name.
std::string WaylandKey(const std::string& socket) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string name = socket;
    if (runtime != nullptr && runtime[0] == '/') {
        const std::string folder = std::string(runtime) + "/";
        if (name.compare(0, folder.size(), folder) == 0) {
            name = name.substr(folder.size());
        }
    }
    return "wl-" + FileNamePart(name);
}

bool LockByte(int fd, off_t byte, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool IsHeldElsewhere(int error) {
    return error == EAGAIN || error == EACCES;
}

bool TakeGuard(int fd) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardWaitMs);
    while (!LockByte(fd, kGuardByte, F_WRLCK)) {
        if (!IsHeldElsewhere(errno) || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

void WriteHolder(int fd) {
    const std::string text = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
        static_cast<void>(written);
    }
}

// Why a lock file that was opened cannot be trusted.
KLockProblem ProblemOf(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        return KLockProblem::NotRegular;
    }
    if (info.st_uid != geteuid()) {
        return KLockProblem::OtherOwner;
    }
    if (info.st_nlink != 1) {
        return KLockProblem::SecondName;
    }
    return KLockProblem::Usable;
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

// The child of the root that holds the window: the window itself, or a manager's frame.
Window TopLevelOf(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    for (int depth = 0; depth <= kSearchDepth; ++depth) {
        Window top = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &top, &parent, &children, &count) == 0) {
            return 0;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            return window;
        }
        window = parent;
    }
    return 0;
}

// The top-most mapped child of the root that is not a menu or tooltip of some program.
Window TopOfStack(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window top = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned int i = count; i > 0 && top == 0; --i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i - 1], &attributes) != 0 &&
            attributes.map_state == IsViewable && !attributes.override_redirect) {
            top = children[i - 1];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return top;
}

bool IsInFront(Display* display, Window window) {
    unsigned long active = 0;
    const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (HasProperty(display, DefaultRootWindow(display), activeAtom, &active) && active == window) {
        return true;
    }
    const Window top = TopLevelOf(display, window);
    return top != 0 && top == TopOfStack(display);
}

// A window manager answers the request in its own time; a refused one leaves it behind.
bool ComesToFront(Display* display, Window window) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kRaiseWaitMs);
    while (true) {
        XSync(display, False);
        if (IsInFront(display, window)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Held from the start to the shutdown; the system lets it go if the process ends first.
std::unique_ptr<KInstanceLock> g_instanceLock;

} // namespace

std::string InstanceDisplayKey() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0') {
        return WaylandKey(wayland);
    }
    const char* x = std::getenv("DISPLAY");
    if (x != nullptr && x[0] != '\0') {
        return XDisplayKey(x);
    }
    return "";
}

std::string InstanceLockPath() {
    const std::string key = InstanceDisplayKey();
    const std::string suffix = (key.empty() ? "" : "-" + key) + ".lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsOwnFolder(runtime)) {
        return std::string(runtime) + "/" PIKABO_APP_ID + suffix;
    }
    return "/tmp/" PIKABO_APP_ID "-" + std::to_string(geteuid()) + suffix;
}

void SetInstanceLockTakenHook(std::function<void()> hook) {
    g_lockTakenHook = std::move(hook);
}

KInstanceLock::KInstanceLock(const std::string& path) {
    TakeOrFind(path);
    if (claim == KInstanceClaim::Unchecked && fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void KInstanceLock::TakeOrFind(const std::string& path) {
    // Never through a link, never kept by a program started from here, never blocking.
    fd =
        open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        // Refused as a link by O_NOFOLLOW; a folder cannot be opened for writing.
        problem = errno == ELOOP    ? KLockProblem::Link
                  : errno == EISDIR ? KLockProblem::NotRegular
                                    : KLockProblem::SystemError;
        systemError = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = KLockProblem::SystemError;
        systemError = std::strerror(errno);
        return;
    }
    if (problem = ProblemOf(info); problem != KLockProblem::Usable) {
        return;
    }
    // Without the guard (a copy stopped while holding it) the lock is still taken, but a
    // second copy does not trust the id it would read.
    const bool guarded = TakeGuard(fd);
    if (LockByte(fd, kRunByte, F_WRLCK)) {
        claim = KInstanceClaim::First;
        if (g_lockTakenHook) {
            g_lockTakenHook();
        }
        WriteHolder(fd);
    } else if (IsHeldElsewhere(errno)) {
        claim = KInstanceClaim::Running;
        holder = guarded ? ReadHolder(fd) : 0;
    } else {
        problem = KLockProblem::SystemError;
        systemError = std::strerror(errno);
    }
    if (guarded) {
        LockByte(fd, kGuardByte, F_UNLCK);
    }
}

KInstanceLock::~KInstanceLock() {
    if (fd >= 0) {
        close(fd);
    }
}

std::string DescribeLockProblem(const KInstanceLock& lock, const std::string& path) {
    const char* format = nullptr;
    switch (lock.Problem()) {
    case KLockProblem::Usable:
        return "";
    case KLockProblem::Link:
        format = Translate("Pikabo does not check for a copy already running: its lock file %s "
                           "is a link.\n");
        break;
    case KLockProblem::NotRegular:
        format = Translate("Pikabo does not check for a copy already running: its lock file %s "
                           "is not an ordinary file.\n");
        break;
    case KLockProblem::OtherOwner:
        format = Translate("Pikabo does not check for a copy already running: its lock file %s "
                           "belongs to another user.\n");
        break;
    case KLockProblem::SecondName:
        format = Translate("Pikabo does not check for a copy already running: its lock file %s "
                           "has a second name elsewhere.\n");
        break;
    case KLockProblem::SystemError:
        format = Translate("Pikabo does not check for a copy already running: its lock file %s "
                           "cannot be used (%s).\n");
        break;
    }
    char line[2048];
    std::snprintf(line, sizeof line, format, path.c_str(), lock.SystemError().c_str());
    return line;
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
    bool inFront = false;
    if (search.found != 0) {
        Activate(display.get(), search.found);
        inFront = ComesToFront(display.get(), search.found);
    }
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return inFront;
}

bool ClaimOnlyCopyAt(const std::string& path) {
    // A lock this process held before goes first, or the new claim would meet it.
    g_instanceLock.reset();
    g_instanceLock = std::make_unique<KInstanceLock>(path);
    switch (g_instanceLock->Claim()) {
    case KInstanceClaim::First:
        return true;
    case KInstanceClaim::Unchecked:
        std::fputs(DescribeLockProblem(*g_instanceLock, path).c_str(), stderr);
        return true;
    case KInstanceClaim::Running:
        break;
    }
    if (!BringProcessToFront(g_instanceLock->Holder())) {
        ReportError("Pikabo", Translate("Pikabo is already running, but its window could not be "
                                        "brought to the front."));
    }
    return false;
}

bool ClaimOnlyCopy() {
    // Held for the whole run; the system lets it go when the process ends.
    return ClaimOnlyCopyAt(InstanceLockPath());
}

void ReleaseOnlyCopy() {
    g_instanceLock.reset();
}
