#pragma once

#include <string>
#include <vector>

#include "geometry.h"

#include <sys/types.h>

namespace devyatik::test {

// The stand-in desktop portal (portal_mock.py) on the test's private session
// bus, started with dbusmock's parameters as JSON and stopped with the
// object. Every call a client makes is in its log.
class StandInPortal {
public:
    explicit StandInPortal(const std::string& parameters = "{}");
    ~StandInPortal();
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;

    // The calls logged since the last Forget, one line each ("Method
    // arguments"), with the caller's part of session and request paths
    // written as "C", which differs from run to run.
    std::vector<std::string> Calls() const;
    void Forget();
    // The portal ends the session itself, as when the user revokes access.
    void CloseSession(const std::string& sessionPath) const;
    // The path of the first session the log names.
    std::string SessionPath() const;
    // Where the desktop's pointer is, in the layout's logical pixels, and
    // where it was at each press of the left button: the desktop's own
    // account, not the client's.
    TPoint Pointer() const;
    std::vector<TPoint> Clicks() const;

private:
    pid_t Pid_ = -1;
    std::string LogPath_;
    std::size_t Forgotten_ = 0;
};

// Whether any program owns the portal's name on the session bus.
bool PortalNameOwned();

}  // namespace devyatik::test
