// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the slide game shows: the background, the board at half size, the selector, the
// buttons and the target hint.
#include "scenes/slide/SlideGameState.h"

#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "scenes/shared/SceneDrawing.h"
#include "scenes/shared/SceneRect.h"

#include <cmath>

// Paints one frame of the slide game from g_slideGame and the loaded pictures, and only reads that
// state. DrawSlideGame works from back to front: background and panel first, then the band lines,
// pieces and selector under a zoomed world view, then the buttons and the hint once the view is
// reset. One KSlideLayout fetched per frame is handed to the board routines, so lines, pieces and
// selector agree on the band height. The draw colour is shared between calls, so code that changes
// it has to put it back.
const KSlideButton g_slideButtons[kSlideButtonCount] = {
    {213, 248}, // the band above
    {213, 413}, // the band below
    {275, 413}, // slide left
    {320, 413}, // slide right
};

// The index goes straight into the table, so it must be 0 to 3. Button 2 gives (275, 413) to (320,
// 463): its right edge is button 3's left edge.
KSceneRect SlideButtonRect(int button) {
    const KSlideButton& b = g_slideButtons[button];
    return {b.x, b.y, static_cast<int16_t>(b.x + kSlideButtonWidth),
            static_cast<int16_t>(b.y + kSlideButtonHeight)};
}

