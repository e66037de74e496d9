#include "shell/Application.h"

#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/WindowIcon.h"
#include "resources/ResourcePicture.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "shell/MissingDriverPage.h"
#include "shell/Pointer.h"
#include "shell/Scene.h"
#include "shell/StartupDialog.h"

#include <malloc.h>
#include <memory>

namespace {

// Kept for the whole run. Its destruction at the end of the process gives the desktop its
// display mode back, also on the early exits of the start-up.
std::unique_ptr<KGameWindow> g_gameWindow;

// Returns false when the program must end without playing.
bool StartUp() {
    if (!ShowStartupDialog()) {
        return false;
    }
    g_gameWindow = std::make_unique<KGameWindow>();
    const bool created = g_gameWindow->CreateGameWindow(640, 480, 16, false, "Pikabo");
    const KResourcePicture& icon = GetIconPicture();
    SetGameWindowIcon(icon.width, icon.height, icon.rgba.empty() ? nullptr : icon.rgba.data());
    KGameWindow::SetTextureRectangle(false);
    if (!created) {
        ReportError("CreateGameWindow problem", "Impossible to start game");
        return false;
    }
    KGraphic::SetTextureFiltering(true);
    if (!KGameWindow::IsHardwareAccelerated() && ShowMissingDriverPage()) {
        g_gameWindow.reset();
        return false;
    }
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    HidePointer();
    if (!LoadPointer()) {
        ShowMessageBox(nullptr, "MouseCursor missing");
        return false;
    }
    KGraphic::ResetView();
    StartMainMenu();
    return true;
}

// Every pass runs whole: the quit flag is tested after the flip.
void RunMainLoop() {
    do {
        RunFramePass();
    } while (!KGameWindow::IsQuitRequested());
}

// The menu frees itself before it quits; the taquin and the tic-tac-toe leave their objects
// to the end of the process.
void ShutDown() {
    EndBlockGame();
    EndMemoryGame();
    EndSlideGame();
    EndMusicGame();
    ShowPointer();
    FreePointer();
}

} // namespace

void RunFramePass() {
    // The scene whose start last gave the heap back; the menu's start, before the first pass,
    // counts as a change too.
    static KFrameRoutine trimmedAfter = nullptr;
    if (g_frameRoutine != nullptr) {
        g_frameRoutine();
    }
    if (g_frameRoutine != trimmedAfter) {
        // A scene's loading frees whole files and conversion buffers that the allocator would
        // otherwise keep resident for the rest of the run.
        malloc_trim(0);
        trimmedAfter = g_frameRoutine;
    }
    KGraphic::ResetView();
    DrawPointer();
    KGameWindow::FlipFrame(true);
}

int RunPikabo() {
    if (!StartUp()) {
        return 0;
    }
    RunMainLoop();
    ShutDown();
    return 0;
}
