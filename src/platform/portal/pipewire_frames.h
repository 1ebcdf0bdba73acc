#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monitor_frames.h"

namespace devyatik {

// The monitors' screen streams from PipeWire, on PipeWire's own thread:
// the buffer with the newest picture is kept, and the cursor's place taken
// from each buffer's metadata, so that a capture or the pointer's position
// costs one cut under a lock and no waiting, and a busy screen costs no
// copying while nothing is asked.
class PipeWireFrames final : public MonitorFrames {
public:
    // `remote` is the portal's connection to the session's streams (taken
    // over), or -1 for the user's PipeWire daemon. Nothing, with `problem`
    // set, when PipeWire cannot be reached.
    static std::unique_ptr<MonitorFrames> Open(int remote, std::vector<SharedMonitor> monitors,
                                               std::string& problem);
    ~PipeWireFrames() override;
    PipeWireFrames(const PipeWireFrames&) = delete;
    PipeWireFrames& operator=(const PipeWireFrames&) = delete;

    std::vector<SharedMonitor> Monitors() override;
    void Relayout(const std::vector<SharedMonitor>& monitors) override;
    bool WaitForFirstFrames(int milliseconds) override;
    bool Copy(TPoint topLeft, Bitmap& into) override;
    std::optional<TPoint> Pointer() override;
    std::optional<std::string> Problem() override;

    struct Connection;
    struct Stream;

private:
    explicit PipeWireFrames(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> Connection_;
};

}  // namespace devyatik
