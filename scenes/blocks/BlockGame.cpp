// The block game scene: an endless conveyor of rocking animal blocks to pair off.
#include "scenes/blocks/BlockGame.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/shared/SceneDrawing.h"
#include "shell/Scene.h"

#include <cmath>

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

constexpr float kFullCircle = 6.28f;
constexpr float kBackgroundStep = 0.25f;
constexpr float kBackgroundPeriod = 512.0f;
constexpr float kSideStep = 0.5f;
// Two piece shapes, one above the other.
constexpr float kSidePeriod = 272.0f;
constexpr int kSidePieceCount = 6;
constexpr int kSidePieceStep = 136;

struct SourceRect {
    float x1, y1, x2, y2;
};
// The two interlocking shapes of the side columns, cut from the shared puzzle picture.
constexpr SourceRect kSideShapeA = {1, 0, 99, 136};
constexpr SourceRect kSideShapeB = {157, 120, 256, 256};

void FreeGamePictures() {
    g_blockPieces.reset();
    g_blockSelection.reset();
    g_blockAnimals.reset();
    g_blockBackground.reset();
}

int16_t Truncate(float value) {
    return static_cast<int16_t>(static_cast<int>(value));
}

void DrawBackground() {
    g_blockBackgroundScroll -= kBackgroundStep;
    if (g_blockBackgroundScroll <= -kBackgroundPeriod) {
        g_blockBackgroundScroll = 0.0f;
    }
    if (g_blockBackground) {
        g_blockBackground->BlitTiled(0, Truncate(g_blockBackgroundScroll), 1024, 1024, 2.0f, 0.0f);
    }
}

bool IsOver(int mx, int my, int bx, int by) {
    return bx <= mx && mx <= bx + kBlockWidth && by <= my && my <= by + kBlockHeight;
}

void DrawBlock(const BlockCell& cell, int16_t bx, int16_t by) {
    if (cell.selected) {
        DrawWholePicture(g_blockSelection, static_cast<int16_t>(bx - 4), by);
    }
    if (cell.alpha <= 0.0f || !g_blockAnimals) {
        return;
    }
    const float sx = static_cast<float>(9 + 84 * (cell.animal % 7));
    const float sy = static_cast<float>(2 + 83 * (cell.animal / 7));
    g_blockAnimals->BlitAlphaRectFx(sx, sy, sx + kBlockWidth, sy + kBlockHeight, bx, by,
                                    BlockDrawAngle(cell), 1.0f, cell.alpha, false, false);
}

// Moves, rocks, clicks and draws every row. A click is the release of the button over a
// live block, wherever the press was.
void RunBlockRows(float speed, int16_t mx, int16_t my, bool down) {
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
            cell.phase += cell.phaseSpeed;
            if (cell.phase > kFullCircle) {
                cell.phase = 0.0f;
            }
            const int16_t bx = static_cast<int16_t>(cell.x);
            const int16_t by = Truncate(row.y);
            if (released && IsOver(mx, my, bx, by) && cell.alpha == 1.0f) {
                ClickBlock(r, k);
            }
            DrawBlock(cell, bx, by);
        }
    }
}

} // namespace

bool StartBlockGame() {
    g_blockBackground = std::make_unique<KGraphic>();
    g_blockAnimals = std::make_unique<KGraphic>();
    g_blockPieces = std::make_unique<KGraphic>();
    LoadScenePicture(*g_blockPieces, "data\\gfx\\musicgame\\puzzles.tga");
    if (!LoadScenePicture(*g_blockBackground, "data\\gfx\\blocgame\\bcks.tga")) {
        FreeGamePictures();
        return false;
    }
    g_blockSelection = std::make_unique<KGraphic>();
    LoadScenePicture(*g_blockSelection, "data\\gfx\\blocgame\\select.tga");
    if (!LoadScenePicture(*g_blockAnimals, "data\\gfx\\blocgame\\animals.tga")) {
        FreeGamePictures();
        return false;
    }

    g_blockClick1 = LoadSceneSound("data\\audio\\click1.ogg", 200, 40);
    g_blockClick2 = LoadSceneSound("data\\audio\\click2.ogg", 200, 40);
    g_blockPairSound = LoadSceneSound("data\\audio\\gagnebloc.ogg", 200, 40);
    StartSceneMusic("data\\audio\\ingame02.ogg", 20);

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
        return;
    }
    // Blends below multiply by the current colour; whatever drew last must not tint us.
    KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
    DrawBackground();
    DrawBlockSideColumns();
    const float speed = AdvanceBlockConveyor();
    const int16_t mx = static_cast<int16_t>(GetMouseX());
    const int16_t my = static_cast<int16_t>(GetMouseY());
    const bool down = IsMouseButtonDown();
    UpdateBlocks();
    RunBlockRows(speed, mx, my, down);
    g_blockButtonWasDown = down;
}

float BlockDrawAngle(const BlockCell& cell) {
    float angle = cell.wobble * std::sin(cell.phase);
    // A matched block jumps a quarter turn and turns back as it fades.
    if (cell.alpha != 1.0f) {
        angle += 100.0f * cell.alpha;
    }
    return angle;
}

void DrawBlockSideColumns() {
    g_blockSideScroll -= kSideStep;
    if (g_blockSideScroll <= -kSidePeriod) {
        g_blockSideScroll = 0.0f;
    }
    if (!g_blockPieces) {
        return;
    }
    for (int i = 0; i < kSidePieceCount; ++i) {
        const SourceRect& shape = (i % 2 == 1) ? kSideShapeA : kSideShapeB;
        const int16_t y = static_cast<int16_t>(Truncate(g_blockSideScroll) + kSidePieceStep * i);
        g_blockPieces->BlitAlpha(shape.x1, shape.y1, shape.x2, shape.y2, -60, y, false, false);
        g_blockPieces->BlitAlpha(shape.x1, shape.y1, shape.x2, shape.y2, 600, y, false, false);
    }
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
