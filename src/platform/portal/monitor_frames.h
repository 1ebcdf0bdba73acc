#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bitmap.h"
#include "geometry.h"
#include "screen_streams.h"

namespace devyatik {

// The latest pictures of the shared monitors and the pointer's place on
// them, as the screen streams keep delivering them.
class MonitorFrames {
public:
    virtual ~MonitorFrames() = default;

    // The monitors, their sizes completed from the frames where the portal
    // gave none.
    virtual std::vector<SharedMonitor> Monitors() = 0;
    // The monitors' places and sizes once they are known better than the
    // portal said (matched by node): captures and the pointer follow them.
    virtual void Relayout(const std::vector<SharedMonitor>& monitors) = 0;
    // Waits until every monitor has sent a picture; false when one has not
    // within the time, or the streams failed.
    virtual bool WaitForFirstFrames(int milliseconds) = 0;
    // The layout area at `topLeft`, the size of `into`, from the latest
    // pictures; what lies on no monitor is Desktop::kOffScreenColour. False
    // when there is no picture yet.
    virtual bool Copy(TPoint topLeft, Bitmap& into) = 0;
    // Where the pointer was last seen in the layout, or nothing before then.
    virtual std::optional<TPoint> Pointer() = 0;
    // Why the pictures stopped, or nothing.
    virtual std::optional<std::string> Problem() = 0;
};

}  // namespace devyatik
