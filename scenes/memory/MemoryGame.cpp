// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory game scene: its objects, its start, the order of a frame and its end. The rules
// are in MemoryRules.cpp, the board's layout in MemoryBoard.cpp, the drawing in MemoryDraw.cpp.
#include "scenes/memory/MemoryGame.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/shared/SceneAssets.h"
#include "shell/Scene.h"

std::unique_ptr<KGraphic> g_memoryBackground;
std::unique_ptr<KGraphic> g_memoryPieces;
std::unique_ptr<KGraphic> g_memoryFaces;
std::unique_ptr<KGraphic> g_memoryLogo;
std::unique_ptr<KGraphic> g_memoryMark;
std::unique_ptr<KAudioTrack> g_memoryClick1;
std::unique_ptr<KAudioTrack> g_memoryClick2;
std::unique_ptr<KAudioTrack> g_memoryBon;
std::unique_ptr<KAudioTrack> g_memoryBonSlide;

KScenePlaylist MemoryGamePlaylist() {
    return {{
                {&g_memoryClick1, "data\\audio\\click1.ogg", 200, 40},
                {&g_memoryClick2, "data\\audio\\click2.ogg", 200, 40},
                {&g_memoryBon, "data\\audio\\bon.ogg", 200, 40},
                {&g_memoryBonSlide, "data\\audio\\bonslide.ogg", 200, 40},
            },
            {&g_musicTrack, "data\\audio\\ingame03.ogg", 30}};
}

namespace {

void FreePictures() {
    g_memoryLogo.reset();
    g_memoryFaces.reset();
    g_memoryBackground.reset();
    g_memoryPieces.reset();
    g_memoryMark.reset();
}

void LoadSounds() {
    LoadSceneSounds(MemoryGamePlaylist().sounds);
}

// Position by position: the press on the card (which may turn back a pair already drawn
// face up this frame), then the card as it now lies.
void TurnAndDrawMemoryCards() {
    TurnMemoryHoverPhase();
    const KMemoryPointer pointer = ReadMemoryPointer();
    for (int position = 0; position < kMemoryCardCount; ++position) {
        TakeMemoryPress(position, pointer);
        DrawMemoryCard(position, pointer);
    }
    g_memoryTimers.clickLatch = pointer.buttonDown;
}

} // namespace

bool StartMemoryGame() {
    LoadScenePicture(g_memoryFaces, "data\\gfx\\memory\\cartes.tga");
    LoadScenePicture(g_memoryLogo, "data\\gfx\\memory\\logo.tga");
    // Without its background or its pieces there is no board to show; nothing is kept.
    if (!LoadScenePicture(g_memoryBackground, "data\\gfx\\memory\\back.tga") ||
        !LoadScenePicture(g_memoryPieces, "data\\gfx\\musicgame\\puzzles.tga")) {
        FreePictures();
        return false;
    }
    LoadScenePicture(g_memoryMark, "data\\gfx\\mistery.tga");
    LoadSounds();
    const KSceneMusic music = MemoryGamePlaylist().music;
    StartSceneMusic(music.relativePath, music.volume);
    // The press that started the game is still held: it must not turn a card as well.
    g_memoryTimers.clickLatch = IsMouseButtonDown();
    DealMemoryCards();
    g_frameRoutine = MemoryGameFrame;
    return true;
}

void MemoryGameFrame() {
    TurnMemoryBackground();
    if (IsKeyDown(kKeyEscape)) {
        EndMemoryGame();
        ReturnToMainMenu();
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        DealMemoryCards();
        // Nothing moves on this frame, but the new deal is shown: the main loop draws the
        // pointer over whatever the frame holds, and an undrawn one would keep old pictures
        // and pointer trails while F4 is held.
        DrawMemoryBackground();
        DrawMemoryWinAnimation();
        DrawMemoryPieces();
        DrawMemoryLogo();
        DrawMemoryMarksAtRest();
        return;
    }
    UpdateMemoryState();
    DrawMemoryBackground();
    DrawMemoryWinAnimation();
    FadeMatchedCards();
    DrawMemoryPieces();
    DrawMemoryLogo();
    TurnAndDrawMemoryCards();
}

void EndMemoryGame() {
    g_musicTrack.reset();
    FreePictures();
    g_memoryClick1.reset();
    g_memoryClick2.reset();
    g_memoryBon.reset();
    g_memoryBonSlide.reset();
}
