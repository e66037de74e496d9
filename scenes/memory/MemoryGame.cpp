#include "scenes/memory/MemoryGame.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/shared/PuzzlePieces.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/shared/SceneDrawing.h"
#include "scenes/shared/SceneSound.h"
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

namespace {

constexpr float kFadeStep = 0.02f;
constexpr float kWinStep = 0.005f;

void FreePictures() {
    g_memoryLogo.reset();
    g_memoryFaces.reset();
    g_memoryBackground.reset();
    g_memoryPieces.reset();
    g_memoryMark.reset();
}

void LoadSounds() {
    g_memoryClick1 = LoadSceneSound("data\\audio\\click1.ogg", 200, 40);
    g_memoryClick2 = LoadSceneSound("data\\audio\\click2.ogg", 200, 40);
    g_memoryBon = LoadSceneSound("data\\audio\\bon.ogg", 200, 40);
    g_memoryBonSlide = LoadSceneSound("data\\audio\\bonslide.ogg", 200, 40);
}

void UpdateScene() {
    KMemoryTimers& t = g_memoryTimers;
    switch (g_memoryState) {
    case kMemoryPlaying:
        CheckRevealedPair();
        break;
    case kMemoryPairFound:
        if (++t.pauseCounter >= kMemoryPauseFrames) {
            t.pauseCounter = 0;
            g_memoryState = kMemoryPlaying;
        }
        break;
    case kMemoryWon:
        if (t.winTime == 0.0f) {
            PlaySceneSound(g_memoryBon);
        }
        t.winTime += kWinStep;
        if (t.winTime >= 1.0f) {
            t.winTime = 0.0f;
            DealMemoryCards();
            g_memoryState = kMemoryPlaying;
        }
        break;
    default:
        break;
    }
}

void DrawBackground() {
    DrawTurningBackground(g_memoryBackground, g_memoryTimers.backgroundAngle);
}

// The mark turns once, grows to five times its size and fades out.
void DrawWinAnimation() {
    const float t = g_memoryTimers.winTime;
    if (t <= 0.0f || !g_memoryMark) {
        return;
    }
    g_memoryMark->BlitAlphaRectFx(0, 0, g_memoryMark->GetWidth(), g_memoryMark->GetHeight(), 200,
                                  200, 360.0f * t, 5.0f * t, 1.0f - t, false, false);
}

void DrawPiece(int position) {
    const KPuzzlePieceShape& s = g_puzzlePieceShapes[g_memoryBoardShapes[position]];
    const KMemoryPlace& place = g_memoryBoard[position];
    g_memoryPieces->BlitAlpha(s.x1, s.y1, s.x2, s.y2, place.pieceX, place.pieceY, false, false);
}

// A matched card's piece fades with it, uncovering the background.
void DrawPieces() {
    for (int p = 0; p < kMemoryCardCount; ++p) {
        MemoryCard& card = g_memoryCards[p];
        if (card.state != kCardMatched) {
            DrawPiece(p);
            continue;
        }
        card.alpha -= kFadeStep;
        if (card.alpha > 0.0f) {
            KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, card.alpha);
            DrawPiece(p);
            KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
}

void DrawLogo() {
    DrawWholePicture(g_memoryLogo, 438, 0);
}

} // namespace

bool StartMemoryGame() {
    g_memoryBackground = std::make_unique<KGraphic>();
    g_memoryPieces = std::make_unique<KGraphic>();
    g_memoryFaces = std::make_unique<KGraphic>();
    g_memoryLogo = std::make_unique<KGraphic>();
    LoadScenePicture(*g_memoryFaces, "data\\gfx\\memory\\cartes.tga");
    LoadScenePicture(*g_memoryLogo, "data\\gfx\\memory\\logo.tga");
    // Without its background or its pieces there is no board to show; nothing is kept.
    if (!LoadScenePicture(*g_memoryBackground, "data\\gfx\\memory\\back.tga") ||
        !LoadScenePicture(*g_memoryPieces, "data\\gfx\\musicgame\\puzzles.tga")) {
        FreePictures();
        return false;
    }
    g_memoryMark = std::make_unique<KGraphic>();
    LoadScenePicture(*g_memoryMark, "data\\gfx\\mistery.tga");
    LoadSounds();
    StartSceneMusic("data\\audio\\ingame03.ogg", 30);
    // The press that started the game is still held: it must not turn a card as well.
    g_memoryTimers.clickLatch = IsMouseButtonDown();
    DealMemoryCards();
    g_frameRoutine = MemoryGameFrame;
    return true;
}

void MemoryGameFrame() {
    KMemoryTimers& t = g_memoryTimers;
    t.backgroundAngle += 0.12f;
    if (t.backgroundAngle >= 360.0f) {
        t.backgroundAngle = 0.0f;
    }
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
        DrawBackground();
        DrawWinAnimation();
        DrawPieces();
        DrawLogo();
        DrawMemoryMarksAtRest();
        return;
    }
    UpdateScene();
    DrawBackground();
    DrawWinAnimation();
    DrawPieces();
    DrawLogo();
    DrawMemoryCards();
}

void EndMemoryGame() {
    g_musicTrack.reset();
    FreePictures();
    g_memoryClick1.reset();
    g_memoryClick2.reset();
    g_memoryBon.reset();
    g_memoryBonSlide.reset();
}
