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
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/MissingDriverPage.h"
#include "shell/Pointer.h"
#include "shell/Scene.h"
#include "shell/StartupDialog.h"

#include <cstdio>
#include <memory>

namespace {

// The one game window, from the start-up to the end of RunPikabo.
std::unique_ptr<KGameWindow> g_gameWindow;

// Every pass runs whole: the quit flag is tested after the flip.
void RunMainLoop() {
    KFrameRoutine lastRun = nullptr;
    do {
        RunSceneFrame(lastRun);
        KGraphic::ResetView();
        DrawPointer();
        KGameWindow::FlipFrame(true);
    } while (!KGameWindow::IsQuitRequested());
}

} // namespace

KStartOutcome OpenGame(bool windowed) {
    g_gameWindow = std::make_unique<KGameWindow>();
    const bool created = g_gameWindow->CreateGameWindow(640, 480, 16, windowed, "Pikabo");
    const KResourcePicture& icon = GetIconPicture();
    SetGameWindowIcon(icon.width, icon.height, icon.rgba.empty() ? nullptr : icon.rgba.data());
    KGameWindow::SetTextureRectangle(false);
    if (!created) {
        ReportError("CreateGameWindow problem", "Impossible to start game");
        return KStartOutcome::kFailed;
    }
    KGraphic::SetTextureFiltering(true);
    if (!KGameWindow::IsHardwareAccelerated() && ShowMissingDriverPage()) {
        g_gameWindow.reset();
        return KStartOutcome::kEnded;
    }
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    HidePointer();
    if (!LoadPointer()) {
        ShowMessageBox(nullptr, "MouseCursor missing");
        return KStartOutcome::kFailed;
    }
    KGraphic::ResetView();
    StartMainMenu();
    return KStartOutcome::kPlaying;
}

// Whichever scene was running is freed here; the others hold nothing. Objects left to the
// end of the process would be destroyed in an order no one chose, after the sound output
// and the window they need.
void CloseGame() {
    EndBlockGame();
    EndMemoryGame();
    EndSlideGame();
    EndMusicGame();
    EndTaquin();
    EndTicTacToe();
    EndMainMenu();
    g_frameRoutine = nullptr;
    ShowPointer();
    FreePointer();
    g_gameWindow.reset();
}

int RunPikabo(const KLaunchOptions& options) {
    if (!HasDesktopDisplay()) {
        std::fputs("Pikabo needs a desktop to show its window, and none was found: neither "
                   "DISPLAY nor WAYLAND_DISPLAY is set.\n",
                   stderr);
        return kExitStartFailure;
    }
    if (!ShowStartupDialog()) {
        return kExitNormal;
    }
    const KStartOutcome outcome = OpenGame(options.windowed);
    if (outcome == KStartOutcome::kPlaying) {
        RunMainLoop();
    }
    CloseGame();
    return outcome == KStartOutcome::kFailed ? kExitStartFailure : kExitNormal;
}
