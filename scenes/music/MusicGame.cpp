// The music game scene: its objects, its start and end, and the frame that draws the farm.
#include "scenes/music/MusicGame.h"

#include "platform/Input.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/shared/SceneDrawing.h"
#include "shell/Scene.h"

#include <cmath>

std::unique_ptr<KAudioTrack> g_musicClickTrack;
std::unique_ptr<KAudioTrack> g_musicWrongTrack;
std::unique_ptr<KAudioTrack> g_musicRightTrack;

std::unique_ptr<KGraphic> g_musicBackground;
std::unique_ptr<KGraphic> g_musicAnimalsPicture;
std::unique_ptr<KGraphic> g_musicPieces;
std::unique_ptr<KGraphic> g_musicArrow;
std::unique_ptr<KGraphic> g_musicLogo;
std::unique_ptr<KGraphic> g_musicCard;

namespace {

constexpr int kAnimalY = 155;
constexpr int kAnimalStep = 126;
constexpr float kRockingDegrees = 16.0f;

void DrawBackground() {
    g_musicScene.backgroundAngle += 0.1f;
    DrawTurningBackground(g_musicBackground, g_musicScene.backgroundAngle);
}

// At rest the animals rock gently; during the spins of a stage's end they turn together, or
// in alternating directions after a wrong answer.
void DrawAnimals() {
    float sign = 1.0f;
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        MusicAnimal& animal = g_musicAnimals[i];
        float angle = 0;
        float alpha = 1.0f;
        if (g_musicScene.spinAngle == 0) {
            animal.phase += 0.04f;
            if (animal.phase >= 6.28f) {
                animal.phase = 0;
            }
            angle = kRockingDegrees * std::sin(animal.phase);
        } else {
            if (g_musicState == kMusicWrongAnswer) {
                sign = -sign;
            }
            angle = sign * g_musicScene.spinAngle;
            alpha = g_musicScene.fade;
        }
        if (g_musicAnimalsPicture) {
            float left = 128.0f * animal.cell;
            g_musicAnimalsPicture->BlitAlphaRectFx(left, 0, left + 128, 128,
                                                   static_cast<int16_t>(kAnimalStep * i), kAnimalY,
                                                   angle, animal.zoom, alpha, false, false);
        }
    }
}

void ClearSpinAndFade() {
    g_musicScene.spinAngle = 0;
    g_musicScene.spinSpeed = 0;
    g_musicScene.fade = 1.0f;
}

} // namespace

void StartMusicGame() {
    g_musicBackground = MakeScenePicture("data\\gfx\\musicgame\\bkzik.tga");
    g_musicAnimalsPicture = MakeScenePicture("data\\gfx\\musicgame\\animals.tga");
    g_musicPieces = MakeScenePicture("data\\gfx\\musicgame\\puzzles.tga");
    g_musicArrow = MakeScenePicture("data\\gfx\\musicgame\\musicfleche.tga");
    g_musicLogo = MakeScenePicture("data\\gfx\\musicgame\\musiclogo.tga");
    g_musicCard = MakeScenePicture("data\\gfx\\mistery.tga");
    for (MusicAnimal& animal : g_musicAnimals) {
        animal.track = LoadSceneSound(animal.sound, 200, 70);
    }
    g_musicClickTrack = LoadSceneSound("data\\audio\\click1.ogg", 200, 100);
    g_musicWrongTrack = LoadSceneSound("data\\audio\\mauvais.ogg", 200, 70);
    g_musicRightTrack = LoadSceneSound("data\\audio\\bon.ogg", 200, 70);
    ResetMusicGame();
    g_musicState = kMusicNewGame;
    StartSceneMusic("data\\audio\\ingame01.ogg", 30);
    g_frameRoutine = MusicGameFrame;
}

void MusicGameFrame() {
    if (IsKeyDown(kKeyEscape)) {
        ClearSpinAndFade();
        g_musicSlide = 0;
        g_musicScene.slideSpeed = 0;
        EndMusicGame();
        ReturnToMainMenu();
        return;
    }
    if (IsKeyDown(kKeyF4)) {
        ClearSpinAndFade();
        ResetMusicGame();
        return;
    }
    KGraphic::ResetView();
    DrawBackground();
    DrawWholePicture(g_musicLogo, 0, 0);
    DrawNoteStrip(g_musicSlide);
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        UpdateAnimalPulse(i);
    }
    DrawAnimals();
    DrawWholePicture(g_musicArrow, 265, 270);
    RunMusicStateStep();
}

void EndMusicGame() {
    g_musicTrack.reset();
    g_musicPieces.reset();
    g_musicClickTrack.reset();
    g_musicRightTrack.reset();
    g_musicWrongTrack.reset();
    g_musicBackground.reset();
    g_musicAnimalsPicture.reset();
    g_musicArrow.reset();
    g_musicLogo.reset();
    g_musicCard.reset();
    for (MusicAnimal& animal : g_musicAnimals) {
        animal.track.reset();
    }
}
