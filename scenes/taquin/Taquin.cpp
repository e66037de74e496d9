// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The taquin: a picture cut into nine tiles, the bottom-right one left out as the hole.
#include "scenes/taquin/Taquin.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneDrawing.h"
#include "scenes/shared/SceneRect.h"
#include "scenes/shared/SceneSound.h"
#include "scenes/taquin/TaquinState.h"
#include "shell/Scene.h"

#include <memory>

// Runs a sliding puzzle on a three-by-three board whose slots stay in place while tiles are
// swapped between them. Both the shuffle and the player's clicks move tiles through
// TryMoveTaquinTile and SwapTaquinSlots, so a board mixed from the solved layout can always be
// solved again. A frame draws the backdrop, handles the keys, updates the win, advances the
// slides, takes a click and then draws either the tiles or the finished picture. A positive
// winCountdown marks the win display: it blocks clicks, and its end starts a new shuffle. Tile
// sizes come from the puzzle picture, so it is loaded before the first shuffle.
TaquinSlot g_taquinSlots[kTaquinSlots] = {};
// Grows by 4 with each shuffle and survives leaving the scene; F4 sets it back to 0.
int32_t g_taquinShuffleLength = 0;
// True only inside ShuffleTaquin, where it keeps the swaps silent.
bool g_taquinShuffling = false;
KTaquinTimers g_taquinTimers;

namespace {

std::unique_ptr<KGraphic> g_taquinPanel;
std::unique_ptr<KGraphic> g_taquinFinished;
std::unique_ptr<KGraphic> g_taquinPuzzle;
std::unique_ptr<KGraphic> g_taquinBackground;
std::unique_ptr<KAudioTrack> g_taquinMusic;
std::unique_ptr<KAudioTrack> g_taquinSlideSound;
std::unique_ptr<KAudioTrack> g_taquinWinSound;

// Without a picture the size is 0, which places every slot at the board's origin.
float PuzzleWidth() {
    return g_taquinPuzzle ? g_taquinPuzzle->GetWidth() : 0.0f;
}
float PuzzleHeight() {
    return g_taquinPuzzle ? g_taquinPuzzle->GetHeight() : 0.0f;
}
int16_t TileWidth() {
    // Rounded down to whole pixels: a picture 301 wide gives 100. This is the slot spacing that
    // both the layout and the stop test in AdvanceSlides rely on.
    return static_cast<int16_t>(PuzzleWidth() / 3);
}
int16_t TileHeight() {
    return static_cast<int16_t>(PuzzleHeight() / 3);
}

void LayOutSolved() {
    const int16_t tw = TileWidth();
    const int16_t th = TileHeight();
    for (int s = 0; s < kTaquinSlots; ++s) {
        TaquinSlot& slot = g_taquinSlots[s];
        slot.tile = static_cast<int16_t>(s);
        // With tiles of 100 by 100, slot 5 is column 2, row 1: source (200, 100), screen (470,
        // 190).
        slot.srcX = static_cast<int16_t>(tw * (s % 3));
        slot.srcY = static_cast<int16_t>(th * (s / 3));
        slot.screenX = static_cast<int16_t>(slot.srcX + kTaquinOriginX);
        slot.screenY = static_cast<int16_t>(slot.srcY + kTaquinOriginY);
        // Clearing the steps drops any slide still running, which would otherwise block the
        // shuffle's moves.
        slot.stepX = 0;
        slot.stepY = 0;
    }
}

// One pixel of every sliding tile; a tile stops exactly on its slot's position. Without a
// puzzle picture the tiles have no size, and a slide ends at once.
void AdvanceSlides() {
    const int16_t tw = TileWidth();
    const int16_t th = TileHeight();
    for (TaquinSlot& slot : g_taquinSlots) {
        if (slot.stepX != 0) {
            slot.screenX = static_cast<int16_t>(slot.screenX + slot.stepX);
            // Steps are one pixel, so the test cannot jump over a multiple of the width. At width
            // 100 a tile going from 270 to 370 passes 271 to 369 with a remainder and stops at
            // 370. The zero test comes first to avoid dividing by 0.
            if (tw == 0 || (slot.screenX - kTaquinOriginX) % tw == 0) {
                slot.stepX = 0;
            }
        }
        if (slot.stepY != 0) {
            slot.screenY = static_cast<int16_t>(slot.screenY + slot.stepY);
            if (th == 0 || (slot.screenY - kTaquinOriginY) % th == 0) {
                slot.stepY = 0;
            }
        }
    }
}

void UpdateWin() {
    KTaquinTimers& t = g_taquinTimers;
    // The zero countdown lets a win start once only; the board stays solved for the whole display
    // because clicks are refused.
    if (IsTaquinSolved() && t.winCountdown == 0) {
        t.winCountdown = 100;
        PlaySceneSound(g_taquinWinSound);
        t.winAngle = 0;
        t.winZoomTerm = 1.0f;
        t.winOpacity = 1.0f;
    }
    if (t.winCountdown > 0) {
        // The zoom is drawn as 2 minus this term, so it grows as the term falls. On the last frame
        // shown, after 99 steps, the zoom is about 1.4 and the opacity about 0.11.
        t.winZoomTerm -= 0.004f;
        t.winOpacity -= 0.009f;
        if (--t.winCountdown == 0) {
            // Leaves the board unsolved, so the next frame does not count as another win.
            ShuffleTaquin();
        }
    }
}

bool PointerInside(int16_t mx, int16_t my, const TaquinSlot& slot) {
    // Tests the place where the tile is drawn, not where it is heading. Edges do not count, so a
    // point on the border of two tiles hits neither, and a tile without size cannot be hit.
    const KSceneRect tile = {slot.screenX, slot.screenY,
                             static_cast<int16_t>(slot.screenX + TileWidth()),
                             static_cast<int16_t>(slot.screenY + TileHeight())};
    return IsStrictlyInside(tile, mx, my);
}

// A press tries the tile under the pointer; while the finished picture shows, none. A held
// button keeps trying, and a move cannot start while another tile slides.
void TakeClick(bool button, int16_t mx, int16_t my) {
    if (!button || g_taquinTimers.winCountdown > 0) {
        return;
    }
    for (int s = 0; s < kTaquinSlots; ++s) {
        if (g_taquinSlots[s].tile != kTaquinHole && PointerInside(mx, my, g_taquinSlots[s])) {
            // The loop carries on after a move. A tile moved to a higher slot is met again with
            // the pointer still inside it, and only the sliding test in TryMoveTaquinTile stops it
            // from going straight back.
            TryMoveTaquinTile(s, true);
        }
    }
}

// The finished picture is drawn where the first tile is (the board's origin once solved).
void DrawFinishedPicture() {
    for (const TaquinSlot& slot : g_taquinSlots) {
        if (slot.tile != kTaquinHole) {
            g_taquinFinished->BlitAlphaRectFx(
                0, 0, g_taquinFinished->GetWidth(), g_taquinFinished->GetHeight(), slot.screenX,
                slot.screenY, g_taquinTimers.winAngle, 2.0f - g_taquinTimers.winZoomTerm,
                g_taquinTimers.winOpacity, false, false);
            return;
        }
    }
}

void DrawTiles() {
    for (const TaquinSlot& slot : g_taquinSlots) {
        if (slot.tile != kTaquinHole) {
            // The source corner travels with the tile while the screen corner belongs to the slot,
            // so a swap alone changes what is seen.
            g_taquinPuzzle->BlitAlpha(slot.srcX, slot.srcY, slot.srcX + PuzzleWidth() / 3,
                                      slot.srcY + PuzzleHeight() / 3, slot.screenX, slot.screenY,
                                      false, false);
        }
    }
}

} // namespace

