// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scenes/shared/SceneAssets.h"

// The scene the program starts in and every game returns to.
void StartMainMenu();
// The menu plays its music only.
KScenePlaylist MainMenuPlaylist();
// Creates and loads the menu's pictures and installs MainMenuFrame.
void LoadMainMenuPictures();
void MainMenuFrame();
void EndMainMenu();
