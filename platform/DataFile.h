// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a data file whole. Every reader of the game's data goes through here, so that a
// name that does not lead to a regular file (a FIFO, a directory, a device, a loop of links)
// never blocks the game and always reads as a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum class KFileRead {
    Whole,    // every byte of the file
    Missing,  // no regular file that can be opened for reading
    Empty,    // a file of 0 bytes
    TooLarge, // beyond kMaxDataFileBytes
    NoMemory, // no memory for the file
    Short,    // the file shrank while it was read: size holds what could be read
};

// No file of the game comes near this; a larger one is refused before anything of its size
// is allocated.
constexpr size_t kMaxDataFileBytes = size_t(256) << 20;

struct KFileBytes {
    KFileRead result = KFileRead::Missing;
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

KFileBytes ReadDataFile(const char* path);

// Each reader names the ways a read fails in words of its own.
struct KReadMessages {
    const char* missing;
    const char* empty;
    const char* noMemory; // also for a file beyond the limit
    const char* shortRead;
};
// The reader's message for what went wrong; null for a file read whole.
const char* ReadFailureMessage(KFileRead result, const KReadMessages& messages);
