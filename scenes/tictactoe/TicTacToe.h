#pragma once

#include "scenes/shared/SceneAssets.h"

bool StartTicTacToe();
// The sounds and the music the scene plays, with their volumes.
KScenePlaylist TicTacToePlaylist();
void TicTacToeFrame();
void EndTicTacToe();
