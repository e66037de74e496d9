// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Application.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/CalmMode.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/SingleInstance.h"
#include "platform/Translation.h"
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
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

// Blocks from a quarter of a megabyte up get pages of their own, given back when freed.
constexpr int kMmapThreshold = 256 * 1024;

// The one game window, from the start-up to the end of RunPikabo.
std::unique_ptr<KGameWindow> g_gameWindow;

// The scene whose start last gave the heap back.
KFrameRoutine g_trimmedAfter = nullptr;

// Every pass runs whole: the quit flag is tested after the flip.
void RunMainLoop() {
    do {
        RunFramePass();
    } while (!KGameWindow::IsQuitRequested());
}

// A thread held in the sound server's closing is not waited for; the ending of the process
// drops the sound all the same. Nothing else is left to do at exit but to write out what
// the streams hold: the lock and every handle go with the process.
[[noreturn]] void EndWithoutWaiting(int status) {
    std::fflush(nullptr);
    _exit(status);
}

} // namespace

KStartOutcome OpenGame(bool windowed) {
    KeepSceneBuffersApart();
    g_gameWindow = std::make_unique<KGameWindow>();
    const bool created = g_gameWindow->CreateGameWindow(640, 480, 16, windowed, "Pikabo");
    const KResourcePicture& icon = GetIconPicture();
    SetGameWindowIcon(icon.width, icon.height, icon.rgba.empty() ? nullptr : icon.rgba.data());
    KGameWindow::SetTextureRectangle(false);
    if (!created) {
        ReportError(Translate("CreateGameWindow problem"), Translate("Impossible to start game"));
        return KStartOutcome::kFailed;
    }
    KGraphic::SetTextureFiltering(true);
    if (!KGameWindow::IsHardwareAccelerated() && ShowMissingDriverPage()) {
        g_gameWindow.reset();
        return KStartOutcome::kEnded;
    }
    // A close on the driver page ends the program there: the menu, its pictures and the sound
    // device would be made only to be put away again.
    if (KGameWindow::IsQuitRequested()) {
        return KStartOutcome::kEnded;
    }
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    HidePointer();
    if (!LoadPointer()) {
        ShowMessageBox(nullptr, Translate("MouseCursor missing"));
        return KStartOutcome::kFailed;
    }
    KGraphic::ResetView();
    StartMainMenu();
    return KStartOutcome::kPlaying;
}

// Whichever scene was running is freed here; the others hold nothing. Objects left to the
// end of the process would be destroyed in an order no one chose, after the sound output
// and the window they need.
bool CloseGame() {
    // A close is the end of this copy: a start right after it starts, whatever this process
    // still does.
    ReleaseOnlyCopy();
    EndBlockGame();
    EndMemoryGame();
    EndSlideGame();
    EndMusicGame();
    EndTaquin();
    EndTicTacToe();
    EndMainMenu();
    g_frameRoutine = nullptr;
    g_trimmedAfter = nullptr;
    ShowPointer();
    FreePointer();
    // Putting a destroyed window's context away would free, under the software renderer's
    // threads, the buffer they may still draw the last frame into: the process ends with it.
    if (KGameWindow::WasDestroyedFromOutside()) {
        CloseSoundOutput();
        return false;
    }
    // The window goes first: closing the sound device waits on the sound server, and the
    // picture must not stand frozen meanwhile.
    g_gameWindow.reset();
    return CloseSoundOutput();
}

void KeepSceneBuffersApart() {
    // Pictures and sounds are loaded into, and converted through, buffers of hundreds of
    // kilobytes that live for one scene. Left to itself the allocator raises its mmap threshold
    // after the first such buffer is freed, and later ones settle in the heap, where what a game
    // leaves behind stays resident (7.6 MB after the six games, against 2.0 MB this way).
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
}

void RunFramePass() {
    RunSceneFrame();
    if (g_frameRoutine != g_trimmedAfter) {
        // A scene's loading frees whole files and conversion buffers that the allocator would
        // otherwise keep resident for the rest of the run. The menu's start, before the first
        // pass, counts as a change too.
        malloc_trim(0);
        g_trimmedAfter = g_frameRoutine;
    }
    KGraphic::ResetView();
    DrawPointer();
    // A frame that would show the picture already on the screen costs no drawing and no swap.
    if (!KGraphic::FinishFrame(KGameWindow::TakeFrameLost())) {
        KGameWindow::KeepShownFrame();
    }
    KGameWindow::FlipFrame(true);
}

int RunPikabo(const KLaunchOptions& options) {
    if (!HasDesktopDisplay()) {
        std::fputs(Translate("Pikabo needs a desktop to show its window, and none was found: "
                             "neither DISPLAY nor WAYLAND_DISPLAY is set.\n"),
                   stderr);
        return kExitStartFailure;
    }
    if (!ClaimOnlyCopy()) {
        return kExitNormal;
    }
    if (!ShowStartupDialog()) {
        return kExitNormal;
    }
    // After the dialog, which has started GTK, so that its setting can be read too.
    g_calmMode = ChooseCalmMode(options.calm);
    const KStartOutcome outcome = OpenGame(options.windowed);
    if (outcome == KStartOutcome::kPlaying) {
        RunMainLoop();
    }
    const bool closed = CloseGame();
    const int status = outcome == KStartOutcome::kFailed ? kExitStartFailure : kExitNormal;
    if (!closed) {
        EndWithoutWaiting(status);
    }
    return status;
}
