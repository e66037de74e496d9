// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MissingDriverPage.h"

#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/OpenDocument.h"
#include "platform/Translation.h"
#include "resources/DialogIntro.h"

#include <chrono>
#include <memory>
#include <thread>

KDriverPageChoice ClassifyDriverPageClick(int16_t x, int16_t y) {
    if (x >= 334 && x <= 459 && y >= 362 && y <= 479) {
        return KDriverPageChoice::Continue;
    }
    if (x >= 504 && x <= 638 && y >= 362 && y <= 479) {
        return KDriverPageChoice::Download;
    }
    return KDriverPageChoice::Continue;
}

std::string GetDriverDownloadAddress(const char* site) {
    if (site == nullptr || site[0] == '\0') {
        return LocalizedDataPath("data\\help\\drivers.html");
    }
    return std::string(site) + "download.php?name=nodriver";
}

namespace {

void DrawPage(KGraphic& page) {
    KGraphic::ResetView();
    page.Blit(0, 0, 640, 480, 0, 0, false, false);
    KGameWindow::FlipFrame(true);
}

// Twice, so that both buffers hold the page.
void ShowPage(KGraphic& page) {
    DrawPage(page);
    DrawPage(page);
}

// Nothing is drawn while waiting unless the window lost the page (uncovered, or a resized
// window whose frame now sits elsewhere); a short sleep per look keeps the wait from burning
// a core.
void WaitForClickOrQuit(KGraphic& page) {
    while (!IsMouseButtonDown()) {
        PumpMessages();
        if (KGameWindow::IsQuitRequested()) {
            return;
        }
        if (KGameWindow::TakeRedrawRequest()) {
            ShowPage(page);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

bool ShowMissingDriverPage() {
    auto page = std::make_unique<KGraphic>();
    // The page's words are drawn in the picture: the player's language has its own.
    page->LoadPicture(LocalizedDataPath("data\\page1.jpg").c_str(), true, false, true);
    ShowPage(*page);
    WaitForClickOrQuit(*page);
    page.reset();
    // The press that leaves the page must not go on to the menu, whose taquin item lies under
    // the continue button.
    IgnorePressUntilReleased();

    auto x = static_cast<int16_t>(GetMouseX());
    auto y = static_cast<int16_t>(GetMouseY());
    if (ClassifyDriverPageClick(x, y) == KDriverPageChoice::Download) {
        OpenDocument(GetDriverDownloadAddress(GetPublisherSite()).c_str(), true);
        return true;
    }
    return false;
}
