#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "geometry.h"
#include "screen_streams.h"

namespace devyatik {

// Where a desktop's portal names no place for its streams, and how many
// frame pixels there are to one of the pointer's is found by moving it.

// Whether the desktop (XDG_CURRENT_DESKTOP, a list split by colons, as the
// portal itself reads it to pick its backend) is one whose portal places no
// stream: KDE Plasma's. Its screen is then asked for as one stream.
bool SharesOneWorkspaceStream(std::string_view currentDesktop);

// A point the pointer was sent to on a stream, and where the stream's
// cursor metadata then showed it, both in the stream's pixels as the
// portal gave its size.
struct PointerSighting {
    TPoint Sent;
    TPoint Seen;
};

// Two points on `monitor` to send the pointer to: far enough apart that a
// pixel's rounding changes the scale by less than a percent, and near
// enough to the corner to lie on the screen up to a scale of 4.
std::pair<TPoint, TPoint> ScaleProbePoints(const SharedMonitor& monitor);

// How many stream pixels make one pointer pixel, from two sightings: the
// difference cancels where the cursor's picture is hung from. Snapped to
// the twentieths desktops offer as scales. Nothing when the sightings do
// not tell (the pointer did not follow, or the two axes disagree).
std::optional<double> ScaleFromSightings(const PointerSighting& first, const PointerSighting& second);

// The monitor measured in the pointer's pixels: its size divided by the scale.
SharedMonitor InPointerPixels(SharedMonitor monitor, double scale);

// A point seen in the stream's pixels, in the pointer's.
TPoint ToPointerPixels(const SharedMonitor& monitor, double scale, TPoint seen);

}  // namespace devyatik
