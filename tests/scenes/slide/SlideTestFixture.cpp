#include "tests/scenes/slide/SlideTestFixture.h"

uint32_t g_testTicks = 0;
uint32_t TestTicks() {
    return g_testTicks;
}
void OtherScene() {}
