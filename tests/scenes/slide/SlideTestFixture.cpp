#include "tests/scenes/slide/SlideTestFixture.h"

void OtherScene() {}
