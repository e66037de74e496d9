// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SoftwareRenderer.h"

#include "platform/FrameTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace {

// llvmpipe starts one rasterizer thread per core. The 640x480 frame keeps one of them busy
// for a part of each frame; the others would only wake up and wait, every frame. Enlarging
// the frame onto a larger window costs about 8 ns of a core per pixel of its place there,
// after the frame itself is drawn: each further half million pixels gets a thread of its
// own, so that its share takes some 4 ms and the whole fits in a frame.
constexpr int kPixelsPerThread = 500000;
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";

// Whether the cap in the environment is the game's own (and not the user's choice).
bool g_capped = false;

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text holds the word, ASCII letters compared without case: driver strings are
// ASCII, and no locale may turn their letters into others.
bool ContainsIgnoringCase(const char* text, const char* word) {
    if (text == nullptr) {
        return false;
    }
    for (; *text != '\0'; ++text) {
        size_t i = 0;
        while (word[i] != '\0' && LowerCase(text[i]) == word[i]) {
            ++i;
        }
        if (word[i] == '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsSoftwareRenderer(const char* vendor, const char* renderer) {
    if (ContainsIgnoringCase(vendor, "microsoft corporation")) {
        return true;
    }
    for (const char* name :
         {"gdi generic", "llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (ContainsIgnoringCase(renderer, name)) {
            return true;
        }
    }
    return false;
}

int RasterizerThreadsFor(int windowWidth, int windowHeight, int frameWidth, int frameHeight,
                         int cores) {
    int threads = 1;
    if (WantsFrameTarget(windowWidth, windowHeight, frameWidth, frameHeight)) {
        const KFrameFit fit = FitFrame(windowWidth, windowHeight, frameWidth, frameHeight);
        threads += static_cast<int>(int64_t(fit.width) * fit.height / kPixelsPerThread);
    }
    return std::max(1, std::min(threads, cores));
}

void CapSoftwareRendererThreads(int frameWidth, int frameHeight) {
    if (std::getenv(kThreadsVariable) != nullptr) {
        return;
    }
    SDL_Rect desktop{0, 0, frameWidth, frameHeight};
    if (SDL_GetDisplayBounds(0, &desktop) != 0) {
        desktop = {0, 0, frameWidth, frameHeight};
    }
    const int threads =
        RasterizerThreadsFor(desktop.w, desktop.h, frameWidth, frameHeight, SDL_GetCPUCount());
    char text[16];
    SDL_snprintf(text, sizeof text, "%d", threads);
    g_capped = setenv(kThreadsVariable, text, 0) == 0;
}

void EndSoftwareRendererThreadCap() {
    if (g_capped) {
        unsetenv(kThreadsVariable);
        g_capped = false;
    }
}
