#pragma once

bool StartTicTacToe();
void TicTacToeFrame();
void EndTicTacToe();
