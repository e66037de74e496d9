// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Allocations that fail on purpose, as they do when memory runs out: this program's operator
// new throws std::bad_alloc for blocks of at least a given size while armed.
#pragma once

#include <cstddef>

// While it lives, the next `count` allocations of at least `bytes` bytes, on any thread, throw;
// it disarms when it goes.
class KFailingAllocations {
  public:
    KFailingAllocations(size_t bytes, int count);
    ~KFailingAllocations();
    KFailingAllocations(const KFailingAllocations&) = delete;
    KFailingAllocations& operator=(const KFailingAllocations&) = delete;

    // How many allocations have been refused so far.
    int Refused() const;
};
