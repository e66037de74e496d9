// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CalmMode.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtk/gtk.h>

// Decides whether a run stands still: an explicit choice wins, otherwise GNOME's setting is asked
// first and GTK's second, and either one can turn animations off. A source that is missing counts
// as no wish for less motion. The functions only return the answer; nothing here stores it in this
// flag.
bool g_calmMode = false;

namespace {

constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* kAnimationsKey = "enable-animations";

// GSettings aborts the program when asked for a schema or a key it does not know, so both
// are looked up first; a desktop without GNOME's schemas simply has no say.
GSettingsSchema* FindInterfaceSchema(const char* schemaFolder, GSettingsSchemaSource** owned) {
    GSettingsSchemaSource* source = nullptr;
    if (schemaFolder != nullptr) {
        // Only a source made from a folder belongs to the caller, who must unref it; the default
        // source is borrowed, so the owned pointer stays null for it.
        source = g_settings_schema_source_new_from_directory(schemaFolder, nullptr, FALSE, nullptr);
        *owned = source;
    } else {
        source = g_settings_schema_source_get_default();
    }
    if (source == nullptr) {
        return nullptr;
    }
    // TRUE searches parent sources too. A folder's source is made with a null parent, so the
    // system's schemas cannot answer for it.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE);
    if (schema != nullptr && g_settings_schema_has_key(schema, kAnimationsKey) == FALSE) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

bool GtkTurnsAnimationsOff() {
    GtkSettings* settings = gtk_settings_get_default();
    // The settings object is null when there is no default screen, and the property is checked
    // before it is read by name.
    if (settings == nullptr || g_object_class_find_property(G_OBJECT_GET_CLASS(settings),
                                                            "gtk-enable-animations") == nullptr) {
        return false;
    }
    gboolean enabled = TRUE;
    g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
    return enabled == FALSE;
}

} // namespace

// The schema, the settings and a key file backend are each released here, and the folder's source
// last, even when it held no usable schema.
bool GnomeTurnsAnimationsOff(const char* schemaFolder, const char* keyFile) {
    GSettingsSchemaSource* ownedSource = nullptr;
    GSettingsSchema* schema = FindInterfaceSchema(schemaFolder, &ownedSource);
    bool off = false;
    if (schema != nullptr) {
        // A null backend makes GSettings use its usual store.
        GSettingsBackend* backend =
            keyFile != nullptr ? g_keyfile_settings_backend_new(keyFile, "/", nullptr) : nullptr;
        GSettings* settings = g_settings_new_full(schema, backend, nullptr);
        off = g_settings_get_boolean(settings, kAnimationsKey) == FALSE;
        g_object_unref(settings);
        if (backend != nullptr) {
            g_object_unref(backend);
        }
        g_settings_schema_unref(schema);
    }
    if (ownedSource != nullptr) {
        g_settings_schema_source_unref(ownedSource);
    }
    return off;
}

bool DesktopAsksForLessMotion() {
    // GTK is not asked when GNOME's answer is already yes.
    return GnomeTurnsAnimationsOff(nullptr, nullptr) || GtkTurnsAnimationsOff();
}

bool ChooseCalmMode(KCalmChoice choice) {
    switch (choice) {
    case KCalmChoice::kCalm:
        return true;
    case KCalmChoice::kNotCalm:
        return false;
    case KCalmChoice::kFollowDesktop:
        // Only this choice reaches the desktop query; the other two return without touching
        // GSettings or GTK.
        break;
    }
    return DesktopAsksForLessMotion();
}
