#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "monitor_frames.h"
#include "workspace_scale.h"
#include "portal_session.h"
#include "restore_token.h"

namespace devyatik {

// The desktop in a Wayland session, where no program may move the pointer
// in another's window or copy the screen on its own: both go through the
// desktop portal, in one remote-desktop session the user consents to once.
// The pointer's position, which Wayland keeps from programs, comes from the
// cursor metadata of the session's screen streams. Coordinates are the
// desktop layout's logical pixels, the ones the portal speaks.
class PortalDesktop final : public Desktop {
public:
    using OpenFrames =
        std::function<std::unique_ptr<MonitorFrames>(int remote, std::vector<SharedMonitor>, std::string& problem)>;

    // Asks nothing until the first Connect, so the window starts at once.
    explicit PortalDesktop(RestoreTokenFile tokens = RestoreTokenFile::InConfigFolder(), OpenFrames openFrames = {},
                           StreamChoice streams = StreamsForThisDesktop());
    // One stream of the whole workspace where the session's desktop is KDE
    // Plasma (XDG_CURRENT_DESKTOP), a stream a monitor elsewhere.
    static StreamChoice StreamsForThisDesktop();
    ~PortalDesktop() override;

    Connection Connect(const KeepWaiting& keepWaiting) override;
    // The consent dialog then stands over the window that asks for it,
    // where an always-on-top window would otherwise hide part of it.
    void SetAskingWindow(std::string handle) override { AskingWindow_ = std::move(handle); }
    std::optional<std::string> InputProblem() const override { return Problem_; }
    std::optional<std::string> CaptureProblem() const override;
    TPoint PointerPosition() override;
    bool MovePointer(TPoint to) override;
    bool LeftDown() override;
    bool LeftUp() override;
    bool TypeDigit(int digit) override;
    void Wait(int milliseconds) override;
    bool CopyScreen(TPoint topLeft, Bitmap& into) override;
    std::optional<TRect> MonitorAt(TPoint point) override;

    // How long the first pictures may take after the user said yes. The
    // user has just granted the session: ending it for want of patience
    // means asking again, so the limit is for a stream that is broken, not
    // one that is slow. With both cores busy, mutter's first pictures took
    // 3.6 s after the grant in the window's end-to-end test.
    static constexpr int kFirstFrameWaitMs = 15000;
    // How long the cursor metadata may take to show a move the pointer
    // made: a frame or two on a desktop that draws at all.
    static constexpr int kSightingWaitMs = 500;
    // A stream under load shows the pointer late: each probe is sent again
    // and waited for this many times before the scale counts as unknown.
    static constexpr int kSightingTries = 4;

private:
    bool Connected() const { return Session_ != nullptr && Frames_ != nullptr; }
    Connection Fail(std::string problem);
    enum class FirstFrames { Came, Missing, Abandoned };
    FirstFrames AwaitFirstFrames(const KeepWaiting& keepWaiting);
    bool LearnStreamScale(const KeepWaiting& keepWaiting);
    std::optional<TPoint> SightPointer(std::optional<TPoint> before, const KeepWaiting& keepWaiting);
    bool ProbePointer(const SharedMonitor& probed, TPoint sent);
    void PutProbedPointerBack(const SharedMonitor& probed, std::optional<TPoint> before,
                              std::optional<PointerSighting> sighting);
    bool Button(bool pressed);
    bool NoteInputFailure();
    bool RefuseUnconnected();

    RestoreTokenFile Tokens_;
    OpenFrames OpenFrames_;
    StreamChoice Streams_;
    std::unique_ptr<PortalSession> Session_;
    std::unique_ptr<MonitorFrames> Frames_;
    std::vector<SharedMonitor> Monitors_;
    std::optional<std::string> Problem_;
    std::string AskingWindow_;
    TPoint LastPointer_;  // where the pointer was sent, for when no monitor shows it
};

// The user's message for a portal failure, in the window's language.
std::string PortalProblemText(const PortalError& error);

}  // namespace devyatik
