// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scenes/shared/SceneAssets.h"

bool StartBlockGame();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist BlockGamePlaylist();
void BlockGameFrame();
void EndBlockGame();
