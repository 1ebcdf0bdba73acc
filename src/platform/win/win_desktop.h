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

    // Both work on Windows until a call says otherwise: any desktop process
    // may send input and read the screen. (Input into an elevated window is
    // dropped silently by the system; nothing here can detect that in
    // advance. Input blocked while another desktop, the lock screen or a UAC
    // prompt, has it is refused, and the refusal is kept.)
    std::optional<std::string> InputProblem() const override { return refusal_; }
    std::optional<std::string> CaptureProblem() const override { return std::nullopt; }

    TPoint PointerPosition() override;
    bool MovePointer(TPoint to) override;
    bool LeftDown() override;
    bool LeftUp() override;
    bool TypeDigit(int digit) override;
    void ActivateWindowAt(TPoint point) override;
    void Wait(int milliseconds) override;
    bool CopyScreen(TPoint topLeft, Bitmap& into) override;
    std::optional<TRect> MonitorAt(TPoint point) override;

private:
    bool Refuse(const char* what);

    std::optional<std::string> refusal_;
};

}  // namespace devyatik
