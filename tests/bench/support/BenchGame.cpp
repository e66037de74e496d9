// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/bench/support/BenchGame.h"

#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Application.h"
#include "shell/Pointer.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace {

// Entry i here and entry i of g_swapReturns belong to the same swap; subtracting them gives how
// long that swap took.
std::vector<double> g_swapCalls;
std::vector<double> g_swapReturns;

void PrintMessage(const char* title, const char* text) {
    std::fprintf(stderr, "%s: %s\n", title, text);
}

} // namespace

bool StartBenchGame(KGameWindow& window) {
    // Set before the window is created, so a message raised during creation already goes to
    // PrintMessage.
    SetMessageRecorder(PrintMessage);
    KeepSceneBuffersApart();
    if (!window.CreateGameWindow(640, 480, 16, false, "Pikabo")) {
        std::fprintf(stderr, "no game window\n");
        return false;
    }
    KGameWindow::SetTextureRectangle(false);
    KGraphic::SetTextureFiltering(true);
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    HidePointer();
    if (!LoadPointer()) {
        std::fprintf(stderr, "no pointer picture: is data/ beside the bench?\n");
        return false;
    }
    KGraphic::ResetView();
    StartMainMenu();
    return true;
}

double BenchMicroseconds() {
    // The fraction of a microsecond is kept: 2 s and 1500 ns give 2000001.5.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

const std::vector<double>& GetBenchSwapCalls() {
    // This is the live vector, not a copy: later swaps append to it and ClearBenchSwaps empties
    // it.
    return g_swapCalls;
}

const std::vector<double>& GetBenchSwapReturns() {
    return g_swapReturns;
}

void ClearBenchSwaps() {
    // Both are emptied together, or the indices would no longer pair up.
    g_swapCalls.clear();
    g_swapReturns.clear();
}

extern "C" {
// With the linker's --wrap option for SDL_GL_SwapWindow, calls to it land in the __wrap_ function,
// and the __real_ name reaches SDL's own.
void __real_SDL_GL_SwapWindow(SDL_Window* window);
void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    g_swapCalls.push_back(BenchMicroseconds());
    __real_SDL_GL_SwapWindow(window);
    g_swapReturns.push_back(BenchMicroseconds());
}
}
