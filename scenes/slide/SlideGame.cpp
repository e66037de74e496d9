// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The slide game scene: its objects, its start, the order of a frame and its end. The rules
// are in SlideBoard.cpp, the drawing in SlideDraw.cpp.
#include "scenes/slide/SlideGame.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/Translation.h"
#include "scenes/shared/SceneAssets.h"
#include "scenes/slide/SlideGameState.h"
#include "shell/Scene.h"

std::unique_ptr<KGraphic> g_slideBackground;
std::unique_ptr<KGraphic> g_slidePanel;
std::unique_ptr<KGraphic> g_slideSelector;
std::unique_ptr<KGraphic> g_slidePointerArrow;
std::array<std::unique_ptr<KGraphic>, kSlidePositions> g_slideAnimals;
std::unique_ptr<KAudioTrack> g_slideSound;
std::unique_ptr<KAudioTrack> g_slideWonSound;
std::unique_ptr<KAudioTrack> g_slideBeepSound;

namespace {

// In animal index order: the values of the board's cells.
const char* const kAnimalFiles[kSlidePositions] = {
    "data\\gfx\\sliceg\\abeille.tga", "data\\gfx\\sliceg\\poule.tga",
    "data\\gfx\\sliceg\\oisi.tga",    "data\\gfx\\sliceg\\hippo.tga",
    "data\\gfx\\sliceg\\canard.tga",
};

void ReleaseAnimals() {
    for (auto& animal : g_slideAnimals) {
        animal.reset();
    }
}

// Everything but the music, in the order the end routine frees it.
void ReleaseSceneObjects() {
    g_slideBackground.reset();
    g_slideBeepSound.reset();
    g_slideSound.reset();
    g_slidePanel.reset();
    g_slideSelector.reset();
    g_slideWonSound.reset();
    g_slidePointerArrow.reset();
    ReleaseAnimals();
}

bool LoadAnimals() {
    for (int i = 0; i < kSlidePositions; ++i) {
        if (!LoadScenePicture(g_slideAnimals[i], kAnimalFiles[i])) {
            ReportError(Translate("Missing file"), Translate("Missing animals graphics"));
            ReleaseAnimals();
            return false;
        }
    }
    return true;
}

// The background and the pointer arrow may be missing; the game then runs without them.
bool LoadScenePictures() {
    LoadScenePicture(g_slideBackground, "data\\gfx\\sliceg\\backslice.tga");
    LoadScenePicture(g_slidePointerArrow, "data\\gfx\\musicgame\\musicfleche.tga");
    if (!LoadScenePicture(g_slidePanel, "data\\gfx\\sliceg\\slicemenu.tga")) {
        return false;
    }
    if (!LoadScenePicture(g_slideSelector, "data\\gfx\\sliceg\\arrow.tga")) {
        g_slidePanel.reset();
        return false;
    }
    return true;
}

// F4: a new board at the first level.
void StartOver() {
    KSlideGameState& s = g_slideGame;
    s.boardZoom = 0.5f;
    s.level = 1;
    s.target = 0;
    s.winsAtLevel = 0;
    s.pressedButton = -1;
    SetupSlideBoard(1);
}

} // namespace

KScenePlaylist SlideGamePlaylist() {
    return {{
                {&g_slideSound, "data\\audio\\slide.ogg", 5, 30},
                {&g_slideWonSound, "data\\audio\\bonslide.ogg", 200, 40},
                {&g_slideBeepSound, "data\\audio\\beepslide.ogg", 200, 50},
            },
            {&g_musicTrack, "data\\audio\\ingame01.ogg", 30}};
}

bool StartSlideGame() {
    const KScenePlaylist playlist = SlideGamePlaylist();
    LoadSceneSounds(playlist.sounds);
    // A failed start leaves nothing behind: the menu starts again over it.
    if (!LoadScenePictures()) {
        ReleaseSceneObjects();
        return false;
    }
    StartSceneMusic(playlist.music.relativePath, playlist.music.volume);
    if (!LoadAnimals()) {
        EndSlideGame();
        return false;
    }
    SetupSlideBoard(g_slideGame.level);
    g_frameRoutine = SlideGameFrame;
    return true;
}

void SlideGameFrame() {
    KSlideGameState& s = g_slideGame;
    UpdateSlideBoard(s.pressedButton);
    // Without its panel the game shows nothing and takes no press (it cannot start so).
    s.pressedButton = -1;
    if (g_slidePanel) {
        TurnSlideClocks();
        DrawSlideGame();
        s.pressedButton = FindPressedSlideButton();
        UpdateSlideWin();
    }
    if (IsKeyDown(kKeyEscape)) {
        EndSlideGame();
        s.pressedButton = -1;
        ReturnToMainMenu();
    }
    // Also tested after Escape in the same frame, where it only resets the board data.
    if (IsKeyDown(kKeyF4)) {
        StartOver();
    }
}

void EndSlideGame() {
    g_musicTrack.reset();
    ReleaseSceneObjects();
}
