/*
 * Measures how many stream pixels make one pointer pixel and converts by that scale. The pointer
 * is sent to the two points from ScaleProbePoints, and ScaleFromSightings compares the distance
 * sent with the distance seen. InPointerPixels and ToPointerPixels then divide by the result, so
 * they need a nonzero scale.
 */
#include "workspace_scale.h"

#include <cmath>
#include <cstdlib>

namespace devyatik {

namespace {

// Scales between these are believable; outside, the pointer did not go
// where it was sent (held at an edge, or another program moved it).
constexpr double kLeastScale = 0.5;
constexpr double kMostScale = 4.0;
// The two axes' scales agree this closely on any real monitor.
constexpr double kAxesAgreement = 0.02;

// 1.508 becomes 1.5, but 1.52 lies 0.02 away from 1.5 and stays as measured.
double Snapped(double scale) {
    const double twentieths = std::round(scale * 20.0) / 20.0;
    return std::abs(twentieths - scale) < 0.01 ? twentieths : scale;
}

}  // namespace

bool SharesOneWorkspaceStream(std::string_view currentDesktop) {
    while (!currentDesktop.empty()) {
        // Entries are compared whole; without a colon, substr takes all that is left.
        const std::size_t colon = currentDesktop.find(':');
        if (currentDesktop.substr(0, colon) == "KDE") return true;
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return false;
}

std::pair<TPoint, TPoint> ScaleProbePoints(const SharedMonitor& monitor) {
    // For 1920x1080 the offsets are (120, 67) and (480, 270).
    return {{monitor.Position.X + monitor.Width / 16, monitor.Position.Y + monitor.Height / 16},
            {monitor.Position.X + monitor.Width / 4, monitor.Position.Y + monitor.Height / 4}};
}

std::optional<double> ScaleFromSightings(const PointerSighting& first, const PointerSighting& second) {
    const int sentX = second.Sent.X - first.Sent.X, sentY = second.Sent.Y - first.Sent.Y;
    // Each axis divides by its own distance, so both must differ.
    if (sentX == 0 || sentY == 0) return std::nullopt;
    const double x = static_cast<double>(second.Seen.X - first.Seen.X) / sentX;
    const double y = static_cast<double>(second.Seen.Y - first.Seen.Y) / sentY;
    // The range check on x bounds y too, through the agreement check.
    if (x < kLeastScale || x > kMostScale || std::abs(x - y) > kAxesAgreement * x) return std::nullopt;
    return Snapped((x + y) / 2);
}

SharedMonitor InPointerPixels(SharedMonitor monitor, double scale) {
    monitor.Width = static_cast<int>(std::lround(monitor.Width / scale));
    monitor.Height = static_cast<int>(std::lround(monitor.Height / scale));
    return monitor;
}

// Only the offset from the corner is scaled: at 1.5 with the corner at 100, 400 becomes 300.
TPoint ToPointerPixels(const SharedMonitor& monitor, double scale, TPoint seen) {
    const auto back = [scale](int offset) { return static_cast<int>(std::lround(offset / scale)); };
    return {monitor.Position.X + back(seen.X - monitor.Position.X), monitor.Position.Y + back(seen.Y - monitor.Position.Y)};
}

}  // namespace devyatik
