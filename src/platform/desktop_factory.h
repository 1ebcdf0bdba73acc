#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "desktop.h"

namespace devyatik {

// The desktop backend for this system and the window's Qt platform
// ("xcb", "offscreen", "wayland", "windows", ...): in a Wayland session
// (WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland) the desktop portal, else
// the X server. DEVYATIK_DESKTOP forces one, for debugging: "portal",
// "x11", "fake" (the recording fake) or "none" (a desktop that can do
// nothing).
std::unique_ptr<Desktop> MakeDesktop(std::string_view qtPlatform);

// The same desktop, made by the first call that needs it rather than before
// the window is shown (DeferredDesktop).
std::unique_ptr<Desktop> MakeDesktopOnFirstUse(std::string qtPlatform);

// Why the window cannot start on this desktop, or nothing; asked before the
// application object exists. Messages are for standard error, in English.
std::optional<std::string> WindowSystemProblem();

// The Qt platform the window must use here, or nothing to let Qt choose:
// on X11 the xcb platform even where a Wayland compositor also runs, since
// only X11 lets a program move the mouse in another program's window.
std::optional<std::string> PreferredQtPlatform();

}  // namespace devyatik
