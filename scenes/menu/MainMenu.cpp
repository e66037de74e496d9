// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/menu/MainMenu.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/Translation.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenuState.h"
#include "scenes/music/MusicGame.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneDrawing.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/Scene.h"

#include <algorithm>
#include <cmath>
#include <new>

const KSceneRect g_mainMenuItems[kMainMenuItemCount] = {
    {300, 19, 450, 140},  // slide game
    {455, 6, 602, 153},   // music game
    {205, 142, 420, 300}, // memory game
    {430, 155, 630, 275}, // block game
    {551, 420, 635, 475}, // quit
    {290, 300, 450, 440}, // taquin
    {455, 280, 602, 430}, // tic-tac-toe
};

KMainMenuAnimation g_mainMenuAnimation;
std::unique_ptr<KGraphic> g_mainMenuBackground;
std::unique_ptr<KGraphic> g_mainMenuPicture;

namespace {

constexpr double kPulseAmplitude = 0.07;
// In calm mode the hovered item swells once to the top of its pulse and stays there, so it
// still shows which game a press would start.
constexpr double kPulseTop = 1.5707963267948966;
constexpr float kSettleStep = 0.005f;

bool StartMusicGameAlways() {
    StartMusicGame();
    return true;
}

// Indexed by item; the quit item has no game.
using KGameStart = bool (*)();
constexpr KGameStart kItemGames[kMainMenuItemCount] = {
    StartSlideGame, StartMusicGameAlways, StartMemoryGame, StartBlockGame,
    nullptr,        StartTaquin,          StartTicTacToe,
};
using KGameEnd = void (*)();
constexpr KGameEnd kItemEnds[kMainMenuItemCount] = {
    EndSlideGame, EndMusicGame, EndMemoryGame, EndBlockGame, nullptr, EndTaquin, EndTicTacToe,
};

// The loading of pictures and sounds survives a failed allocation on its own; one in the rest
// of a game's start (its board, its lists) ends that start: what it made so far is freed and
// the player is told, instead of the program ending.
bool StartGameOrSayWhy(int item) {
    try {
        return kItemGames[item]();
    } catch (const std::bad_alloc&) {
        kItemEnds[item]();
        ReportError(Translate("Out of memory"), Translate("Impossible to start game"));
        return false;
    }
}

// Ends the menu and runs the item's action. The press is held back until released, so the
// game does not take it for a move of its own. A game that cannot start (a picture missing)
// would leave no scene running, so the menu comes back with its pictures and music, and the
// held press does not start the game again.
void PressItem(int item) {
    IgnorePressUntilReleased();
    EndMainMenu();
    if (item == kMainMenuQuitItem) {
        g_frameRoutine = nullptr;
        KGameWindow::RequestQuit();
        return;
    }
    if (!StartGameOrSayWhy(item)) {
        ReturnToMainMenu();
    }
}

void SettleZoom(float& zoom) {
    // Both tests in the same frame: a zoom less than one step above 1.0 is lowered and raised
    // again, so it stays where it is.
    if (zoom > 1.0f) {
        zoom -= kSettleStep;
    }
    if (zoom < 1.0f) {
        zoom += kSettleStep;
    }
}

void AdvanceClocks(KMainMenuAnimation& a) {
    if (!DecorationsMove()) {
        a.pulsePhase = std::min(a.pulsePhase + 0.1, std::max(a.pulsePhase, kPulseTop));
        return;
    }
    TurnPhase(a.pulsePhase, 0.1, 6.28);
    a.backgroundAngle -= 0.5f;
    if (a.backgroundAngle < 0.0f) {
        a.backgroundAngle = 360.0f;
    }
}

void DrawItem(int item, float zoom) {
    if (!g_mainMenuPicture) {
        return;
    }
    const KSceneRect& r = g_mainMenuItems[item];
    g_mainMenuPicture->BlitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, r.x1, r.y1, 0.0f, zoom, 1.0f, false,
                                       false);
}

void DrawDecorations() {
    if (!g_mainMenuPicture) {
        return;
    }
    g_mainMenuPicture->BlitAlpha(0, 0, 200, 240, 0, 0, false, false);
    g_mainMenuPicture->BlitAlpha(0, 380, 240, 480, 0, 380, false, false);
}

} // namespace

KScenePlaylist MainMenuPlaylist() {
    return {{}, {&g_musicTrack, "data\\audio\\musicintro.ogg", 80}};
}

void StartMainMenu() {
    const KSceneMusic music = MainMenuPlaylist().music;
    StartSceneMusic(music.relativePath, music.volume);
    LoadMainMenuPictures();
}

void LoadMainMenuPictures() {
    LoadScenePicture(g_mainMenuBackground, "data\\gfx\\backstars.tga");
    LoadScenePicture(g_mainMenuPicture, "data\\gfx\\maingames.tga");
    g_frameRoutine = MainMenuFrame;
}

void MainMenuFrame() {
    const int16_t x = static_cast<int16_t>(GetMouseX());
    const int16_t y = static_cast<int16_t>(GetMouseY());
    const bool buttonDown = IsMouseButtonDown();

    KMainMenuAnimation& a = g_mainMenuAnimation;
    AdvanceClocks(a);

    KGraphic::ResetView();
    DrawTurningBackground(g_mainMenuBackground, a.backgroundAngle);

    for (int i = 0; i < kMainMenuItemCount; ++i) {
        if (IsStrictlyInside(g_mainMenuItems[i], x, y)) {
            if (buttonDown) {
                PressItem(i);
                return;
            }
            if (a.hoveredItem != i) {
                a.hoveredItem = static_cast<int16_t>(i);
                a.pulsePhase = 0.0;
            }
            a.itemZoom[i] = static_cast<float>(1.0 + kPulseAmplitude * std::sin(a.pulsePhase));
        } else {
            SettleZoom(a.itemZoom[i]);
        }
        DrawItem(i, a.itemZoom[i]);
    }
    DrawDecorations();
}

void EndMainMenu() {
    g_musicTrack.reset();
    g_mainMenuBackground.reset();
    g_mainMenuPicture.reset();
}
