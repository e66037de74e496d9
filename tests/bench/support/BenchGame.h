// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game as the program runs it once its start-up dialog and driver page are behind it: the
// real window, the shared pointer and the main menu on the real data, driven by the real main
// loop pass (RunFramePass). Message boxes go to standard error, so nothing blocks a bench.
#pragma once

class KGameWindow;

// False (and a message on standard error) when the window or the pointer cannot be made.
bool StartBenchGame(KGameWindow& window);

#include <vector>

// CLOCK_MONOTONIC, in microseconds.
double BenchMicroseconds();

// Every swap of the window since the last ClearBenchSwaps: the times of SDL_GL_SwapWindow's
// call and return (BenchMicroseconds), taken by wrapping it at link time; every program that
// links this library has the wrap.
const std::vector<double>& GetBenchSwapCalls();
const std::vector<double>& GetBenchSwapReturns();
void ClearBenchSwaps();
