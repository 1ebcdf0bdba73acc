#pragma once

#include "desktop.h"

namespace devyatik {

// The desktop on Windows, through the Win32 API: the pointer from
// GetCursorPos and SetCursorPos, clicks through SendInput, the screen copy
// by BitBlt from the desktop window. <windows.h> stays in the .cpp so that
// its macros (min, max, ERROR, ...) never reach the core or the window.
class WinDesktop final : public Desktop {
public:
    WinDesktop() = default;

    // Both always work on Windows: any desktop process may send input and
    // read the screen. (Input into an elevated window is dropped silently by
    // the system; nothing here can detect that in advance.)
    std::optional<std::string> InputProblem() const override { return std::nullopt; }
    std::optional<std::string> CaptureProblem() const override { return std::nullopt; }

    TPoint PointerPosition() override;
    void MovePointer(TPoint to) override;
    void LeftDown() override;
    void LeftUp() override;
    void TypeDigit(int digit) override;
    void ActivateWindowAt(TPoint point) override;
    void Wait(int milliseconds) override;
    bool CopyScreen(TPoint topLeft, Bitmap& into) override;
    std::optional<TRect> MonitorAt(TPoint point) override;
};

}  // namespace devyatik
