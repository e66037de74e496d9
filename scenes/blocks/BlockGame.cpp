#include "scenes/blocks/BlockGame.h"

bool StartBlockGame() {
    return false;
}
void BlockGameFrame() {}
void EndBlockGame() {}
