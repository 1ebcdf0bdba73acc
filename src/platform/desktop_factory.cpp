#include "desktop_factory.h"

#include <cstdlib>

#include "recording_desktop.h"

#ifdef _WIN32
#include "win_desktop.h"
#else
#include "x11_desktop.h"
#endif

namespace devyatik {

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
    if (qtPlatform.starts_with("wayland"))
        return std::make_unique<UnavailableDesktop>(
            "В сеансе Wayland программы не могут двигать мышь в чужих окнах. Запустите Девятик в сеансе X11.");
#ifdef _WIN32
    return std::make_unique<WinDesktop>();
#else
    if (auto x11 = X11Desktop::Open()) return x11;
    return std::make_unique<UnavailableDesktop>("Нет связи с X-сервером: снимок экрана и мышь недоступны.");
#endif
}

#ifndef _WIN32
namespace {

// Tests and benchmarks run the window on Qt's offscreen platform, which
// needs no display at all.
bool OffscreenRequested() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string_view(platform) == "offscreen";
}

}  // namespace
#endif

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
