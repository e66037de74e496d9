#pragma once

void StartMainMenu();
void MainMenuFrame();
void EndMainMenu();
