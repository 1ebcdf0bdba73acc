#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "desktop.h"

namespace devyatik {

// The desktop backend for this system and the window's Qt platform
// ("xcb", "offscreen", "wayland", "windows", ...). DEVYATIK_DESKTOP=fake
// forces the recording fake, DEVYATIK_DESKTOP=none a desktop that can do
// nothing; both are for debugging.
std::unique_ptr<Desktop> MakeDesktop(std::string_view qtPlatform);

// Why the window cannot start on this desktop, or nothing; asked before the
// application object exists. Messages are for standard error, in English.
std::optional<std::string> WindowSystemProblem();

// The Qt platform the window must use here, or nothing to let Qt choose:
// on X11 the xcb platform even where a Wayland compositor also runs, since
// only X11 lets a program move the mouse in another program's window.
std::optional<std::string> PreferredQtPlatform();

}  // namespace devyatik
