/*
 * Sets the skip-taskbar and skip-pager states of a window on X11 through XCB, using Qt's own X11
 * connection; under any other platform interface it returns at once. While the window is hidden it
 * writes the property directly. While the window is shown it asks the window manager through a
 * client message to the root window.
 */
#include "SkipTaskbar.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    // A failed request gives XCB_ATOM_NONE, and free accepts the null reply.
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

void SkipTaskbar(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The interface is null when the application does not run on X11.
    if (x11 == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    // winId creates the native window if there is none yet, so the property and the message have a
    // window to name.
    const auto handle = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip{InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};

    if (!window.isVisible()) {
        // An unmapped window states it itself; the window manager reads it at the next map.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, handle, state, XCB_ATOM_ATOM, 32,
                            skip.size(), skip.data());
    } else {
        // A mapped window asks the window manager (EWMH: a client message to the root window).
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = handle;
        event.type = state;
        event.data.data32[0] = 1; // _NET_WM_STATE_ADD
        event.data.data32[1] = skip[0];
        event.data.data32[2] = skip[1];
        event.data.data32[3] = 1; // from a normal application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    // XCB buffers requests; without the flush they may not reach the server until later traffic.
    xcb_flush(connection);
}
