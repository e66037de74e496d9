#include "platform/ErrorBox.h"

#include "platform/KGameWindow.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace {

KMessageRecorder g_messageRecorder = nullptr;

// The title a box without one shows, as the system's own boxes do.
constexpr const char* kDefaultTitle = "Error";

bool StartGtk() {
    static const bool started = gtk_init_check(nullptr, nullptr) == TRUE;
    return started;
}

// Lets GTK finish hiding a box that was just closed.
void DrainGtkEvents() {
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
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
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    DrainGtkEvents();
    return true;
}

void ShowBox(const char* title, const char* text, void* owner) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    if (g_messageRecorder) {
        g_messageRecorder(title, text);
        return;
    }
    if (ShowGtkBox(title, text)) {
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text,
                             static_cast<SDL_Window*>(owner));
}

} // namespace

void ReportError(const char* title, const char* text) {
    ShowBox(title ? title : kDefaultTitle, text ? text : "", KGameWindow::GetWindowHandle());
}

void ShowMessageBox(const char* title, const char* text) {
    ShowBox(title ? title : kDefaultTitle, text ? text : "", nullptr);
}

void SetMessageRecorder(KMessageRecorder recorder) {
    g_messageRecorder = recorder;
}