namespace {

// The state keeps the count as a float; loops need it whole.
int BandCount() {
    return static_cast<int>(g_slideGame.bandCount);
}

void DrawBackground() {
    if (g_slideBackground) {
        g_slideBackground->BlitTiled(-300, -300, 1024, 1024, 2.0f, g_slideGame.backgroundAngle);
    }
    // Runs with or without a background picture, so the panel is placed from the same view either
    // way.
    KGraphic::ResetView();
}

void DrawDecorations() {
    // The panel has to be loaded here; SlideGameFrame tests g_slidePanel before it calls any
    // drawing.
    g_slidePanel->BlitAlpha(0, 0, 200, 240, 0, 0, false, false);
    // The frame around the target hint.
    g_slidePanel->BlitAlpha(270, 20, 540, 280, 270, 20, false, false);
}

void DrawBandLines(const KSlideLayout& layout) {
    const KSlideGameState& s = g_slideGame;
    const float selectedTop = kSlideBoardTop + s.selectedBand * layout.bandHeight;
    // Translucent, so drawn additively behind the bands.
    KGraphic::DrawFilledRect(-340, selectedTop + 1, 980, selectedTop + layout.bandHeight - 1, 1, 0,
                             0, 0.3f);
    // Runs one past the last band to close the bottom edge: 4 bands take 5 lines.
    for (int i = 0; i <= BandCount(); ++i) {
        const float y = kSlideBoardTop + i * layout.bandHeight;
        KGraphic::DrawFilledRect(-340, y, 970, y + 2, 1, 1, 1, 1);
    }
}

float BandOpacity(int band) {
    const KSlideGameState& s = g_slideGame;
    if (s.won) {
        return s.fade;
    }
    // A rising band fades in over the last 150 board pixels of its way.
    if (s.drop[band] >= 150.0f) {
        // Returning early also skips the division for bands still far from their place.
        return 0;
    }
    // A drop of 75 gives part 0.5 and opacity 0.5; a drop of 0 gives a fully opaque band. The
    // clamp keeps a negative drop at full opacity.
    float part = s.drop[band] / 150.0f;
    part = part < 0 ? 0 : (part > 1 ? 1 : part);
    return 1 - part;
}

void DrawPiece(const KSlideLayout& layout, int position, int band, int top, int fadeOffset) {
    const KSlideGameState& s = g_slideGame;
    // The cell value is an index into the animal pictures, so it must stay within 0 to 4.
    KGraphic* picture = g_slideAnimals[s.cells[position][band]].get();
    if (picture == nullptr) {
        return;
    }
    KGraphic::SetDrawColor(1, 1, 1, BandOpacity(band));
    const int32_t x = layout.left + position * layout.pitch + s.offset[band];
    const auto y = static_cast<int16_t>(top + s.drop[band] + fadeOffset);
    const float width = picture->GetWidth();
    // The strip is cut at the band's own height in the picture, so an animal looks whole only
    // where every band at one position holds the same index.
    const float sy1 = band * layout.bandHeight;
    const float sy2 = (band + 1) * layout.bandHeight;
    // During a slide the piece leaving one end shows again coming in at the other.
    const int32_t wrap = kSlidePositions * layout.pitch;
    // With left 0, pitch 200 and offset -40, x is -40 and the copy is drawn at 960. When the
    // offset reaches -200 the copy stands at 800, exactly where position 4 rests.
    if (position == 0 && x < 0) {
        picture->BlitAlpha(0, sy1, width, sy2, static_cast<int16_t>(x + wrap), y, false, false);
    }
    // The mirror case: with the same layout and offset 40, position 4 has x = 840 and its copy
    // goes to -160, on its way to position 0.
    if (position == kSlidePositions - 1 && x + static_cast<int32_t>(width) >= 640) {
        picture->BlitAlpha(0, sy1, width, sy2, static_cast<int16_t>(x - wrap), y, false, false);
    }
    picture->BlitAlpha(0, sy1, width, sy2, static_cast<int16_t>(x), y, false, false);
}

void DrawBands(const KSlideLayout& layout) {
    const KSlideGameState& s = g_slideGame;
    // A won board sinks by up to 100 board pixels while it fades out.
    const int fadeOffset = s.won ? static_cast<int>((1 - s.fade) * 100) : 0;
    const int bandStep = static_cast<int>(layout.bandHeight);
    for (int p = 0; p < kSlidePositions; ++p) {
        int top = kSlideBoardTop;
        for (int b = 0; b < BandCount(); ++b) {
            DrawPiece(layout, p, b, top, fadeOffset);
            top += bandStep;
        }
    }
    // DrawPiece leaves the last band's opacity in the shared draw colour; without this the
    // selector and what follows could come out faded.
    KGraphic::SetDrawColor(1, 1, 1, 1);
}

void DrawSelector(const KSlideLayout& layout) {
    const KSlideGameState& s = g_slideGame;
    if (!g_slideSelector) {
        return;
    }
    const float h = g_slideSelector->GetHeight();
    // Centres the selector on the chosen band: band 1 at height 100 has its middle at 340 + 100 +
    // 50 = 490, so a selector 64 high starts at y = 458.
    const int middle = static_cast<int>(kSlideBoardTop + s.selectedBand * layout.bandHeight +
                                        layout.bandHeight * 0.5f);
    const auto y = static_cast<int16_t>(middle - static_cast<int>(h) / 2);
    // The same swing is added on one side and taken off on the other, so the two arrows close in
    // and part together: at 16 they stand at 196 and 380.
    const double swing = 16.0 * std::sin(s.arrowPhase);
    DrawWholePicture(g_slideSelector, static_cast<int16_t>(180.0 + swing), y);
    DrawWholePicture(g_slideSelector, static_cast<int16_t>(396.0 - swing), y, true);
}

// The button under the pointer pulses.
void DrawButtons() {
    const auto mouseX = static_cast<int16_t>(GetMouseX());
    const auto mouseY = static_cast<int16_t>(GetMouseY());
    for (int i = 0; i < kSlideButtonCount; ++i) {
        const KSceneRect r = SlideButtonRect(i);
        if (IsStrictlyInside(r, mouseX, mouseY)) {
            // The cosine moves the zoom between 0.9 and 1.1, while the angle stays 0 and the
            // opacity 1.
            g_slidePanel->BlitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, r.x1, r.y1, 0,
                                          1.0f + 0.1f * std::cos(g_slideGame.buttonPhase), 1.0f,
                                          false, false);
        } else {
            g_slidePanel->BlitAlpha(r.x1, r.y1, r.x2, r.y2, r.x1, r.y1, false, false);
        }
    }
}

void DrawHint(const KSlideLayout& layout) {
    const KSlideGameState& s = g_slideGame;
    DrawWholePicture(g_slidePointerArrow, 280, 185, true);
    // An empty slot just leaves the hint out. The opacity is the fade that also drives a won
    // board, so hint and board disappear together.
    if (KGraphic* target = g_slideAnimals[s.target].get()) {
        target->BlitAlphaRectFx(0, 0, layout.pictureWidth, layout.pictureHeight, 295, 40,
                                static_cast<float>(s.wobbleAngle), s.hintZoom, s.fade, false,
                                false);
    }
}

} // namespace

void DrawSlideGame() {
    const KSlideLayout layout = GetSlideLayout();
    DrawBackground();
    DrawDecorations();
    // The board is shown at half size about the screen centre.
    KGraphic::SetWorldView(0, 0, 0, g_slideGame.boardZoom, false);
    DrawBandLines(layout);
    DrawBands(layout);
    DrawSelector(layout);
    // Buttons and hint are placed in screen pixels, and the buttons are compared with the pointer,
    // so the board's zoom must be gone before they are drawn.
    KGraphic::ResetView();
    DrawButtons();
    DrawHint(layout);
}