bool IsTaquinSliding() {
    for (const TaquinSlot& slot : g_taquinSlots) {
        if (slot.stepX != 0 || slot.stepY != 0) {
            return true;
        }
    }
    return false;
}

bool IsTaquinSolved() {
    // Checking slots 0 to 7 is enough: tiles are only ever swapped, so the hole must then be in
    // slot 8.
    for (int16_t t = 0; t < kTaquinHole; ++t) {
        if (g_taquinSlots[t].tile != t) {
            return false;
        }
    }
    // Holds the win back until the last tile has arrived.
    return !IsTaquinSliding();
}

void SwapTaquinSlots(int tileSlot, int holeSlot, bool animate) {
    if (!g_taquinShuffling) {
        PlaySceneSound(g_taquinSlideSound);
    }
    TaquinSlot& a = g_taquinSlots[tileSlot];
    TaquinSlot& b = g_taquinSlots[holeSlot];
    // Only the tile and its source corner change places; the screen corners stay with the slots.
    std::swap(a.tile, b.tile);
    std::swap(a.srcX, b.srcX);
    std::swap(a.srcY, b.srcY);
    if (!animate) {
        return;
    }
    // The tile now in the hole's slot starts from where it was drawn, one step on.
    b.stepX = static_cast<int16_t>(a.screenX > b.screenX ? -1 : a.screenX < b.screenX ? 1 : 0);
    b.stepY = static_cast<int16_t>(a.screenY > b.screenY ? -1 : a.screenY < b.screenY ? 1 : 0);
    // With tiles 100 wide, moving from slot 4 to the hole in slot 5 gives stepX 1 and starts at
    // 371, and AdvanceSlides brings it to 470. The slot left behind keeps its own position for the
    // next tile.
    b.screenX = static_cast<int16_t>(a.screenX + b.stepX);
    b.screenY = static_cast<int16_t>(a.screenY + b.stepY);
}

