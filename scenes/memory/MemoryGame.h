// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scenes/shared/SceneAssets.h"

// Sixteen face-down cards laid out as a 4 by 4 jigsaw; Escape returns to the menu, F4 deals
// again.
bool StartMemoryGame();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist MemoryGamePlaylist();
void MemoryGameFrame();
void EndMemoryGame();
