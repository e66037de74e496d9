#pragma once

#include "scenes/shared/SceneAssets.h"

void StartMusicGame();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist MusicGamePlaylist();
void MusicGameFrame();
void EndMusicGame();
