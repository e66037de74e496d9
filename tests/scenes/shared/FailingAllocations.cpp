// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/shared/FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the program's global operator new and delete, so that large allocations can be refused
// on demand. A KFailingAllocations object arms atomics shared by all threads, and every form of
// new reads them through Allocate. As that state is global, a second object made while one lives
// would overwrite its settings.
std::atomic<size_t> g_failFrom{0}; // 0: nothing fails
std::atomic<int> g_failuresLeft{0};
std::atomic<int> g_refused{0};

void* Allocate(size_t bytes) {
    const size_t from = g_failFrom.load();
    // The size is tested first, so smaller blocks use up none of the count. fetch_sub returns the
    // old value: with a count of 1 the first large block gets 1 and throws, the next gets 0 and
    // passes.
    if (from != 0 && bytes >= from && g_failuresLeft.fetch_sub(1) > 0) {
        ++g_refused;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which operator new must not.
    if (void* block = std::malloc(bytes != 0 ? bytes : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

KFailingAllocations::KFailingAllocations(size_t bytes, int count) {
    g_refused = 0;
    g_failuresLeft = count;
    // Stored last, as this arms the refusals: the count must be in place before another thread can
    // see a limit.
    g_failFrom = bytes;
}

KFailingAllocations::~KFailingAllocations() {
    g_failFrom = 0;
}

int KFailingAllocations::Refused() const {
    return g_refused.load();
}

// Every form goes through malloc and free, so that the sanitizers see matching pairs.
void* operator new(size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](size_t bytes) {
    return Allocate(bytes);
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
