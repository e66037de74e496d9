// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Template dialogs on GTK3. The window is a plain toplevel run in a loop of its own, so
// that nothing but EndDialog ends it: GTK's dialog class would close on Escape.
#include "platform/DialogBox.h"

#include "platform/GtkStart.h"
#include "platform/Translation.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace {

// The command a dialog receives when Escape is pressed.
constexpr int16_t kCancelCommand = 2;
// A classic caption bar; the window manager draws its own, so there is nothing to ask.
constexpr int kCaptionHeight = 19;

// Ties a template entry to the widget made for it. The entry is pointed to, not copied, so the
// template's control table must outlive the dialog.
struct KControlWidget {
    const KDialogControl* control;
    GtkWidget* widget;
};

} // namespace

// The state of one running dialog. It lives on the stack of DialogBoxFromTemplate, so a pointer to
// it is valid only until that call returns.
struct KDialogWindow {
    const KDialogTemplate* dialogTemplate = nullptr;
    KDialogProc proc = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    KDialogBaseUnits base{6, 13};
    // One entry for each control, in template order, so an index here is also an index into the
    // template's table.
    std::vector<KControlWidget> controls;
    std::vector<GtkWidget*> tabStops;
    // Set by EndDialog; the dialog's loop runs until it is true, and no command is delivered after
    // that.
    bool ended = false;
    int result = 0;
};

