#include "scenes/menu/MainMenu.h"

void StartMainMenu() {

}
void MainMenuFrame() {}
void EndMainMenu() {}
