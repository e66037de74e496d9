#pragma once

#include "scenes/shared/SceneAssets.h"

bool StartTaquin();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist TaquinPlaylist();
void TaquinFrame();
void EndTaquin();