namespace {

const char* FontFamily(const char* templateFont) {
    // The template names a bitmap font that Linux desktops do not carry; the toolkit's
    // sans-serif stands in for it.
    return (templateFont == nullptr || std::string(templateFont) == "MS Sans Serif") ? "Sans"
                                                                                     : templateFont;
}

// The rule matches every widget on the screen's style, not just this dialog's, so the caller keeps
// the returned provider and removes it when the dialog is over.
GtkCssProvider* InstallDialogFont(const KDialogTemplate& t) {
    GtkCssProvider* css = gtk_css_provider_new();
    std::string rule = std::string("* { font-family: \"") + FontFamily(t.fontName) +
                       "\"; font-size: " + std::to_string(t.fontPoints) + "pt; }";
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return css;
}

// Base units the way the dialog manager measures them: the average width of the letters
// and the height of the font.
KDialogBaseUnits MeasureBaseUnits(GtkWidget* widget) {
    PangoLayout* layout = gtk_widget_create_pango_layout(
        widget, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    if (width <= 0 || height <= 0) {
        return {6, 13};
    }
    // There are 52 letters, so width / 26 is twice the average width, and adding 1 before halving
    // rounds to the nearest pixel. A width of 312 gives 12 and then 6; 338 gives 13 and then 7.
    return {(width / 26 + 1) / 2, height};
}

// Buttons and keys both reach the dialog procedure through here. Events still handled after
// EndDialog, such as those drained while the window is destroyed, are dropped.
void SendCommand(KDialogWindow* d, int16_t id) {
    if (!d->ended) {
        d->proc(d, KDialogEvent::Command, id);
    }
}

// The data points at an element of the commands vector filled by AddControls, which must neither
// move nor die while the widget exists.
void OnClicked(GtkWidget*, gpointer data) {
    auto* cw = static_cast<std::pair<KDialogWindow*, int16_t>*>(data);
    SendCommand(cw->first, cw->second);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    // TRUE stops GTK's default handling of the close request, which would destroy the window while
    // the loop still uses it.
    return TRUE;
}

int16_t DefaultButtonId(const KDialogWindow* d) {
    for (const KControlWidget& c : d->controls) {
        if (c.control->kind == KControlKind::DefaultPushButton) {
            return c.control->id;
        }
    }
    return -1;
}

// With no focused widget nothing matches and the answer is false.
bool IsPushButton(const KDialogWindow* d, GtkWidget* w) {
    for (const KControlWidget& c : d->controls) {
        if (c.widget == w) {
            return c.control->kind == KControlKind::PushButton ||
                   c.control->kind == KControlKind::DefaultPushButton;
        }
    }
    return false;
}

void MoveTabFocus(KDialogWindow* d, bool forward) {
    if (d->tabStops.empty()) {
        return;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(d->window));
    size_t n = d->tabStops.size();
    // This start value holds when the focus is on none of the tab stops: forward goes to the
    // first, backward to the last.
    size_t next = forward ? 0 : n - 1;
    for (size_t i = 0; i < n; ++i) {
        if (d->tabStops[i] == focus) {
            // Adding n before subtracting keeps the unsigned index from going below zero. With
            // three stops, forward from 2 gives 3 % 3 = 0, and backward from 0 gives 2 % 3 = 2.
            next = forward ? (i + 1) % n : (i + n - 1) % n;
        }
    }
    gtk_widget_grab_focus(d->tabStops[next]);
}

// Keyboard handling of a dialog: Tab follows the template's order, Return presses the
// default button unless a push button has the focus, Escape sends the cancel command.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* d = static_cast<KDialogWindow*>(data);
    switch (event->keyval) {
    case GDK_KEY_Tab:
        MoveTabFocus(d, (event->state & GDK_SHIFT_MASK) == 0);
        return TRUE;
    // Shift+Tab commonly arrives as this key of its own, so the direction needs no look at the
    // modifier.
    case GDK_KEY_ISO_Left_Tab:
        MoveTabFocus(d, false);
        return TRUE;
    case GDK_KEY_Escape:
        SendCommand(d, kCancelCommand);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        if (IsPushButton(d, gtk_window_get_focus(GTK_WINDOW(d->window)))) {
            // FALSE lets GTK hand the key to the focused button, whose click then arrives through
            // OnClicked. Sending a command here as well would deliver two.
            return FALSE;
        }
        SendCommand(d, DefaultButtonId(d));
        return TRUE;
    default:
        return FALSE;
    }
}

// Draws the button Return presses with the toolkit's default-button look.
void ShowDefaultButton(KDialogWindow* d) {
    const int16_t id = DefaultButtonId(d);
    for (const KControlWidget& c : d->controls) {
        if (c.control->id == id) {
            // GTK accepts a widget as the default only once it is allowed to be one, so this comes
            // before the grab.
            gtk_widget_set_can_default(c.widget, TRUE);
            gtk_widget_grab_default(c.widget);
            return;
        }
    }
}

GtkWidget* MakePicture(const KDialogPicture& picture) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
    if (picture.rgba != nullptr && picture.width > 0 && picture.height > 0) {
        // The pixbuf uses the caller's bytes in place and has no function to free them, so they
        // must stay valid until the dialog is gone. Rows are packed at 4 bytes a pixel.
        GdkPixbuf* pixbuf =
            gdk_pixbuf_new_from_data(picture.rgba, GDK_COLORSPACE_RGB, TRUE, 8, picture.width,
                                     picture.height, picture.width * 4, nullptr, nullptr);
        gtk_container_add(GTK_CONTAINER(frame), gtk_image_new_from_pixbuf(pixbuf));
        // The image widget holds its own reference, so this one can go.
        g_object_unref(pixbuf);
    }
    return frame;
}

GtkWidget* MakeControl(const KDialogControl& c, const KDialogTemplate& t) {
    switch (c.kind) {
    case KControlKind::Picture:
        return MakePicture(t.picture);
    case KControlKind::Text: {
        GtkWidget* label = gtk_label_new(Translate(c.text));
        // GTK centres a label's text by default; zero in both directions puts it at the top left
        // of its place.
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
        return label;
    }
    case KControlKind::AutoCheckBox:
        return gtk_check_button_new_with_label(Translate(c.text));
    case KControlKind::PushButton:
    case KControlKind::DefaultPushButton:
        return gtk_button_new_with_label(Translate(c.text));
    }
    return nullptr;
}

// The wait task runs from an idle callback after the first drawing, so the picture is on
// the screen before the task holds up the loop.
struct KWaitTask {
    KDialogWaitTask task = nullptr;
    // The id of the queued idle callback, or 0 when none is queued.
    guint source = 0;
    bool ran = false;
};

gboolean RunWaitTask(gpointer data) {
    auto* wait = static_cast<KWaitTask*>(data);
    // The source ends with this call, so its id is forgotten first; otherwise the dialog's
    // clean-up would try to remove a source that no longer exists.
    wait->source = 0;
    wait->ran = true;
    wait->task();
    return G_SOURCE_REMOVE;
}

