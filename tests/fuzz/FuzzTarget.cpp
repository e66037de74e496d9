// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The libFuzzer program around one entry, chosen by PIKABO_FUZZ_ENTRY at build time.
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepareFuzzInputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    PIKABO_FUZZ_ENTRY(bytes, size);
    return 0;
}
