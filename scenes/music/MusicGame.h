#pragma once

void StartMusicGame();
void MusicGameFrame();
void EndMusicGame();
