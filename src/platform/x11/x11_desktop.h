#pragma once

#include <memory>

#include "desktop.h"

struct _XDisplay;

namespace devyatik {

// The desktop on an X server, through its own Xlib connection: the pointer
// from XQueryPointer, moves and clicks through the XTEST extension, the
// screen copy from the root window.
class X11Desktop final : public Desktop {
public:
    // Nothing when the display named by DISPLAY cannot be opened.
    static std::unique_ptr<X11Desktop> Open();
    // Why no window can be shown here (no DISPLAY, Wayland only, no X
    // server answering), or nothing. Checked before Qt starts, which would
    // otherwise abort.
    static std::optional<std::string> DisplayProblem();
    ~X11Desktop() override;
    // One connection, closed once.
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    std::optional<std::string> InputProblem() const override;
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
    X11Desktop(_XDisplay* display, bool hasXTest);
    bool Button(bool pressed);
    bool Refuse(std::string problem);

    _XDisplay* display_;
    bool hasXTest_;
    std::optional<std::string> refusal_;  // why the last refused call was refused
};

}  // namespace devyatik
