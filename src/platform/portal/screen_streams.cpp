#include "screen_streams.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace devyatik {

namespace {

inline std::uint32_t ToArgb(const std::uint8_t* p, FramePixelOrder order) {
    std::uint32_t r = 0, g = 0, b = 0;
    switch (order) {
        case FramePixelOrder::BGRx: b = p[0], g = p[1], r = p[2]; break;
        case FramePixelOrder::RGBx: r = p[0], g = p[1], b = p[2]; break;
        case FramePixelOrder::xRGB: r = p[1], g = p[2], b = p[3]; break;
        case FramePixelOrder::xBGR: b = p[1], g = p[2], r = p[3]; break;
    }
    return 0xFF000000u | r << 16 | g << 8 | b;
}

template <FramePixelOrder Order>
void CopyRowIn(const std::uint8_t* row, const std::vector<std::size_t>& columns, std::uint32_t* out) {
    for (const std::size_t column : columns) *out++ = ToArgb(row + column, Order);
}

// The byte order chosen once a row, not once a pixel.
void CopyRow(const std::uint8_t* row, const std::vector<std::size_t>& columns, FramePixelOrder order,
             std::uint32_t* out) {
    switch (order) {
        case FramePixelOrder::BGRx: return CopyRowIn<FramePixelOrder::BGRx>(row, columns, out);
        case FramePixelOrder::RGBx: return CopyRowIn<FramePixelOrder::RGBx>(row, columns, out);
        case FramePixelOrder::xRGB: return CopyRowIn<FramePixelOrder::xRGB>(row, columns, out);
        case FramePixelOrder::xBGR: return CopyRowIn<FramePixelOrder::xBGR>(row, columns, out);
    }
}

// The frame pixel under a logical pixel's centre, kept inside the frame
// against rounding at the far edge.
int FrameIndex(int logical, int logicalSize, int frameSize) {
    const double at = (logical + 0.5) * frameSize / logicalSize;
    return std::clamp(static_cast<int>(std::floor(at)), 0, frameSize - 1);
}

}  // namespace

std::optional<MonitorPoint> PlaceOnMonitors(std::span<const SharedMonitor> monitors, TPoint point) {
    std::optional<MonitorPoint> nearest;
    long long nearestDistance = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const SharedMonitor& m = monitors[i];
        if (m.Width <= 0 || m.Height <= 0) continue;
        const int x = std::clamp(point.X - m.Position.X, 0, m.Width - 1);
        const int y = std::clamp(point.Y - m.Position.Y, 0, m.Height - 1);
        const long long dx = point.X - m.Position.X - x, dy = point.Y - m.Position.Y - y;
        const long long distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = MonitorPoint{i, static_cast<double>(x), static_cast<double>(y)};
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CopyFromFrame(const FrameView& frame, const SharedMonitor& monitor, TPoint topLeft, Bitmap& into) {
    if (frame.Data == nullptr || frame.Width <= 0 || frame.Height <= 0 || frame.Stride < frame.Width * 4 ||
        monitor.Width <= 0 || monitor.Height <= 0 ||
        into.Pixels.size() != static_cast<std::size_t>(into.Width) * static_cast<std::size_t>(into.Height))
        return;
    // The overlap of the area and the monitor, in the monitor's logical pixels.
    const int left = std::max(topLeft.X, monitor.Position.X) - monitor.Position.X;
    const int top = std::max(topLeft.Y, monitor.Position.Y) - monitor.Position.Y;
    const int right = std::min(topLeft.X + into.Width, monitor.Position.X + monitor.Width) - monitor.Position.X;
    const int bottom = std::min(topLeft.Y + into.Height, monitor.Position.Y + monitor.Height) - monitor.Position.Y;
    if (left >= right || top >= bottom) return;
    // Where each column of the area starts in a frame row, worked out once.
    std::vector<std::size_t> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x)
        columns[static_cast<std::size_t>(x - left)] =
            static_cast<std::size_t>(FrameIndex(x, monitor.Width, frame.Width)) * 4;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row =
            frame.Data + static_cast<std::size_t>(FrameIndex(y, monitor.Height, frame.Height)) * frame.Stride;
        std::uint32_t* out = into.Pixels.data() +
                             static_cast<std::size_t>(y + monitor.Position.Y - topLeft.Y) * into.Width +
                             (left + monitor.Position.X - topLeft.X);
        CopyRow(row, columns, frame.Order, out);
    }
}

// The cursor comes at its logical place times the scale, made a whole
// pixel: KWin rounds it (at 150 %, 101 shows as 152), mutter cuts it (799
// as 1198). Either lies within half a logical pixel of the place, so the
// nearest logical pixel is it; a half, which neither can give, goes to the
// pixel covering it.
TPoint FramePointToLayout(const SharedMonitor& monitor, int frameWidth, int frameHeight, TPoint inFrame) {
    if (frameWidth <= 0 || frameHeight <= 0) return monitor.Position;
    const auto back = [](int at, int logicalSize, int frameSize) {
        return static_cast<int>(std::ceil(static_cast<double>(at) * logicalSize / frameSize - 0.5));
    };
    return {monitor.Position.X + back(inFrame.X, monitor.Width, frameWidth),
            monitor.Position.Y + back(inFrame.Y, monitor.Height, frameHeight)};
}

}  // namespace devyatik
