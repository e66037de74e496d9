// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every test program runs headless: SDL's offscreen video driver and its dummy audio driver,
// unless the caller chose others. Set here, before main, because CTest hands only the first
// variable of a list to the tests that GoogleTest discovers.
#include "tests/support/TestSupport.h"

#include <cstdlib>

namespace {

const bool g_headlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseTestSoundDeviceWaits();
    return true;
}();

} // namespace
