#pragma once

bool StartBlockGame();
void BlockGameFrame();
void EndBlockGame();
