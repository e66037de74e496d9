// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scene the program starts in and every game returns to.
void StartMainMenu();
// Creates and loads the menu's pictures and installs MainMenuFrame.
void LoadMainMenuPictures();
void MainMenuFrame();
void EndMainMenu();
