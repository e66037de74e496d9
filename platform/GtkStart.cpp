// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/GtkStart.h"

#include "BuildInfo.h"

#include <gtk/gtk.h>

bool StartGtk() {
    static const bool started = [] {
        // The dialog and the boxes belong to Pikabo on the desktop: the same class and
        // Wayland app id as the game window, so a dock shows them under one icon.
        g_set_prgname(PIKABO_APP_ID);
        g_set_application_name("Pikabo");
        // Nothing GTK shows here draws with OpenGL, and its probe would load the whole
        // OpenGL driver a second time before the dialog can appear. GTK reads the setting
        // while it starts; the programs Pikabo opens later must not inherit it.
        const bool askedBefore = g_getenv("GDK_GL") != nullptr;
        if (!askedBefore) {
            g_setenv("GDK_GL", "disable", FALSE);
        }
        const bool ready = gtk_init_check(nullptr, nullptr) == TRUE;
        if (!askedBefore) {
            g_unsetenv("GDK_GL");
        }
        // GTK takes the class from the program's name as it starts, with a capital first
        // letter; only a class set afterwards stays as it is.
        gdk_set_program_class(PIKABO_APP_ID);
        return ready;
    }();
    return started;
}
