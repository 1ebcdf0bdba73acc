#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bitmap.h"
#include "geometry.h"

namespace devyatik {

// One monitor the desktop shares, as the portal describes it: its place and
// size in the desktop's layout, in logical pixels. Its frames may hold more
// pixels than that on a scaled monitor.
struct SharedMonitor {
    std::uint32_t Node = 0;  // the PipeWire node of its stream
    TPoint Position;
    int Width = 0;
    int Height = 0;
    // False where the portal left the place out (KDE Plasma): the stream is
    // then taken to start at the layout's origin, and its size may be in
    // the frame's pixels rather than logical ones.
    bool Placed = true;
};

// A point of the layout on one shared monitor.
struct MonitorPoint {
    std::size_t Monitor = 0;
    double X = 0;  // logical pixels from the monitor's top-left corner
    double Y = 0;
};

// The monitor holding a point of the layout; for a point on none, the
// nearest one with the point moved onto its edge, as a pointer stops at the
// screen's edge. Nothing when no monitor is shared.
std::optional<MonitorPoint> PlaceOnMonitors(std::span<const SharedMonitor> monitors, TPoint point);

// The byte orders of 32-bit frames the screen streams deliver.
enum class FramePixelOrder { BGRx, RGBx, xRGB, xBGR };

// A frame as it lies in the stream's buffer.
struct FrameView {
    const std::uint8_t* Data = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;  // bytes from one row to the next
    FramePixelOrder Order = FramePixelOrder::BGRx;
};

// Copies into `into` the part of the layout area starting at `topLeft` that
// lies on `monitor`, whose latest frame is `frame`; the rest of `into` is left
// as it is. A frame larger than the monitor's logical size (a scaled monitor)
// is sampled at each logical pixel's centre, so the copy has the layout's
// pixels whatever the scale.
void CopyFromFrame(const FrameView& frame, const SharedMonitor& monitor, TPoint topLeft, Bitmap& into);

// A frame's pixel on the layout: the cursor reported in frame pixels back to
// the logical pixel it was reported for.
TPoint FramePointToLayout(const SharedMonitor& monitor, int frameWidth, int frameHeight, TPoint inFrame);

}  // namespace devyatik
