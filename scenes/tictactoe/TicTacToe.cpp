// Noughts and crosses against a computer that picks any empty cell.
#include "scenes/tictactoe/TicTacToe.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/Scene.h"

#include <cmath>
#include <memory>

TicTacToeCell g_ticTacToeCells[kTicTacToeCells] = {};
bool g_playerToMove = true;
KTicTacToeTimers g_ticTacToeTimers;

namespace {

std::unique_ptr<KGraphic> g_tttBackground;
std::unique_ptr<KGraphic> g_tttPanel;
std::unique_ptr<KGraphic> g_tttMarks;
std::unique_ptr<KGraphic> g_tttCorner;
std::unique_ptr<KGraphic> g_tttDog;
std::unique_ptr<KAudioTrack> g_tttMusic;
std::unique_ptr<KAudioTrack> g_tttClick;
std::unique_ptr<KAudioTrack> g_tttTaken;
std::unique_ptr<KAudioTrack> g_tttComputerWins;
std::unique_ptr<KAudioTrack> g_tttPlayerWins;
KTicTacToeSound g_lastSound = KTicTacToeSound::None;

struct KGridLine {
    float x1, y1, x2, y2, opacity;
};

// Hand-drawn: the inner lines run past the border by different amounts.
const KGridLine kGridLines[] = {
    {260, 90, 261, 390, 0.9f},  {360, 78, 361, 405, 0.7f},  {460, 85, 461, 399, 0.7f},
    {560, 90, 561, 390, 0.9f},  {260, 90, 560, 91, 0.9f},   {248, 190, 567, 191, 0.7f},
    {242, 290, 572, 291, 0.7f}, {260, 390, 560, 391, 0.9f},
};

const int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                          {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

void Play(const std::unique_ptr<KAudioTrack>& track, KTicTacToeSound sound) {
    g_lastSound = sound;
    if (track) {
        track->Play();
    }
}

bool IsSounding(const std::unique_ptr<KAudioTrack>& track) {
    return track && track->IsPlaying();
}

void DrawDecor() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    KGraphic::ResetView();
    t.backgroundAngle += 0.02f;
    if (t.backgroundAngle > 360.0f) {
        t.backgroundAngle = 0;
    }
    g_tttBackground->BlitTiled(-256, -256, 1024, 1024, 2.0f, t.backgroundAngle);
    g_tttPanel->BlitAlpha(0, 0, 200, 250, 0, 0, false, false);
    t.dogPhase += 0.04f;
    if (t.dogPhase > 6.28f) {
        t.dogPhase = 0;
    }
    g_tttCorner->BlitAlpha(0, 0, g_tttCorner->GetWidth(), g_tttCorner->GetHeight(), 0, 310, false,
                           false);
    g_tttDog->BlitAlphaRectFx(0, 0, 90, g_tttDog->GetHeight(), 45, 355,
                              16.0f * std::cos(t.dogPhase), 1.0f, 1.0f, false, false);
}

// The end countdown: the marks fade in its last 80 frames, then a new game starts.
void RunEndCountdown() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    if (--t.endCountdown == 0) {
        t.endFlag = false;
        NewTicTacToeGame();
    }
    if (t.endCountdown <= 80) {
        for (TicTacToeCell& cell : g_ticTacToeCells) {
            cell.alpha -= 0.015f;
            if (cell.alpha < 0) {
                cell.alpha = 0;
            }
        }
    }
}

bool PointerInCell(int16_t mx, int16_t my, int cell) {
    const int x = 260 + 100 * (cell / 3);
    const int y = 90 + 100 * (cell % 3);
    return mx > x && mx < x + 100 && my > y && my < y + 100;
}

void SetGrowthOf(int16_t owner, float growth) {
    for (TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.owner == owner) {
            cell.growth = growth;
        }
    }
}

} // namespace

KTicTacToeSound LastTicTacToeSound() {
    return g_lastSound;
}

void NewTicTacToeGame() {
    SeedRandom(GetTicks());
    for (TicTacToeCell& cell : g_ticTacToeCells) {
        cell.owner = kOwnerNone;
        cell.phase = static_cast<float>(RandomInt() % 628) / 100.0f;
        cell.zoom = 0;
        cell.alpha = 0;
        cell.growth = 0;
    }
    g_playerToMove = true;
    Play(g_tttPlayerWins, KTicTacToeSound::PlayerWins);
}

void UpdateTicTacToeCell(int i) {
    TicTacToeCell& cell = g_ticTacToeCells[i];
    cell.phase += 0.05f;
    if (cell.phase > 6.28f) {
        cell.phase = 0;
    }
    cell.zoom += cell.growth;
    if (cell.growth > 0) {
        cell.alpha = std::fmin(cell.alpha + 0.11f, 1.0f);
        if (cell.zoom >= 0.8f) {
            cell.zoom = 0.8f;
            cell.alpha = 1.0f;
            cell.growth = 0;
        }
    } else if (cell.growth < 0) {
        cell.alpha = std::fmax(cell.alpha - 0.11f, 0.0f);
        if (cell.zoom <= 0) {
            cell.zoom = 0;
            cell.alpha = 0;
            cell.growth = 0;
        }
    }
}

