#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop.h"

namespace devyatik {

// A desktop for tests: it logs every call as a line ("move 679,326",
// "wait 400", ...), keeps a pointer position, never sleeps, and "captures"
// a synthetic screen whose pixel at (x, y) is ScreenPixel(x, y), with
// `picture`, when set, shown at `pictureAt` (a game's window, say).
class RecordingDesktop final : public Desktop {
public:
    explicit RecordingDesktop(TPoint pointer = {0, 0}, TRect screen = {0, 0, 1920, 1080});

    std::optional<std::string> InputProblem() const override { return inputProblem; }
    std::optional<std::string> CaptureProblem() const override { return captureProblem; }
    TPoint PointerPosition() override;
    bool MovePointer(TPoint to) override;
    bool LeftDown() override;
    bool LeftUp() override;
    bool TypeDigit(int digit) override;
    void ActivateWindowAt(TPoint point) override;
    void Wait(int milliseconds) override;
    bool CopyScreen(TPoint topLeft, Bitmap& into) override;
    std::optional<TRect> MonitorAt(TPoint) override { return screen; }

    static std::uint32_t ScreenPixel(int x, int y);
    std::uint32_t ShownPixel(int x, int y) const;

    TPoint pointer;
    TRect screen;
    std::optional<std::string> inputProblem;
    std::optional<std::string> captureProblem;
    std::vector<std::string> log;
    // How many more input calls (moves, presses, keys) are carried out
    // before one is refused with `refusal` as the reason; -1 for no end.
    // A refused call is logged as "refused " and what it was.
    int inputCallsLeft = -1;
    std::string refusal = "рабочий стол отказал";
    Bitmap picture;
    TPoint pictureAt;
    // Called after each LeftUp is logged: a test's game answering the click.
    std::function<void()> onLeftUp;

private:
    bool Carry(std::string call);
};

}  // namespace devyatik
