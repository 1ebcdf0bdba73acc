#include "task_switcher_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace devyatik {

namespace {

// The request's source, as the window-manager hints standard numbers them.
constexpr std::uint32_t kSourceTaskSwitcher = 2;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

bool ActivateAsTaskSwitcher(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Asked of the server once: the application has one connection for its life.
    static const xcb_atom_t activeWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (screen == nullptr || activeWindow == XCB_ATOM_NONE) return false;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.window()->winId());
    request.type = activeWindow;
    request.data.data32[0] = kSourceTaskSwitcher;
    request.data.data32[1] = XCB_CURRENT_TIME;  // a switcher's request is carried out whenever it was made
    request.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

}  // namespace devyatik
