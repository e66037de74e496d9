// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorBox.h"

#include "platform/GtkStart.h"
#include "platform/KGameWindow.h"
#include "platform/Translation.h"
#include "platform/WindowState.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace {

KMessageRecorder g_messageRecorder = nullptr;

// The title a box without one shows, as the system's own boxes do.
constexpr const char* kDefaultTitle = TranslatableText("Error");

// Lets GTK finish hiding a box that was just closed.
void DrainGtkEvents() {
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

gboolean FocusWhenMapped(GtkWidget* box, GdkEvent*, gpointer) {
    gdk_window_focus(gtk_widget_get_window(box), GDK_CURRENT_TIME);
    return FALSE;
}

bool ShowGtkBox(const char* title, const char* text) {
    if (!StartGtk()) {
        return false;
    }
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), title);
    // The game covers the whole screen; the box must come above it.
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    // Focused once it is on the screen: a window manager would do it, but there may be none.
    g_signal_connect(box, "map-event", G_CALLBACK(FocusWhenMapped), nullptr);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    DrainGtkEvents();
    return true;
}

// The game window lost the focus to the box (a full-screen one may even have been
// minimized); it takes it back as soon as the box is closed, as an owner window does.
void GiveFocusBack() {
    SDL_Window* window = g_windowState.window;
    if (window == nullptr || g_windowState.windowGone) {
        return;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void ShowBox(const char* title, const char* text, void* owner) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    if (g_messageRecorder) {
        g_messageRecorder(title, text);
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    // SDL's own box only where its video has reached a display. Without one it would show
    // nothing either, only fork children to look for a display (and for a box program), and a
    // child forked beside GLib's threads can wait for ever on a lock one of them held, the
    // program waiting for the child: the line on standard error is all there is then.
    if (!ShowGtkBox(title, text) && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text,
                                 static_cast<SDL_Window*>(owner));
    }
    GiveFocusBack();
}

} // namespace

void ReportError(const char* title, const char* text) {
    ShowBox(title ? title : Translate(kDefaultTitle), text ? text : "",
            KGameWindow::GetWindowHandle());
}

void ShowMessageBox(const char* title, const char* text) {
    ShowBox(title ? title : Translate(kDefaultTitle), text ? text : "", nullptr);
}

void SetMessageRecorder(KMessageRecorder recorder) {
    g_messageRecorder = recorder;
}
