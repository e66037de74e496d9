// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a program (LD_PRELOAD) to tell when each of its frames was shown: every
// buffer swap, every finished GTK paint and every texture upload appends one line to the file
// that BENCH_SWAP_LOG names:
//
//     START_US END_US KIND
//
// START_US and END_US are CLOCK_MONOTONIC microseconds at the call and at its return (a
// software renderer finishes drawing inside the swap, so the frame reaches the X server near
// END_US). KIND names the call: sdl (SDL_GL_SwapWindow), glx (glXSwapBuffers), egl
// (eglSwapBuffers), gdk (gdk_window_end_draw_frame, a GTK window painted) or tex
// (glTexImage2D called through the program's own link to libGL: a picture loaded, which marks
// a scene's start in a program that uploads no texture while it runs).
//
// SDL finds its GL functions with dlsym, so a program on SDL logs sdl lines, not glx ones; a
// Qt program logs glx or egl lines (and no tex: Qt looks its GL functions up itself).
//
// Without BENCH_SWAP_LOG nothing is written. Each line is one write() on a file opened for
// appending, so lines from several threads or processes never mix and a killed program loses
// nothing.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int g_logFile = -2; // -2: not opened yet; -1: no log

int LogFile() {
    if (g_logFile == -2) {
        const char* path = std::getenv("BENCH_SWAP_LOG");
        g_logFile = (path == nullptr || *path == '\0')
                        ? -1
                        : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    return g_logFile;
}

int64_t NowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void Log(int64_t start, const char* kind) {
    const int file = LogFile();
    if (file < 0) {
        return;
    }
    char line[80];
    const int length = std::snprintf(line, sizeof line, "%lld %lld %s\n", (long long)start,
                                     (long long)NowMicroseconds(), kind);
    if (length > 0 && write(file, line, size_t(length)) < 0) {
        g_logFile = -1;
    }
}

// The real function: the next definition after this library, or, when the library holding
// it was opened privately (a Qt platform plugin's libGL), the one in that library.
void* RealFunction(const char* name, const char* library) {
    void* function = dlsym(RTLD_NEXT, name);
    if (function == nullptr) {
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
            function = dlsym(handle, name);
        }
    }
    if (function == nullptr) {
        std::fprintf(stderr, "swap stamp: no %s\n", name);
        std::abort();
    }
    return function;
}

template <typename Function> Function Real(Function& slot, const char* name, const char* library) {
    if (slot == nullptr) {
        slot = reinterpret_cast<Function>(RealFunction(name, library));
    }
    return slot;
}

} // namespace

extern "C" {

// The real signatures with opaque pointers, so no SDL, GL or GTK header is needed.
void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = nullptr;
    const int64_t start = NowMicroseconds();
    Real(real, "SDL_GL_SwapWindow", "libSDL2-2.0.so.0")(window);
    Log(start, "sdl");
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*real)(void*, unsigned long) = nullptr;
    const int64_t start = NowMicroseconds();
    Real(real, "glXSwapBuffers", "libGLX.so.0")(display, drawable);
    Log(start, "glx");
}

unsigned eglSwapBuffers(void* display, void* surface) {
    static unsigned (*real)(void*, void*) = nullptr;
    const int64_t start = NowMicroseconds();
    const unsigned result = Real(real, "eglSwapBuffers", "libEGL.so.1")(display, surface);
    Log(start, "egl");
    return result;
}

void glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                  unsigned format, unsigned type, const void* pixels) {
    static void (*real)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) =
        nullptr;
    const int64_t start = NowMicroseconds();
    Real(real, "glTexImage2D", "libGL.so.1")(target, level, internalFormat, width, height, border,
                                             format, type, pixels);
    Log(start, "tex");
}

void gdk_window_end_draw_frame(void* window, void* context) {
    static void (*real)(void*, void*) = nullptr;
    const int64_t start = NowMicroseconds();
    Real(real, "gdk_window_end_draw_frame", "libgdk-3.so.0")(window, context);
    Log(start, "gdk");
}
}
