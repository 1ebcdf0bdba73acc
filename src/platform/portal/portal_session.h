#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"
#include "screen_streams.h"

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace devyatik {

// Why a portal session could not be had, for the user's message.
enum class PortalFailure {
    NoFailure,
    NoSessionBus,
    NoPortal,          // no xdg-desktop-portal answers on the session bus
    NoRemoteDesktop,   // the portal cannot drive the pointer (wlroots compositors)
    NoScreenCast,      // or share a monitor with the cursor's place
    Refused,           // the consent dialog was refused or closed
    PointerNotAllowed, // granted, but without the pointer
    KeyboardNotAllowed, // granted without the keyboard, and a game needs a typed digit
    NothingShared,     // granted, but no monitor
    Broken,            // a call failed or the desktop ended the session
};

struct PortalError {
    PortalFailure Kind = PortalFailure::NoFailure;
    std::string Detail;  // the D-Bus error, when there was one
};

// How the monitors are asked for: a stream each, placed in the layout, or
// one stream of the whole workspace. KDE Plasma's portal says nowhere where
// its monitors' streams lie, and moves the pointer relative to the last
// one it started whatever stream is named: with one stream of everything
// there is nothing to place.
enum class StreamChoice { EachMonitor, WholeWorkspace };

// What the user granted at the session's start.
struct PortalGrant {
    std::vector<SharedMonitor> Monitors;
    std::string RestoreToken;  // empty where the portal keeps no permissions
};

// One conversation with the desktop portal over a connection of its own to
// the session bus: a remote-desktop session with the pointer and the
// monitors (cursor as metadata) in one, so the user is asked once for
// both. Every call waits for its answer, so input reaches the compositor in
// order and before a following wait; each has a time limit, except the
// consent dialog, which waits for the user as long as `keepWaiting` says.
class PortalSession {
public:
    // Connects and checks what the portal offers; nothing, with `error`
    // set, when it lacks something the session needs.
    static std::unique_ptr<PortalSession> Open(PortalError& error);
    ~PortalSession();  // ends the session with the desktop
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;

    enum class Outcome { Granted, Failed, Abandoned };
    // Creates the session, chooses its devices and sources and starts it:
    // the desktop shows its consent dialog here. A restore token from an
    // earlier start may spare the user the dialog where the portal keeps
    // permissions.
    Outcome Start(std::string_view restoreToken, StreamChoice streams, const std::string& parentWindow,
                  const Desktop::KeepWaiting& keepWaiting, PortalGrant& grant, PortalError& error);
    // A connection to the session's PipeWire streams, or -1.
    int OpenPipeWireRemote(PortalError& error);

    // Input on a started session: false when the call failed.
    bool MovePointer(std::uint32_t node, double x, double y);
    bool LeftButton(bool pressed);
    // A key press or release by its X keysym; false when the call failed or
    // the session has no keyboard.
    bool Key(std::uint32_t keysym, bool pressed);
    // Handles what the bus has sent; false once the session has ended.
    bool Alive();
    const PortalError& LastError() const { return LastError_; }

private:
    // Appends a call's arguments; the token names the call's request, for
    // calls answered through one.
    using Arguments = std::function<int(sd_bus_message* call, const std::string& token)>;
    struct Answer;

    PortalSession(sd_bus* bus, std::string portalOwner, std::uint32_t remoteDesktopVersion, bool offersKeyboard);
    bool Call(const char* interface, const char* method, const Arguments& arguments, PortalError& error,
              sd_bus_message** reply = nullptr);
    // A call answered through a request object: the answer's code and
    // results. `interactive` lifts the time limit, for the consent dialog.
    bool Ask(const char* interface, const char* method, const Arguments& arguments, bool interactive,
             const Desktop::KeepWaiting& keepWaiting, Answer& answer, PortalError& error, bool& abandoned);
    bool Input(const char* method, const Arguments& arguments);
    std::string NextToken();
    void Close();
    // A call whose reply matters little, bounded by the close limit.
    void CallBriefly(const std::string& path, const char* interface, const char* method);

    sd_bus* Bus_;
    std::string PortalOwner_;
    std::string SenderPart_;
    std::uint32_t RemoteDesktopVersion_;
    bool OffersKeyboard_;
    bool HasKeyboard_ = false;
    std::string SessionPath_;
    sd_bus_slot* ClosedWatch_ = nullptr;
    bool Ended_ = false;
    unsigned Tokens_ = 0;
    PortalError LastError_;
};

}  // namespace devyatik
