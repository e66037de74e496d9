// The music game scene: its objects, its start and end, and the frame that draws the farm.
#include "scenes/music/MusicGame.h"

#include "platform/Input.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/shared/SceneAssets.h"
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

std::unique_ptr<KAudioTrack> LoadMusicSound(const char* relativePath, int32_t volume) {
    auto track = LoadSceneSound(relativePath, 200);
    track->SetVolume(volume);
    return track;
}

void DrawWhole(const std::unique_ptr<KGraphic>& picture, int16_t x, int16_t y) {
    if (picture) {
        picture->BlitAlpha(0, 0, picture->GetWidth(), picture->GetHeight(), x, y, false, false);
    }
}

void DrawBackground() {
    g_musicScene.backgroundAngle += 0.1f;
    if (g_musicBackground) {
        g_musicBackground->BlitTiled(-256, -256, 1024, 1024, 2.0f, g_musicScene.backgroundAngle);
    }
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
        animal.track = LoadMusicSound(animal.sound, 70);
    }
    g_musicClickTrack = LoadMusicSound("data\\audio\\click1.ogg", 100);
    g_musicWrongTrack = LoadMusicSound("data\\audio\\mauvais.ogg", 70);
    g_musicRightTrack = LoadMusicSound("data\\audio\\bon.ogg", 70);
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
    DrawWhole(g_musicLogo, 0, 0);
    DrawNoteStrip(g_musicSlide);
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        UpdateAnimalPulse(i);
    }
    DrawAnimals();
    DrawWhole(g_musicArrow, 265, 270);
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
