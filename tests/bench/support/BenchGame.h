// The game as the program runs it once its start-up dialog and driver page are behind it: the
// real window, the shared pointer and the main menu on the real data, driven by the real main
// loop pass (RunFramePass). Message boxes go to standard error, so nothing blocks a bench.
#pragma once

class KGameWindow;

// False (and a message on standard error) when the window or the pointer cannot be made.
bool StartBenchGame(KGameWindow& window);

// CLOCK_MONOTONIC, in microseconds.
double BenchMicroseconds();
