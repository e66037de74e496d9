// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the slide game: set-up, shuffle, the keys and on-screen buttons, the sliding of
// the bands, the win and the level it leads to, and the animation values the drawing reads.
#include "scenes/slide/SlideGameState.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneRect.h"
#include "scenes/shared/SceneSound.h"

#include <cmath>
#include <cstdlib>

KSlideGameState g_slideGame;

namespace {

int BandCount() {
    return static_cast<int>(g_slideGame.bandCount);
}

void ShiftBandRight(int band) {
    auto& cells = g_slideGame.cells;
    const int16_t last = cells[kSlidePositions - 1][band];
    for (int p = kSlidePositions - 1; p > 0; --p) {
        cells[p][band] = cells[p - 1][band];
    }
    cells[0][band] = last;
}

void ShiftBandLeft(int band) {
    auto& cells = g_slideGame.cells;
    const int16_t first = cells[0][band];
    for (int p = 0; p < kSlidePositions - 1; ++p) {
        cells[p][band] = cells[p + 1][band];
    }
    cells[kSlidePositions - 1][band] = first;
}

void UpdateSelection(int16_t pressed) {
    KSlideGameState& s = g_slideGame;
    const bool down = IsKeyDown(kKeyDown);
    const bool up = IsKeyDown(kKeyUp);
    if (!s.selectLatch) {
        if (pressed == 1 || down) {
            PlaySceneSound(g_slideBeepSound);
            ++s.selectedBand;
            s.selectLatch = true;
        }
        if (pressed == 0 || up) {
            PlaySceneSound(g_slideBeepSound);
            --s.selectedBand;
            s.selectLatch = true;
        }
    } else if (!down && !up && pressed == -1) {
        s.selectLatch = false;
    }
    if (s.selectedBand < 0) {
        s.selectedBand = BandCount() - 1;
    }
    if (s.selectedBand >= BandCount()) {
        s.selectedBand = 0;
    }
}

// No latch here: a held key or button slides again as soon as the band stops.
void StartSlide(int16_t pressed) {
    KSlideGameState& s = g_slideGame;
    int32_t& velocity = s.velocity[s.selectedBand];
    if (velocity != 0) {
        return;
    }
    if (pressed == 3 || IsKeyDown(kKeyRight)) {
        velocity = kSlideSpeed;
        PlaySceneSound(g_slideSound);
    }
    // Tested second, so Left wins when both are held.
    if (pressed == 2 || IsKeyDown(kKeyLeft)) {
        PlaySceneSound(g_slideSound);
        velocity = -kSlideSpeed;
    }
}

void MoveBands() {
    KSlideGameState& s = g_slideGame;
    const int32_t pitch = GetSlideLayout().pitch;
    for (int b = 0; b < BandCount(); ++b) {
        s.offset[b] += s.velocity[b];
        if (std::abs(s.offset[b]) < pitch) {
            continue;
        }
        if (s.offset[b] > 0) {
            ShiftBandRight(b);
        } else {
            ShiftBandLeft(b);
        }
        // A pitch that is not a multiple of the speed ends with a small jump into place.
        s.offset[b] = 0;
        s.velocity[b] = 0;
    }
}

} // namespace

KSlideLayout GetSlideLayout() {
    KSlideLayout layout{};
    if (g_slideAnimals[0]) {
        layout.pictureWidth = g_slideAnimals[0]->GetWidth();
        layout.pictureHeight = g_slideAnimals[0]->GetHeight();
    }
    const float bands = g_slideGame.bandCount > 0 ? g_slideGame.bandCount : 1.0f;
    layout.bandHeight = layout.pictureHeight / bands;
    layout.pitch = static_cast<int32_t>(layout.pictureWidth) + 50;
    // Position 2 is centred on board x 320.
    layout.left = 320 - static_cast<int32_t>(layout.pictureWidth * 0.5f) - 2 * layout.pitch;
    return layout;
}

