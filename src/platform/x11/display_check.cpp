#include "x11_desktop.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace devyatik {
namespace {

bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

std::optional<std::string> X11Desktop::DisplayProblem() {
    if (!IsSet("DISPLAY")) {
        if (IsSet("WAYLAND_DISPLAY"))
            return "this is a Wayland session without X11; Devyatik needs an X11 display "
                   "(XWayland) to move the mouse in the game window";
        return "no display: DISPLAY is not set; start Devyatik from a desktop session";
    }
    // A bare xcb connection, as Qt's own will be: the server's greeting is
    // all it waits for, where Xlib's would also ask for XKB, big requests and
    // the resource database, and sync again to close, round trips that came
    // before every start of the window.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool refused = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (refused) return std::string("cannot connect to the X display '") + std::getenv("DISPLAY") + "'";
    return std::nullopt;
}

}  // namespace devyatik
