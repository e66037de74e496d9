#include "scenes/tictactoe/TicTacToe.h"

bool StartTicTacToe() {
    return false;
}
void TicTacToeFrame() {}
void EndTicTacToe() {}
