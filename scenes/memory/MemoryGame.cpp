#include "scenes/memory/MemoryGame.h"

bool StartMemoryGame() {
    return false;
}
void MemoryGameFrame() {}
void EndMemoryGame() {}
