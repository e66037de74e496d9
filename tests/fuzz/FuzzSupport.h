// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the fuzz entries share: the input written to a file (the readers take paths), a
// sound device whose mixer the entry runs by hand, and a check that aborts loudly.
#pragma once

#include "audio/SoundOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the input to a file of that name in the fuzz folder; the path, or empty when the
// file could not be written.
std::string WriteFuzzInput(const char* name, const uint8_t* bytes, size_t size);

// The mixer behind the shared sound device. The device is installed again whenever the last
// track released it, so every entry finds one.
KSoundMixer& FuzzSoundMixer();

// Mixes frames of every playing buffer, as the device callback would.
void MixFuzzFrames(uint32_t frames);

// A broken promise of a reader is a fault as much as a crash is: report it and abort, so
// that libFuzzer keeps the input.
void FuzzCheck(bool holds, const char* what);
