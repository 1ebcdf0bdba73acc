#pragma once

#include <functional>
#include <optional>
#include <string>

#include "bitmap.h"
#include "geometry.h"

namespace devyatik {

// What the helper asks of the desktop: the pointer, left clicks, a typed
// digit, waits and a copy of the screen. Coordinates are physical screen pixels. Backends carry
// calls out and decide nothing; the steps of a move are planned in the core.
class Desktop {
public:
    enum class Connection {
        Ready,        // nothing had to be asked, or it was asked before
        JustGranted,  // the desktop was asked just now and said yes
        Failed,       // InputProblem and CaptureProblem say why
        Abandoned,    // the caller stopped waiting
    };
    // Called every few milliseconds while the desktop waits for the user;
    // false stops the wait.
    using KeepWaiting = std::function<bool()>;

    virtual ~Desktop() = default;

    // Where the desktop must first ask the user (a consent dialog), asks
    // and waits for the answer. Backends that need no asking are always
    // ready. Mouse work and captures do nothing until a connection is made.
    virtual Connection Connect(const KeepWaiting& /*keepWaiting*/) { return Connection::Ready; }
    // The window that asks, for a dialog the desktop shows to stand over it
    // ("x11:" and the window's id in hex); empty for none.
    virtual void SetAskingWindow(std::string /*handle*/) {}

    // Why synthetic pointer input cannot work here, or nothing when it can.
    // Messages are for the user, in the window's language.
    virtual std::optional<std::string> InputProblem() const = 0;
    // Why the screen cannot be copied here, or nothing when it can.
    virtual std::optional<std::string> CaptureProblem() const = 0;

    virtual TPoint PointerPosition() = 0;
    // The input calls say whether the desktop carried them out; after one
    // that was not, InputProblem() says why, in the backend's own words
    // where it has them. A move stops at the first refusal rather than
    // clicking on into a game that missed part of it.
    virtual bool MovePointer(TPoint to) = 0;
    virtual bool LeftDown() = 0;
    virtual bool LeftUp() = 0;
    // Presses and lets go the key that types digit 1-9 on the keyboard
    // layout in use (the main row's, which every game takes), into
    // whatever window has the keyboard.
    virtual bool TypeDigit(int digit) = 0;
    // Gives the keyboard to the top-level window under `point`, where the
    // desktop lets a program do that (X11, Windows); elsewhere nothing.
    virtual void ActivateWindowAt(TPoint /*point*/) {}
    // Input sent so far reaches the server before the wait starts.
    virtual void Wait(int milliseconds) = 0;

    // Copies the screen area whose top-left corner is `topLeft` and whose
    // size is the bitmap's into `into`. The part of the area off the screen
    // becomes kOffScreenColour. Returns false, leaving the pixels as they
    // were, when nothing could be copied.
    virtual bool CopyScreen(TPoint topLeft, Bitmap& into) = 0;

    // The monitor showing `point`, in the same pixels; empty where the
    // desktop cannot tell, and a search for a board then takes what it asks.
    virtual std::optional<TRect> MonitorAt(TPoint /*point*/) { return std::nullopt; }

    static constexpr std::uint32_t kOffScreenColour = 0xFF000000u;
};

// A desktop that can do nothing, and says why; every call is refused.
class UnavailableDesktop final : public Desktop {
public:
    explicit UnavailableDesktop(std::string reason) : reason_(std::move(reason)) {}

    std::optional<std::string> InputProblem() const override { return reason_; }
    std::optional<std::string> CaptureProblem() const override { return reason_; }
    TPoint PointerPosition() override { return {0, 0}; }
    bool MovePointer(TPoint) override { return false; }
    bool LeftDown() override { return false; }
    bool LeftUp() override { return false; }
    bool TypeDigit(int) override { return false; }
    void Wait(int) override {}
    bool CopyScreen(TPoint, Bitmap&) override { return false; }

private:
    std::string reason_;
};

}  // namespace devyatik
