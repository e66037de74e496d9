// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Pointer.h"

#include <gtest/gtest.h>

namespace {

// Runs the fade for frames with the pointer still at (x, y); returns the last opacity.
float StillFrames(KPointerFade& fade, int frames, int32_t x, int32_t y) {
    float opacity = fade.opacity;
    for (int i = 0; i < frames; ++i) {
        opacity = UpdatePointerFade(fade, x, y);
    }
    return opacity;
}

TEST(PointerFade, StillPointerStaysFor2500FramesThenFadesOver100) {
    KPointerFade fade;
    EXPECT_FLOAT_EQ(StillFrames(fade, 2500, 0, 0), 1.0f);
    // Frame 2501 is the first one to fade, by 0.01 a frame.
    EXPECT_FLOAT_EQ(UpdatePointerFade(fade, 0, 0), 0.99f);
    EXPECT_NEAR(StillFrames(fade, 49, 0, 0), 0.50f, 1e-4);
    const float nearlyGone = StillFrames(fade, 49, 0, 0);
    EXPECT_GT(nearlyGone, 0.0f);
    EXPECT_LT(nearlyGone, 0.02f);
    // Rounding of the float steps may leave one more frame; after that it is exactly 0.
    EXPECT_FLOAT_EQ(StillFrames(fade, 2, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(StillFrames(fade, 1000, 0, 0), 0.0f);
}

TEST(PointerFade, FirstMovementBringsItBackWithinTenFrames) {
    KPointerFade fade;
    StillFrames(fade, 3000, 100, 100);
    ASSERT_FLOAT_EQ(fade.opacity, 0.0f);
    // A one-pixel move; then still again.
    float opacity = UpdatePointerFade(fade, 101, 100);
    EXPECT_EQ(fade.idleFrames, 0);
    EXPECT_NEAR(opacity, 0.1f, 1e-6);
    opacity = StillFrames(fade, 9, 101, 100);
    EXPECT_FLOAT_EQ(opacity, 1.0f);
}

TEST(PointerFade, OpacityRisesWhileIdleCountIsAtMost500) {
    KPointerFade fade;
    fade.opacity = 0.5f;
    fade.idleFrames = 499;
    // Still at the last position: count 500, still rising.
    EXPECT_NEAR(UpdatePointerFade(fade, 0, 0), 0.6f, 1e-6);
    // Count 501: neither rising nor yet fading.
    EXPECT_NEAR(UpdatePointerFade(fade, 0, 0), 0.6f, 1e-6);
    EXPECT_NEAR(StillFrames(fade, 1000, 0, 0), 0.6f, 1e-6);
}

} // namespace
