#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop.h"

namespace devyatik {

// A desktop whose backend is made by the first call that needs it. The
// window starts without it: on X11 a second connection and the XTEST
// questions, round trips that would otherwise come before the window's map
// (while the server is also busy with the window's own requests), are made
// when the player first asks for a capture or a move.
class DeferredDesktop final : public Desktop {
public:
    using Make = std::function<std::unique_ptr<Desktop>()>;

    explicit DeferredDesktop(Make make) : make_(std::move(make)) {}

    bool Made() const { return made_ != nullptr; }

    Connection Connect(const KeepWaiting& keepWaiting) override { return Backend().Connect(keepWaiting); }
    // Kept until the backend exists: asking for the window's handle costs
    // nothing, so it is given at start-up, long before any dialog.
    void SetAskingWindow(std::string handle) override;
    std::optional<std::string> InputProblem() const override { return Backend().InputProblem(); }
    std::optional<std::string> CaptureProblem() const override { return Backend().CaptureProblem(); }
    TPoint PointerPosition() override { return Backend().PointerPosition(); }
    bool MovePointer(TPoint to) override { return Backend().MovePointer(to); }
    bool LeftDown() override { return Backend().LeftDown(); }
    bool LeftUp() override { return Backend().LeftUp(); }
    bool TypeDigit(int digit) override { return Backend().TypeDigit(digit); }
    void ActivateWindowAt(TPoint point) override { Backend().ActivateWindowAt(point); }
    void Wait(int milliseconds) override { Backend().Wait(milliseconds); }
    bool CopyScreen(TPoint topLeft, Bitmap& into) override { return Backend().CopyScreen(topLeft, into); }
    std::optional<TRect> MonitorAt(TPoint point) override { return Backend().MonitorAt(point); }

private:
    // Const too: the problem questions are const, and making the backend
    // changes nothing the caller can see but the time the first call takes.
    Desktop& Backend() const;

    Make make_;
    mutable std::unique_ptr<Desktop> made_;
    mutable std::string askingWindow_;
};

}  // namespace devyatik