void SetupSlideBoard(int16_t level) {
    KSlideGameState& s = g_slideGame;
    s.bandCount = static_cast<float>(level < 1 ? 1 : (level > 49 ? 49 : level));
    s.selectedBand = 0;
    for (int b = 0; b < BandCount(); ++b) {
        for (int p = 0; p < kSlidePositions; ++p) {
            s.cells[p][b] = static_cast<int16_t>(p);
        }
        s.offset[b] = 0;
        s.velocity[b] = 0;
        // Each band enters from below, the lower ones from further down.
        s.drop[b] = static_cast<float>(100.0 + 150.0 * std::sin(b * 1.57 / s.bandCount));
    }
    // The target is never the same animal twice in a row.
    const uint32_t draw = static_cast<uint32_t>(RandomInt()) + GetTicks();
    s.target = static_cast<int16_t>(draw % kSlidePositions);
    if (s.target == s.lastTarget) {
        s.target = static_cast<int16_t>((s.target + 1) % kSlidePositions);
    }
    s.lastTarget = s.target;
    ShuffleSlideBoard();
    // The board never starts solved: band 0 of the middle shows another animal.
    if (s.cells[2][0] == s.target) {
        s.target = static_cast<int16_t>(s.target == 0 ? kSlidePositions - 1 : s.target - 1);
    }
    s.won = false;
}

void ShuffleSlideBoard() {
    KSlideGameState& s = g_slideGame;
    SeedRandom(GetTicks());
    for (int p = 0; p < kSlidePositions; ++p) {
        for (int b = 0; b < BandCount(); ++b) {
            const int q = RandomInt() % kSlidePositions;
            const int16_t kept = s.cells[q][b];
            s.cells[q][b] = s.cells[p][b];
            s.cells[p][b] = kept;
        }
    }
}

void UpdateSlideBoard(int16_t pressed) {
    KSlideGameState& s = g_slideGame;
    TurnDecoration(s.wobblePhase, 0.02, 6.28);
    s.wobbleAngle = 20.0 * std::sin(s.wobblePhase);
    if (s.won) {
        // No input while the win plays.
        return;
    }
    for (int b = 0; b < BandCount(); ++b) {
        s.drop[b] -= 6.0f;
        if (s.drop[b] <= 0) {
            s.drop[b] = 0;
        }
    }
    UpdateSelection(pressed);
    StartSlide(pressed);
    MoveBands();
}

bool IsSlideTargetDone() {
    const KSlideGameState& s = g_slideGame;
    for (int b = 0; b < BandCount(); ++b) {
        if (s.cells[2][b] != s.target) {
            return false;
        }
    }
    return true;
}

void UpdateSlideWin() {
    KSlideGameState& s = g_slideGame;
    if (!s.won) {
        s.won = IsSlideTargetDone();
        if (s.won) {
            PlaySceneSound(g_slideWonSound);
        }
        s.hintZoom -= 0.02f;
        if (s.hintZoom <= 0.6f) {
            s.hintZoom = 0.6f;
        }
        s.fade += 0.01f;
        if (s.fade >= 1.0f) {
            s.fade = 1.0f;
        }
        return;
    }
    s.hintZoom += 0.005f;
    s.fade -= 0.01f;
    if (s.fade > 0) {
        return;
    }
    s.won = false;
    // One band more after every third win.
    ++s.winsAtLevel;
    if (s.winsAtLevel >= 3) {
        s.winsAtLevel = 0;
        if (s.level < kSlideMaxLevel) {
            ++s.level;
        }
    }
    SetupSlideBoard(s.level);
    s.fade = 0;
}

void TurnSlideClocks() {
    if (!DecorationsMove()) {
        return;
    }
    KSlideGameState& s = g_slideGame;
    s.backgroundAngle += 0.2f;
    if (s.backgroundAngle >= 360.0f) {
        s.backgroundAngle = 0;
    }
    TurnPhase(s.arrowPhase, 0.05, 6.28);
    TurnPhase(s.buttonPhase, 0.1f, 6.28f);
}

int16_t FindPressedSlideButton() {
    if (!IsMouseButtonDown()) {
        return -1;
    }
    const int32_t x = GetMouseX();
    const int32_t y = GetMouseY();
    for (int16_t i = 0; i < kSlideButtonCount; ++i) {
        if (IsStrictlyInside(SlideButtonRect(i), x, y)) {
            return i;
        }
    }
    return -1;
}
