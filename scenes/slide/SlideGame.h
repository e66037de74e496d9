#pragma once

bool StartSlideGame();
void SlideGameFrame();
void EndSlideGame();
