// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Scene.h"

#include "audio/KAudioTrack.h"
#include "scenes/menu/MainMenu.h"

// Holds the active scene's routine, which RunSceneFrame calls once per frame; while it is null, a
// frame does nothing here.
KFrameRoutine g_frameRoutine = nullptr;
uint8_t g_musicEnabled = 1;
std::unique_ptr<KAudioTrack> g_musicTrack;

void ReturnToMainMenu() {
    StartMainMenu();
}

void RunSceneFrame() {
    if (g_frameRoutine != nullptr) {
        g_frameRoutine();
    }
}
