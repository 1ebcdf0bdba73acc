/*
 * Stands in for a real screen and mouse by writing calls to a log and computing its captures.
 * Moves, presses and digits pass through Carry, which decides whether they go ahead; only then
 * does the pointer move or the click callback run. Captures take each pixel from ShownPixel or,
 * off the screen, use the off-screen colour.
 */
#include "recording_desktop.h"

#include "screen_area.h"

namespace devyatik {
namespace {

std::string Point(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

}  // namespace

RecordingDesktop::RecordingDesktop(TPoint pointerAt, TRect screenArea)
    : pointer(pointerAt), screen(screenArea) {}

TPoint RecordingDesktop::PointerPosition() {
    log.push_back("pointer " + Point(pointer));
    return pointer;
}

// With inputCallsLeft at 2, two calls go through and the third is refused, as are later ones while
// the count stays at zero; a refusal also sets inputProblem. A negative count is never lowered, so
// it sets no limit.
bool RecordingDesktop::Carry(std::string call) {
    if (inputCallsLeft == 0) {
        log.push_back("refused " + call);
        inputProblem = refusal;
        return false;
    }
    if (inputCallsLeft > 0) --inputCallsLeft;
    log.push_back(std::move(call));
    return true;
}

bool RecordingDesktop::MovePointer(TPoint to) {
    if (!Carry("move " + Point(to))) return false;
    pointer = to;
    return true;
}

bool RecordingDesktop::LeftDown() { return Carry("down"); }
bool RecordingDesktop::LeftUp() {
    if (!Carry("up")) return false;
    if (onLeftUp) onLeftUp();
    return true;
}
bool RecordingDesktop::TypeDigit(int digit) { return Carry("key " + std::to_string(digit)); }
void RecordingDesktop::ActivateWindowAt(TPoint point) {
    log.push_back("activate " + std::to_string(point.X) + "," + std::to_string(point.Y));
}
void RecordingDesktop::Wait(int milliseconds) { log.push_back("wait " + std::to_string(milliseconds)); }

std::uint32_t RecordingDesktop::ScreenPixel(int x, int y) {
    // The low 8 bits of x become red and those of y green, so (679, 326) gives 0xFFA7465A and the
    // pattern repeats every 256 pixels.
    return 0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) |
           (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x5Au;
}

std::uint32_t RecordingDesktop::ShownPixel(int x, int y) const {
    const int px = x - pictureAt.X, py = y - pictureAt.Y;
    if (px >= 0 && py >= 0 && px < picture.Width && py < picture.Height) return picture.Pixel(px, py);
    return ScreenPixel(x, y);
}

bool RecordingDesktop::CopyScreen(TPoint topLeft, Bitmap& into) {
    log.push_back("copy " + Point(topLeft) + " " + std::to_string(into.Width) + "x" +
                  std::to_string(into.Height));
    if (captureProblem) return false;
    const TRect visible = VisiblePart(topLeft, into.Width, into.Height, screen);
    for (int y = 0; y < into.Height; ++y) {
        for (int x = 0; x < into.Width; ++x) {
            const int sx = topLeft.X + x, sy = topLeft.Y + y;
            // Right and Bottom lie just outside the visible part.
            const bool on = sx >= visible.Left && sx < visible.Right && sy >= visible.Top && sy < visible.Bottom;
            into.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(into.Width) +
                        static_cast<std::size_t>(x)] = on ? ShownPixel(sx, sy) : kOffScreenColour;
        }
    }
    return true;
}

}  // namespace devyatik
