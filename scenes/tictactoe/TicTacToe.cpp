// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tic-tac-toe scene: its objects, its start, the order of a frame and its end. The rules
// are in TicTacToeRules.cpp, the drawing in TicTacToeDraw.cpp.
#include "scenes/tictactoe/TicTacToe.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/Scene.h"

// Holds the pictures and sounds of a tic-tac-toe game and sets the order of its frame.
// StartTicTacToe loads them, begins a game and installs TicTacToeFrame as the frame routine. Each
// frame draws the decor, answers Escape and F4, then updates and draws the cells. After that it
// does one of three things: run the end countdown, start it for a finished game, or let the
// computer and the player move. EndTicTacToe frees what the start loaded.
std::unique_ptr<KGraphic> g_ticTacToeBackground;
std::unique_ptr<KGraphic> g_ticTacToePanel;
std::unique_ptr<KGraphic> g_ticTacToeMarks;
std::unique_ptr<KGraphic> g_ticTacToeCorner;
std::unique_ptr<KGraphic> g_ticTacToeDog;
std::unique_ptr<KAudioTrack> g_ticTacToeMusic;
std::unique_ptr<KAudioTrack> g_ticTacToeClick;
std::unique_ptr<KAudioTrack> g_ticTacToeTaken;
std::unique_ptr<KAudioTrack> g_ticTacToeComputerWins;
std::unique_ptr<KAudioTrack> g_ticTacToePlayerWins;

KScenePlaylist TicTacToePlaylist() {
    return {{
                {&g_ticTacToeClick, "data\\audio\\click1.ogg", 50},
                {&g_ticTacToeTaken, "data\\audio\\gagnebloc.ogg", 50},
                {&g_ticTacToeComputerWins, "data\\audio\\win.ogg", 50},
                {&g_ticTacToePlayerWins, "data\\audio\\memorygagne.ogg", 50},
            },
            {&g_ticTacToeMusic, "data\\audio\\ingame03.ogg", 30}};
}

bool StartTicTacToe() {
    LoadScenePicture(g_ticTacToePanel, "data\\gfx\\sliceg\\slicemenu.tga");
    LoadScenePicture(g_ticTacToeBackground, "data\\gfx\\backstars.tga");
    LoadScenePicture(g_ticTacToeMarks, "data\\gfx\\musicgame\\animals.tga");
    LoadScenePicture(g_ticTacToeDog, "data\\gfx\\taquin\\cornerdog.tga");
    LoadScenePicture(g_ticTacToeCorner, "data\\gfx\\taquin\\corner.tga");

    // This scene's music plays whatever the start-up dialog's music choice was.
    const KScenePlaylist playlist = TicTacToePlaylist();
    g_ticTacToeMusic = PlaySceneMusic(playlist.music.relativePath, playlist.music.volume);
    LoadSceneSounds(playlist.sounds);

    NewTicTacToeGame();
    g_frameRoutine = TicTacToeFrame;
    return true;
}

void TicTacToeFrame() {
    KGraphic::ResetView();
    TurnTicTacToeClocks();
    DrawTicTacToeDecor();
    if (IsKeyDown(kKeyEscape)) {
        EndTicTacToe();
        ReturnToMainMenu();
        // The pictures are gone after EndTicTacToe, so the board must not be drawn any more in
        // this frame.
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        NewTicTacToeGame();
        return;
    }
    UpdateTicTacToeCells();
    DrawTicTacToeBoard();
    KTicTacToeTimers& t = g_ticTacToeTimers;
    // While the countdown is positive the frame stops here, after drawing, so the final board
    // stays visible and neither side can move.
    if (t.endCountdown > 0) {
        RunEndCountdown();
        return;
    }
    // The flag lets a finished game start its countdown once only. The return keeps a move from
    // being made on the frame that finds the end.
    if (CheckTicTacToeEnd() && !t.endFlag) {
        t.endFlag = true;
        t.endCountdown = 250;
        return;
    }
    const auto mx = static_cast<int16_t>(GetMouseX());
    const auto my = static_cast<int16_t>(GetMouseY());
    const bool button = IsMouseButtonDown();
    // The computer goes before the clicks are read, so a press in the same frame is tried on the
    // board as the computer left it.
    if (!g_playerToMove) {
        ComputerMove();
    }
    // No click latch: a held button keeps trying the cell under the pointer.
    for (int i = 0; i < kTicTacToeCells; ++i) {
        // Neither the turn nor the state of the cell is tested here; PlayerTakesCell is called on
        // each such frame while the button is held over a cell.
        if (button && IsPointerInCell(mx, my, i)) {
            PlayerTakesCell(i);
        }
    }
}

void EndTicTacToe() {
    // Only the scene's objects are released; the board and timers are not touched, and
    // StartTicTacToe begins a new game on the next visit.
    g_ticTacToeBackground.reset();
    g_ticTacToeMarks.reset();
    g_ticTacToePanel.reset();
    g_ticTacToeComputerWins.reset();
    g_ticTacToePlayerWins.reset();
    g_ticTacToeMusic.reset();
    g_ticTacToeClick.reset();
    g_ticTacToeTaken.reset();
    g_ticTacToeCorner.reset();
    g_ticTacToeDog.reset();
}