void TryMoveTaquinTile(int slot, bool animate) {
    // Moves need all slots at rest, because the swap reads their screen corners as the start and
    // the end of the slide.
    if (IsTaquinSliding() || g_taquinSlots[slot].tile == kTaquinHole) {
        return;
    }
    const int column = slot % 3;
    const int row = slot / 3;
    const int neighbours[4][2] = {
        {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
    for (const auto& n : neighbours) {
        // Rows and columns are checked separately because consecutive slot numbers need not touch:
        // slot 2 ends the first row and slot 3 begins the next.
        if (n[0] < 0 || n[0] > 2 || n[1] < 0 || n[1] > 2) {
            continue;
        }
        const int other = n[1] * 3 + n[0];
        if (g_taquinSlots[other].tile == kTaquinHole) {
            SwapTaquinSlots(slot, other, animate);
            return;
        }
    }
}

void ShuffleTaquin() {
    SeedRandom(GetTicks());
    // Starting from the solved order and using only legal moves keeps the board solvable.
    LayOutSolved();
    g_taquinShuffleLength += 4;
    g_taquinShuffling = true;
    // Counts from 1, so lengths 4, 8 and 12 make 3, 7 and 11 attempts. An attempt on the hole, or
    // on a tile not next to it, changes nothing.
    for (int32_t k = 1; k < g_taquinShuffleLength; ++k) {
        TryMoveTaquinTile(RandomInt() % 9, false);
    }
    // The attempts may have cancelled out: a shuffled board is never solved.
    if (IsTaquinSolved()) {
        // On a solved board slot 7 is directly left of the hole, so this move always succeeds.
        TryMoveTaquinTile(7, false);
    }
    g_taquinShuffling = false;
}

KScenePlaylist TaquinPlaylist() {
    return {{
                {&g_taquinSlideSound, "data\\audio\\slide.ogg", 5, 40},
                {&g_taquinWinSound, "data\\audio\\memorygagne.ogg", 80, 40},
            },
            {&g_taquinMusic, "data\\audio\\ingame03.ogg", 30}};
}

bool StartTaquin() {
    LoadScenePicture(g_taquinPanel, "data\\gfx\\sliceg\\slicemenu.tga");
    LoadScenePicture(g_taquinBackground, "data\\gfx\\backstars.tga");
    LoadScenePicture(g_taquinPuzzle, "data\\gfx\\taquin\\taq1.tga");
    LoadScenePicture(g_taquinFinished, "data\\gfx\\taquin\\taq1win.tga");

    // This scene's music plays whatever the start-up dialog's music choice was.
    const KScenePlaylist playlist = TaquinPlaylist();
    g_taquinMusic = PlaySceneMusic(playlist.music.relativePath, playlist.music.volume);
    LoadSceneSounds(playlist.sounds);

    // Has to follow the loading of the puzzle picture, which sets the slot positions.
    ShuffleTaquin();
    g_frameRoutine = TaquinFrame;
    return true;
}

void TaquinFrame() {
    KTaquinTimers& t = g_taquinTimers;
    TurnDecoration(t.backgroundAngle, 0.1f, 360.0f);
    KGraphic::ResetView();
    DrawTurningBackground(g_taquinBackground, t.backgroundAngle);
    g_taquinPanel->BlitAlpha(0, 0, 200, 250, 0, 0, false, false);

    if (IsKeyDown(kKeyEscape)) {
        EndTaquin();
        ReturnToMainMenu();
        // The pictures have just been freed, so nothing below may draw with them.
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        // Back to the shortest shuffle: the call raises the length to 4.
        g_taquinShuffleLength = 0;
        ShuffleTaquin();
        return;
    }
    const bool button = IsMouseButtonDown();
    const auto mx = static_cast<int16_t>(GetMouseX());
    const auto my = static_cast<int16_t>(GetMouseY());
    UpdateWin();
    // Three single-pixel passes instead of one step of 3, so a tile cannot overshoot when its size
    // is not a multiple of 3. A slide of 100 pixels takes its first pixel with the click and the
    // other 99 over 33 frames.
    for (int pass = 0; pass < 3; ++pass) {
        AdvanceSlides();
    }
    TakeClick(button, mx, my);
    if (g_taquinTimers.winCountdown > 0) {
        DrawFinishedPicture();
    } else {
        DrawTiles();
    }
}

void EndTaquin() {
    // Frees the pictures and sounds only; the slots, the shuffle length and the timers keep their
    // values for the next visit.
    g_taquinPuzzle.reset();
    g_taquinBackground.reset();
    g_taquinMusic.reset();
    g_taquinSlideSound.reset();
    g_taquinWinSound.reset();
    g_taquinPanel.reset();
    g_taquinFinished.reset();
}
