#include "desktop_factory.h"

#include <cstdlib>

#include "deferred_desktop.h"
#include "recording_desktop.h"

#ifdef _WIN32
#include "win_desktop.h"
#else
#include "portal_desktop.h"
#include "x11_desktop.h"
#endif

namespace devyatik {

#ifndef _WIN32
namespace {

bool InWaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display != nullptr && *display != '\0') || (type != nullptr && std::string_view(type) == "wayland");
}

// Tests and benchmarks run the window on Qt's offscreen platform, which
// needs no display at all.
bool OffscreenRequested() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string_view(platform) == "offscreen";
}

}  // namespace
#endif

std::unique_ptr<Desktop> MakeDesktop(std::string_view qtPlatform) {
    const char* forced = std::getenv("DEVYATIK_DESKTOP");
    const std::string_view choice = forced != nullptr ? forced : "";
    if (choice == "fake") return std::make_unique<RecordingDesktop>();
    if (choice == "none")
        return std::make_unique<UnavailableDesktop>("Работа с экраном и мышью выключена (DEVYATIK_DESKTOP=none).");

    if (qtPlatform == "offscreen" || qtPlatform == "minimal")
        return std::make_unique<UnavailableDesktop>(
            "Окно работает без экрана (платформа Qt «" + std::string(qtPlatform) +
            "»): ни снимка экрана, ни управления мышью здесь нет.");
#ifdef _WIN32
    return std::make_unique<WinDesktop>();
#else
    // Under Wayland, XTEST reaches only XWayland's windows and screen copies
    // of native windows come out black: the portal serves every game alike,
    // even with the window itself on XWayland.
    if (choice == "portal" || (choice != "x11" && (InWaylandSession() || qtPlatform.starts_with("wayland"))))
        return std::make_unique<PortalDesktop>();
    if (auto x11 = X11Desktop::Open()) return x11;
    return std::make_unique<UnavailableDesktop>("Нет связи с X-сервером: снимок экрана и мышь недоступны.");
#endif
}

std::unique_ptr<Desktop> MakeDesktopOnFirstUse(std::string qtPlatform) {
    return std::make_unique<DeferredDesktop>([platform = std::move(qtPlatform)] { return MakeDesktop(platform); });
}

std::optional<std::string> WindowSystemProblem() {
#ifdef _WIN32
    return std::nullopt;
#else
    if (OffscreenRequested()) return std::nullopt;
    return X11Desktop::DisplayProblem();
#endif
}

std::optional<std::string> PreferredQtPlatform() {
#ifdef _WIN32
    return std::nullopt;
#else
    if (OffscreenRequested()) return std::nullopt;
    return "xcb";
#endif
}

}  // namespace devyatik
