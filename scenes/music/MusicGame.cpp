// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The music game scene: its objects, its start, the order of a frame and its end. The rules
// are in MusicGameRules.cpp, the drawing in MusicDraw.cpp.
#include "scenes/music/MusicGame.h"

#include "platform/Input.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/shared/SceneAssets.h"
#include "shell/Scene.h"

#include <vector>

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

void ClearSpinAndFade() {
    g_musicScene.spinAngle = 0;
    g_musicScene.spinSpeed = 0;
    g_musicScene.fade = 1.0f;
}

} // namespace

KScenePlaylist MusicGamePlaylist() {
    KScenePlaylist playlist{{}, {&g_musicTrack, "data\\audio\\ingame01.ogg", 30}};
    for (MusicAnimal& animal : g_musicAnimals) {
        playlist.sounds.push_back({&animal.track, animal.sound, 200, 70});
    }
    playlist.sounds.push_back({&g_musicClickTrack, "data\\audio\\click1.ogg", 200, 100});
    playlist.sounds.push_back({&g_musicWrongTrack, "data\\audio\\mauvais.ogg", 200, 70});
    playlist.sounds.push_back({&g_musicRightTrack, "data\\audio\\bon.ogg", 200, 70});
    return playlist;
}

void StartMusicGame() {
    LoadScenePicture(g_musicBackground, "data\\gfx\\musicgame\\bkzik.tga");
    LoadScenePicture(g_musicAnimalsPicture, "data\\gfx\\musicgame\\animals.tga");
    LoadScenePicture(g_musicPieces, "data\\gfx\\musicgame\\puzzles.tga");
    LoadScenePicture(g_musicArrow, "data\\gfx\\musicgame\\musicfleche.tga");
    LoadScenePicture(g_musicLogo, "data\\gfx\\musicgame\\musiclogo.tga");
    LoadScenePicture(g_musicCard, "data\\gfx\\mistery.tga");
    const KScenePlaylist playlist = MusicGamePlaylist();
    LoadSceneSounds(playlist.sounds);
    ResetMusicGame();
    g_musicState = kMusicNewGame;
    StartSceneMusic(playlist.music.relativePath, playlist.music.volume);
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
        // Nothing moves on this frame, but the new game is shown: the main loop draws the
        // pointer over whatever the frame holds, and an undrawn one would keep the old picture
        // and pointer trails while F4 is held.
        KGraphic::ResetView();
        DrawMusicGame();
        return;
    }
    KGraphic::ResetView();
    AdvanceMusicAnimation();
    DrawMusicGame();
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