gboolean OnDrawn(GtkWidget*, cairo_t*, gpointer data) {
    auto* wait = static_cast<KWaitTask*>(data);
    // The window can be drawn many times. The pending id stops a second queueing before the task
    // has run, and the ran flag stops it afterwards.
    if (wait->task != nullptr && !wait->ran && wait->source == 0) {
        wait->source = g_idle_add(RunWaitTask, wait);
    }
    return FALSE;
}

void AddControls(KDialogWindow* d, std::vector<std::pair<KDialogWindow*, int16_t>>& commands) {
    const KDialogTemplate& t = *d->dialogTemplate;
    // Each signal below keeps a pointer to an element, so the vector must never reallocate. A
    // control adds at most one element, which makes controlCount enough.
    commands.reserve(t.controlCount);
    for (int i = 0; i < t.controlCount; ++i) {
        const KDialogControl& c = t.controls[i];
        GtkWidget* w = MakeControl(c, t);
        // The edges are converted, not the size, so controls that touch in dialog units also touch
        // in pixels. With base x 6, x 7 and width 49 give 42 / 4 = 10 and 336 / 4 = 84, a width of
        // 74, where the width alone would give 73.
        KDialogRect r = DialogUnitsToPixels({c.x, c.y, c.x + c.width, c.y + c.height}, d->base);
        // A picture gets no size request and so keeps its natural size.
        if (c.kind != KControlKind::Picture) {
            gtk_widget_set_size_request(w, r.right - r.left, r.bottom - r.top);
        }
        gtk_fixed_put(GTK_FIXED(d->fixed), w, r.left, r.top);
        d->controls.push_back({&c, w});
        if (c.tabStop) {
            d->tabStops.push_back(w);
        }
        if (c.kind == KControlKind::AutoCheckBox || c.kind == KControlKind::PushButton ||
            c.kind == KControlKind::DefaultPushButton) {
            commands.emplace_back(d, c.id);
            g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), &commands.back());
        }
    }
}

} // namespace

KDialogRect DialogUnitsToPixels(const KDialogRect& u, KDialogBaseUnits base) {
    // With base units 6 and 13, a point at 100, 50 becomes 600 / 4 = 150 and 650 / 8 = 81.
    return {u.left * base.x / 4, u.top * base.y / 8, u.right * base.x / 4, u.bottom * base.y / 8};
}

int DialogBoxFromTemplate(const KDialogTemplate& dialogTemplate, KDialogProc proc,
                          KDialogWaitTask whileWaiting) {
    if (!StartGtk()) {
        return -1;
    }
    // The font must be in place before the base units are measured, since every position and size
    // below is computed from them.
    GtkCssProvider* css = InstallDialogFont(dialogTemplate);
    KDialogWindow d;
    d.dialogTemplate = &dialogTemplate;
    d.proc = proc;
    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(d.window), Translate(dialogTemplate.title));
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    gtk_window_set_deletable(GTK_WINDOW(d.window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(d.window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_modal(GTK_WINDOW(d.window), TRUE);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(OnKeyPress), &d);
    d.fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(d.window), d.fixed);
    d.base = MeasureBaseUnits(d.window);

    // Declared in this function so that it outlives the widgets, whose click handlers point into
    // it.
    std::vector<std::pair<KDialogWindow*, int16_t>> commands;
    AddControls(&d, commands);
    KDialogRect nominal =
        DialogUnitsToPixels({0, 0, dialogTemplate.width, dialogTemplate.height}, d.base);
    gtk_widget_set_size_request(d.fixed, nominal.right, nominal.bottom);

    // The procedure gets Init when all controls exist but nothing is shown, so it can move or
    // resize the dialog unseen. If it calls EndDialog here, the window never appears and the wait
    // task never runs.
    proc(&d, KDialogEvent::Init, -1);
    KWaitTask wait;
    wait.task = whileWaiting;
    // Connected to run after the window's own drawing, so the contents are painted before the task
    // is queued.
    g_signal_connect_after(d.window, "draw", G_CALLBACK(OnDrawn), &wait);
    if (!d.ended) {
        gtk_widget_show_all(d.window);
        ShowDefaultButton(&d);
        if (!d.tabStops.empty()) {
            gtk_widget_grab_focus(d.tabStops.front());
        }
        while (!d.ended) {
            // Blocks until there is an event and handles it; the ended flag is looked at between
            // iterations.
            gtk_main_iteration();
        }
    }
    // A task still queued when the dialog ends must not run later: its data is a local variable of
    // this function.
    if (wait.source != 0) {
        g_source_remove(wait.source);
        wait.source = 0;
    }
    gtk_widget_destroy(d.window);
    // Handles the events left by the destruction, so the window can leave the screen before the
    // caller goes on with other work.
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css));
    g_object_unref(css);
    return d.result;
}

