#include "scenes/slide/SlideGame.h"

bool StartSlideGame() {
    return false;
}
void SlideGameFrame() {}
void EndSlideGame() {}
