/*
 * Asks an X11 window manager to leave a top-level window off the taskbar by adding the
 * skip-taskbar atom to the window's state property. It acts only under the xcb platform; on other
 * platforms, or in builds without xcb, the call does nothing. Atoms are looked up by name with
 * blocking round trips, and the property is added to only when the atom is not already in it.
 */
#include "controls/taskbar.h"

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    // Blocks for the server's reply; a failed request gives null, and the caller then treats the
    // atom as unavailable.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

bool hasAtom(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t wanted) {
    // Asks for up to 1024 32-bit values of the property, typed as atoms.
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes, and format 32 means four bytes per atom, so 8 bytes give 2
        // atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(reply);
    return found;
}

} // namespace

void keepOffTaskbar(QWidget *window) {
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !window->isWindow())
        return;
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return;
    // winId creates the native window if the widget has none yet, so the handle is real even
    // before the window is shown.
    const auto handle = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    // On an unmapped window Qt merges this hint with its own when it maps the window.
    if (!hasAtom(connection, handle, state, skip))
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, handle, state, XCB_ATOM_ATOM, 32, 1,
                            &skip);
    // Sends the queued change to the server now instead of leaving it until the next request.
    xcb_flush(connection);
#else
    (void)window;
#endif
}
