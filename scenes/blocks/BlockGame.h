#pragma once

#include "scenes/shared/SceneAssets.h"

bool StartBlockGame();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist BlockGamePlaylist();
void BlockGameFrame();
void EndBlockGame();
