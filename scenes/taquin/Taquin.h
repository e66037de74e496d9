#pragma once

bool StartTaquin();
void TaquinFrame();
void EndTaquin();