// Only records the result. The window stays valid while the calling procedure finishes, and
// DialogBoxFromTemplate takes it down once its loop sees the flag. A later call replaces the
// result.
void EndDialog(KDialogWindow* dialog, int result) {
    dialog->result = result;
    dialog->ended = true;
}

// An unknown id, or one that belongs to another kind of control, reads as unchecked.
bool IsDlgButtonChecked(KDialogWindow* dialog, int16_t controlId) {
    for (const KControlWidget& c : dialog->controls) {
        if (c.control->id == controlId && c.control->kind == KControlKind::AutoCheckBox) {
            return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c.widget));
        }
    }
    return false;
}

void MapDialogRect(KDialogWindow* dialog, KDialogRect& rect) {
    rect = DialogUnitsToPixels(rect, dialog->base);
}

void MoveDialog(KDialogWindow* dialog, int x, int y, int width, int height) {
    // The outer height includes the caption, which the window manager adds itself.
    int client = height > kCaptionHeight ? height - kCaptionHeight : height;
    // The window is not resizable and takes its size from its content, so the size is requested on
    // the container. An outer height of 219 leaves 200 here.
    gtk_widget_set_size_request(dialog->fixed, width, client);
    gtk_window_move(GTK_WINDOW(dialog->window), x, y);
}

KControlFit MeasureControl(KDialogWindow* dialog, int controlIndex) {
    KControlFit fit{};
    // An index outside the table gives a fit of all zeros.
    if (controlIndex < 0 || size_t(controlIndex) >= dialog->controls.size()) {
        return fit;
    }
    const KControlWidget& c = dialog->controls[size_t(controlIndex)];
    const KDialogControl& t = *c.control;
    KDialogRect r = DialogUnitsToPixels({t.x, t.y, t.x + t.width, t.y + t.height}, dialog->base);
    fit.placeWidth = r.right - r.left;
    fit.placeHeight = r.bottom - r.top;
    // The size the toolkit asks for without the place's request: what the text itself needs.
    // A hidden widget asks for nothing; every control is shown with the dialog anyway.
    gtk_widget_show_all(c.widget);
    // The place's size request would hide how little the text needs, so it is saved, lifted for
    // the measuring and put back, which leaves the layout as it was.
    int requestedWidth = -1;
    int requestedHeight = -1;
    gtk_widget_get_size_request(c.widget, &requestedWidth, &requestedHeight);
    gtk_widget_set_size_request(c.widget, -1, -1);
    gtk_widget_get_preferred_width(c.widget, &fit.neededWidth, nullptr);
    // The height is asked for at the width the place offers, because a widget's height may depend
    // on its width.
    gtk_widget_get_preferred_height_for_width(c.widget, fit.placeWidth, &fit.neededHeight, nullptr);
    gtk_widget_set_size_request(c.widget, requestedWidth, requestedHeight);
    return fit;
}

int GetCaptionHeight() {
    return kCaptionHeight;
}

namespace {
GdkRectangle DesktopGeometry() {
    // This size stands when there is no display or no monitor to ask.
    GdkRectangle area{0, 0, 640, 480};
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr) {
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        // A display need not name a primary monitor; its first one is then used. The result
        // describes one monitor, not the area of several together.
        if (monitor == nullptr) {
            monitor = gdk_display_get_monitor(display, 0);
        }
        if (monitor != nullptr) {
            gdk_monitor_get_geometry(monitor, &area);
        }
    }
    return area;
}
} // namespace

int GetDesktopWidth() {
    return DesktopGeometry().width;
}
int GetDesktopHeight() {
    return DesktopGeometry().height;
}
