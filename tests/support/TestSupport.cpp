// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/TestSupport.h"

#include "audio/SoundOutput.h"
#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/OpenDocument.h"

#include <GL/gl.h>
#include <SDL.h>
#include <algorithm>

#include <algorithm>
#include <dlfcn.h>
#include <link.h>

namespace {

std::vector<KRecordedMessage> g_recordedMessages;
std::vector<KRecordedDocument> g_recordedDocuments;

void RecordMessage(const char* title, const char* text) {
    g_recordedMessages.push_back({title ? title : "", text ? text : ""});
}

void RecordDocument(const char* path, bool maximized) {
    g_recordedDocuments.push_back({path ? path : "", maximized});
}

} // namespace

// The OpenGL driver is loaded when the context is made and unloaded when the video
// subsystem quits. The allocations it never frees would then show up in leak reports as
// coming from an unknown module, out of reach of the suppressions, so every library
// loaded at that point is kept until the process ends.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                if (void* handle =
                        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
                    dlclose(handle);
                }
            }
            return 0;
        },
        nullptr);
}

void UseTestSoundDeviceWaits() {
    KSoundDevice::SetWaits(kTestSoundOpenWaitMs, kTestSoundCloseWaitMs);
}

void InstallRecorders() {
    g_recordedMessages.clear();
    g_recordedDocuments.clear();
    SetMessageRecorder(RecordMessage);
    SetDocumentRecorder(RecordDocument);
}

std::vector<KRecordedMessage>& RecordedMessages() {
    return g_recordedMessages;
}
std::vector<KRecordedDocument>& RecordedDocuments() {
    return g_recordedDocuments;
}

bool IsNearColour(unsigned a, unsigned b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (d < -3 || d > 3) {
            return false;
        }
    }
    return true;
}

unsigned BlendColour(unsigned top, unsigned bottom, float opacity) {
    unsigned mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float t = static_cast<float>((top >> shift) & 0xff);
        const float b = static_cast<float>((bottom >> shift) & 0xff);
        mixed |= static_cast<unsigned>(t * opacity + b * (1 - opacity) + 0.5f) << shift;
    }
    return mixed;
}

KOffscreenGl::KOffscreenGl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (w == nullptr) {
        return;
    }
    window = w;
    context = SDL_GL_CreateContext(w);
    if (context == nullptr) {
        return;
    }
    SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(context));
    KeepLoadedLibraries();
    // A frame shown in another test's context says nothing of this one.
    KGraphic::ForgetShownFrame();
    glViewport(0, 0, 640, 480);
    KGraphic::SetScreenSize(640, 480, 16);
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
}

KOffscreenGl::~KOffscreenGl() {
    if (context != nullptr) {
        KGraphic::ForgetShownFrame();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<unsigned char> KOffscreenGl::ReadPixels() const {
    // What the frame drew may still be kept back while it matches the last frame shown.
    KGraphic::DrawKeptBack();
    std::vector<unsigned char> bottomUp(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int row = 0; row < 480; ++row) {
        std::copy_n(&bottomUp[(479 - row) * 640 * 4], 640 * 4, &topDown[row * 640 * 4]);
    }
    return topDown;
}

unsigned KOffscreenGl::ReadPixel(int x, int y) const {
    KGraphic::DrawKeptBack();
    unsigned char p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

std::vector<unsigned char> ReadFrameDrawnWith(const KOffscreenGl& gl, bool shortcuts,
                                              const std::function<void()>& draw, float red,
                                              float green, float blue) {
    KGraphic::g_drawShortcuts = shortcuts;
    KGraphic::SetClearColor(red, green, blue, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    draw();
    return gl.ReadPixels();
}
