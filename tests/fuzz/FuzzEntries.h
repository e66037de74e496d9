// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One entry per reader of outside bytes. Each runs an input through its reader the way the
// game does, then through what the game does next with the result (the conversion to
// texture pixels, the sound buffer and the mixer, the stream's refills), and aborts when a
// result breaks what its callers rely on. The libFuzzer programs and the replay test share
// them, so every fixture a fuzzer leaves behind is replayed by the ordinary test suite.
#pragma once

#include <cstddef>
#include <cstdint>

// Installs the message recorder (no box may ever wait for a click here) and makes the
// temporary folder the inputs are written to. Idempotent.
void PrepareFuzzInputs();

void FuzzTgaInput(const uint8_t* bytes, size_t size);
void FuzzJpegInput(const uint8_t* bytes, size_t size);
void FuzzWavInput(const uint8_t* bytes, size_t size);
void FuzzOggSampleInput(const uint8_t* bytes, size_t size);
void FuzzStreamInput(const uint8_t* bytes, size_t size);
