#include "scenes/music/MusicGame.h"

void StartMusicGame() {

}
void MusicGameFrame() {}
void EndMusicGame() {}
