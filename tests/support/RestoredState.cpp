// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RestoredState.h"

#include "platform/CalmMode.h"
#include "platform/Paths.h"
#include "platform/WindowState.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/menu/MainMenuState.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/slide/SlideGameState.h"
#include "scenes/taquin/TaquinState.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/Scene.h"

KRestoredState::~KRestoredState() {
    for (auto restore = restores.rbegin(); restore != restores.rend(); ++restore) {
        (*restore)();
    }
}

KRestoredSceneState::KRestoredSceneState() {
    // The data folder is found on the first request; keep the one found, not an empty slot.
    MakeDataPath("");
    Keep(g_exeFolder);
    Keep(g_frameRoutine);
    Keep(g_musicEnabled);
    Keep(g_windowState.quitRequested);
    Keep(g_calmMode);

    Keep(g_mainMenuAnimation);

    Keep(g_slideGame);

    Keep(g_blockRows);
    Keep(g_blockLevel);
    Keep(g_blockPause);
    Keep(g_blockStreak);
    Keep(g_blockBackgroundScroll);
    Keep(g_blockSideScroll);
    Keep(g_blockButtonWasDown);

    // The animals' tracks are the scene's objects, freed by its end routine; only the values.
    for (MusicAnimal& animal : g_musicAnimals) {
        Keep(animal.zoom);
        Keep(animal.phase);
        Keep(animal.growth);
    }
    Keep(g_musicSequence);
    Keep(g_musicAnswers);
    Keep(g_musicState);
    Keep(g_musicPlayPos);
    Keep(g_musicAnswerCount);
    Keep(g_musicSlide);
    Keep(g_musicScene);

    Keep(g_memoryCards);
    Keep(g_memoryState);
    Keep(g_memoryTimers);

    Keep(g_taquinSlots);
    Keep(g_taquinShuffleLength);
    Keep(g_taquinShuffling);
    Keep(g_taquinTimers);

    Keep(g_ticTacToeCells);
    Keep(g_playerToMove);
    Keep(g_ticTacToeTimers);
}
