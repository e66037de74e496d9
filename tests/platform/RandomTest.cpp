// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Random.h"

#include <gtest/gtest.h>

// Pins the first values after seeding with 1 and with 0, so a change to the generator's arithmetic
// fails here.
TEST(Random, FixedSequenceFromSeedOneAndZero) {
    SeedRandom(1);
    EXPECT_EQ(RandomInt(), 16838);
    EXPECT_EQ(RandomInt(), 5758);
    SeedRandom(0);
    EXPECT_EQ(RandomInt(), 0);
}
