// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The games' pseudo-random generator: state x 1103515245 + 12345, results 0 to 32767.
#pragma once

#include <cstdint>

int RandomInt();
void SeedRandom(uint32_t seed);
