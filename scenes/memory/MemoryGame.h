#pragma once

bool StartMemoryGame();
void MemoryGameFrame();
void EndMemoryGame();
