// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block game scene: an endless conveyor of rocking animal blocks to pair off. Its objects,
// its start, the order of a frame and its end; the rules are in BlockBoard.cpp, the drawing in
// BlockDraw.cpp.
#include "scenes/blocks/BlockGame.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/shared/SceneAssets.h"
#include "shell/Scene.h"

float g_blockBackgroundScroll = 0.0f;
float g_blockSideScroll = 0.0f;
bool g_blockButtonWasDown = false;

std::unique_ptr<KGraphic> g_blockBackground;
std::unique_ptr<KGraphic> g_blockSelection;
std::unique_ptr<KGraphic> g_blockAnimals;
std::unique_ptr<KGraphic> g_blockPieces;
std::unique_ptr<KAudioTrack> g_blockClick1;
std::unique_ptr<KAudioTrack> g_blockClick2;
std::unique_ptr<KAudioTrack> g_blockPairSound;

namespace {

void FreeGamePictures() {
    g_blockPieces.reset();
    g_blockSelection.reset();
    g_blockAnimals.reset();
    g_blockBackground.reset();
}

// Row by row and block by block, in the frame's order: the row moves on, and each live block
// rocks, takes a click (the button released over it, wherever the press was) and is drawn.
// A click may clear the selection of blocks drawn before it in this frame.
void MoveClickAndDrawRows(float speed, int16_t mx, int16_t my, bool down) {
    const bool released = !down && g_blockButtonWasDown;
    for (int r = 0; r < kBlockRowCount; ++r) {
        BlockRow& row = g_blockRows[r];
        if (!row.active) {
            continue;
        }
        row.y += speed;
        for (int k = 0; k < kBlockSlotCount; ++k) {
            BlockCell& cell = row.cells[k];
            if (cell.animal < 0 || cell.animal >= kBlockAnimalCount) {
                continue;
            }
            RockBlock(cell);
            const auto bx = static_cast<int16_t>(cell.x);
            const auto by = static_cast<int16_t>(static_cast<int>(row.y));
            if (released && IsBlockUnder(mx, my, bx, by) && cell.alpha == 1.0f) {
                ClickBlock(r, k);
            }
            DrawBlock(cell, bx, by);
        }
    }
}

} // namespace

KScenePlaylist BlockGamePlaylist() {
    return {{
                {&g_blockClick1, "data\\audio\\click1.ogg", 200, 40},
                {&g_blockClick2, "data\\audio\\click2.ogg", 200, 40},
                {&g_blockPairSound, "data\\audio\\gagnebloc.ogg", 200, 40},
            },
            {&g_musicTrack, "data\\audio\\ingame02.ogg", 20}};
}

bool StartBlockGame() {
    LoadScenePicture(g_blockPieces, "data\\gfx\\musicgame\\puzzles.tga");
    if (!LoadScenePicture(g_blockBackground, "data\\gfx\\blocgame\\bcks.tga")) {
        FreeGamePictures();
        return false;
    }
    LoadScenePicture(g_blockSelection, "data\\gfx\\blocgame\\select.tga");
    if (!LoadScenePicture(g_blockAnimals, "data\\gfx\\blocgame\\animals.tga")) {
        FreeGamePictures();
        return false;
    }

    const KScenePlaylist playlist = BlockGamePlaylist();
    LoadSceneSounds(playlist.sounds);
    StartSceneMusic(playlist.music.relativePath, playlist.music.volume);

    SeedRandom(GetTicks());
    InitBlockGame();
    g_frameRoutine = BlockGameFrame;
    return true;
}

void BlockGameFrame() {
    if (IsKeyDown(kKeyEscape)) {
        EndBlockGame();
        ReturnToMainMenu();
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        g_blockLevel = 0;
        InitBlockGame();
        // Nothing moves on this frame, but the emptied board is shown (its rows wait above the
        // screen): the main loop draws the pointer over whatever the frame holds, and an
        // undrawn one would keep the old rows and pointer trails while F4 is held.
        KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
        DrawBlockBackground();
        DrawBlockSideColumns();
        return;
    }
    // Blends below multiply by the current colour; whatever drew last must not tint us.
    KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScrollBlockBackgrounds();
    DrawBlockBackground();
    DrawBlockSideColumns();
    const float speed = AdvanceBlockConveyor();
    const int16_t mx = static_cast<int16_t>(GetMouseX());
    const int16_t my = static_cast<int16_t>(GetMouseY());
    const bool down = IsMouseButtonDown();
    UpdateBlocks();
    MoveClickAndDrawRows(speed, mx, my, down);
    g_blockButtonWasDown = down;
}

void EndBlockGame() {
    g_blockPieces.reset();
    g_musicTrack.reset();
    g_blockSelection.reset();
    g_blockAnimals.reset();
    g_blockBackground.reset();
    g_blockClick1.reset();
    g_blockClick2.reset();
    g_blockPairSound.reset();
}