void DrawTicTacToeBoard() {
    for (const KGridLine& line : kGridLines) {
        KGraphic::DrawFilledRect(line.x1, line.y1, line.x2, line.y2, 1, 1, 1, line.opacity);
    }
    for (int i = 0; i < kTicTacToeCells; ++i) {
        UpdateTicTacToeCell(i);
        const TicTacToeCell& cell = g_ticTacToeCells[i];
        if (cell.owner == kOwnerNone) {
            continue;
        }
        const float sx = cell.owner == kOwnerPlayer ? 0.0f : 128.0f;
        g_tttMarks->BlitAlphaRectFx(sx, 0, sx + 128, 128, static_cast<int16_t>(244 + 100 * (i / 3)),
                                    static_cast<int16_t>(74 + 100 * (i % 3)),
                                    20.0f * std::cos(cell.phase), cell.zoom, cell.alpha, false,
                                    false);
    }
}

void PlayerTakesCell(int i) {
    if (!g_playerToMove) {
        return;
    }
    TicTacToeCell& cell = g_ticTacToeCells[i];
    if (cell.owner != kOwnerNone) {
        if (!IsSounding(g_tttTaken)) {
            Play(g_tttTaken, KTicTacToeSound::Taken);
        }
        return;
    }
    // The last mark's sound still plays: the click is ignored.
    if (IsSounding(g_tttClick)) {
        return;
    }
    Play(g_tttClick, KTicTacToeSound::Click);
    cell.owner = kOwnerPlayer;
    cell.growth = 0.04f;
    g_playerToMove = false;
}

void ComputerMove() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    for (const TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.growth != 0) {
            t.computerDelay = 50;
            return;
        }
    }
    if (t.computerDelay > 0) {
        --t.computerDelay;
        return;
    }
    int r = RandomInt() % 9;
    while (g_ticTacToeCells[r].owner != kOwnerNone) {
        r = RandomInt() % 9;
    }
    g_ticTacToeCells[r].owner = kOwnerComputer;
    g_ticTacToeCells[r].growth = 0.04f;
    Play(g_tttClick, KTicTacToeSound::Click);
    g_playerToMove = true;
}

bool HasLine(int16_t owner) {
    for (const auto& line : kLines) {
        if (g_ticTacToeCells[line[0]].owner == owner && g_ticTacToeCells[line[1]].owner == owner &&
            g_ticTacToeCells[line[2]].owner == owner) {
            return true;
        }
    }
    return false;
}

bool IsBoardFull() {
    for (const TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.owner == kOwnerNone) {
            return false;
        }
    }
    Play(g_tttTaken, KTicTacToeSound::Taken);
    return true;
}

bool CheckTicTacToeEnd() {
    if (HasLine(kOwnerPlayer)) {
        Play(g_tttPlayerWins, KTicTacToeSound::PlayerWins);
        SetGrowthOf(kOwnerComputer, -0.02f);
        return true;
    }
    if (HasLine(kOwnerComputer)) {
        Play(g_tttComputerWins, KTicTacToeSound::ComputerWins);
        SetGrowthOf(kOwnerPlayer, -0.01f);
        return true;
    }
    return IsBoardFull();
}

bool StartTicTacToe() {
    g_tttBackground = std::make_unique<KGraphic>();
    g_tttPanel = std::make_unique<KGraphic>();
    g_tttMarks = std::make_unique<KGraphic>();
    g_tttCorner = std::make_unique<KGraphic>();
    g_tttDog = std::make_unique<KGraphic>();
    LoadScenePicture(*g_tttPanel, "data\\gfx\\sliceg\\slicemenu.tga");
    LoadScenePicture(*g_tttBackground, "data\\gfx\\backstars.tga");
    LoadScenePicture(*g_tttMarks, "data\\gfx\\musicgame\\animals.tga");
    LoadScenePicture(*g_tttDog, "data\\gfx\\taquin\\cornerdog.tga");
    LoadScenePicture(*g_tttCorner, "data\\gfx\\taquin\\corner.tga");

    // This scene's music plays whatever the start-up dialog's music choice was.
    g_tttMusic = PlaySceneMusic("data\\audio\\ingame03.ogg", 30);
    g_tttClick = LoadSceneSound("data\\audio\\click1.ogg", 50);
    g_tttTaken = LoadSceneSound("data\\audio\\gagnebloc.ogg", 50);
    g_tttComputerWins = LoadSceneSound("data\\audio\\win.ogg", 50);
    g_tttPlayerWins = LoadSceneSound("data\\audio\\memorygagne.ogg", 50);

    NewTicTacToeGame();
    g_frameRoutine = TicTacToeFrame;
    return true;
}

void TicTacToeFrame() {
    DrawDecor();
    if (IsKeyDown(kKeyEscape)) {
        EndTicTacToe();
        ReturnToMainMenu();
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        NewTicTacToeGame();
        return;
    }
    DrawTicTacToeBoard();
    KTicTacToeTimers& t = g_ticTacToeTimers;
    if (t.endCountdown > 0) {
        RunEndCountdown();
        return;
    }
    if (CheckTicTacToeEnd() && !t.endFlag) {
        t.endFlag = true;
        t.endCountdown = 250;
        return;
    }
    const auto mx = static_cast<int16_t>(GetMouseX());
    const auto my = static_cast<int16_t>(GetMouseY());
    const bool button = IsMouseButtonDown();
    if (!g_playerToMove) {
        ComputerMove();
    }
    for (int i = 0; i < kTicTacToeCells; ++i) {
        if (button && PointerInCell(mx, my, i)) {
            PlayerTakesCell(i);
        }
    }
}

void EndTicTacToe() {
    g_tttBackground.reset();
    g_tttMarks.reset();
    g_tttPanel.reset();
    g_tttComputerWins.reset();
    g_tttPlayerWins.reset();
    g_tttMusic.reset();
    g_tttClick.reset();
    g_tttTaken.reset();
    g_tttCorner.reset();
    g_tttDog.reset();
}
