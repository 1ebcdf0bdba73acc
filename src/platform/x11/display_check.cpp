#include "x11_desktop.h"

#include <cstdlib>

#include <X11/Xlib.h>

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
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::string("cannot connect to the X display '") + std::getenv("DISPLAY") + "'";
    XCloseDisplay(display);
    return std::nullopt;
}

}  // namespace devyatik
