#include "scenes/taquin/Taquin.h"

bool StartTaquin() {
    return false;
}
void TaquinFrame() {}
void EndTaquin() {}
