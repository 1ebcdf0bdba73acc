#pragma once

#include <windows.h>

namespace devyatik {

// Layout pixels at 96 dots per inch turned into the monitor's pixels, so
// that the window keeps its proportions at 125 % or 150 %.
class DpiScale {
public:
    explicit DpiScale(int dpi = USER_DEFAULT_SCREEN_DPI) : dpi_(dpi) {}
    int Dpi() const { return dpi_; }
    int operator()(int pixels) const { return MulDiv(pixels, dpi_, USER_DEFAULT_SCREEN_DPI); }

private:
    int dpi_;
};

// Asks for per-monitor awareness where the manifest was not read, so that
// the pointer, clicks and screen copies work in the screen's own pixels.
void BecomeDpiAware();

// The dots per inch of the monitor the window is on (of the whole screen
// before Windows 10, which has no per-monitor value).
int WindowDpi(HWND window);

// The outer size of a window whose client area is `client`, at `dpi`.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace devyatik
