#include "win_desktop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "screen_area.h"

namespace devyatik {
namespace {

// A capture takes a window DC, a memory DC and a DIB section, and gives each
// back on every way out, failed or not: a process has a fixed quota of GDI
// handles, and once a leak has used it up nothing in it can draw any more,
// the program's own window included.

class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using DibSection = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// Keeps an object selected into a DC while it lives, then puts the DC's
// previous object back: an object still selected into a DC cannot be deleted.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (Ok()) SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    bool Ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// One area of the screen, copied by BitBlt into a 32-bit top-down DIB
// section whose memory is then read in place.
class ScreenCopy {
public:
    explicit ScreenCopy(TRect area);

    bool Ok() const { return pixels_ != nullptr; }
    // Row y of the area as 0x??RRGGBB: GDI leaves the top byte undefined.
    const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_; }

private:
    int width_;
    // Declared in the order they are made, so they are let go in reverse.
    WindowDc screen_;
    MemoryDc memory_;
    DibSection dib_;
    const std::uint32_t* pixels_ = nullptr;
};

ScreenCopy::ScreenCopy(TRect area) : width_(area.Right - area.Left), screen_(GetDesktopWindow()) {
    const int height = area.Bottom - area.Top;
    if (screen_.get() == nullptr) return;
    memory_.reset(CreateCompatibleDC(screen_.get()));
    if (memory_ == nullptr) return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height;  // negative: rows top to bottom, as in Bitmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // rows need no padding and a pixel is one word
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_.reset(CreateDIBSection(screen_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (dib_ == nullptr || bits == nullptr) return;

    {
        const Selection selected(memory_.get(), dib_.get());
        if (!selected.Ok()) return;
        // Plain SRCCOPY: CAPTUREBLT would add layered windows, which a game
        // board is not, and makes the pointer flicker on every copy.
        if (!BitBlt(memory_.get(), 0, 0, width_, height, screen_.get(), area.Left, area.Top, SRCCOPY)) return;
    }
    // GDI may batch drawing calls; the DIB's memory is only read after them.
    GdiFlush();
    pixels_ = static_cast<const std::uint32_t*>(bits);
}

// The rectangle around all monitors, in the same physical pixels as the
// pointer. With a monitor left of or above the main one it starts at
// negative coordinates.
TRect VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void SendButton(DWORD flags) {
    // dx, dy, mouseData and dwExtraInfo stay 0 and there is no
    // MOUSEEVENTF_MOVE: the click falls where MovePointer has put the pointer.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// The window program is per-monitor DPI-aware (its manifest and
// BecomeDpiAware say so; the tests call SetProcessDPIAware), so the pointer
// calls and BitBlt all speak physical pixels and nothing is scaled here.

TPoint WinDesktop::PointerPosition() {
    POINT p{};
    // Fails only while another desktop (the lock screen, a UAC prompt) has
    // the input; the corner is then as good an answer as any.
    if (!GetCursorPos(&p)) return {0, 0};
    return {p.x, p.y};
}

void WinDesktop::MovePointer(TPoint to) { SetCursorPos(to.X, to.Y); }

void WinDesktop::LeftDown() { SendButton(MOUSEEVENTF_LEFTDOWN); }
void WinDesktop::LeftUp() { SendButton(MOUSEEVENTF_LEFTUP); }

void WinDesktop::TypeDigit(int digit) {
    if (digit < 1 || digit > 9) return;
    // The main row's key as a virtual key: games read WM_KEYDOWN, and
    // TranslateMessage makes the WM_CHAR for those that read characters.
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = static_cast<WORD>('0' + digit);
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void WinDesktop::ActivateWindowAt(TPoint point) {
    HWND window = GetAncestor(WindowFromPoint({point.X, point.Y}), GA_ROOT);
    if (window == nullptr || window == GetForegroundWindow()) return;
    // Allowed while this program had the last input (the user's click or
    // key that asked for the move); otherwise Windows only flashes the
    // window, and the check after the move tells the user.
    SetForegroundWindow(window);
}

void WinDesktop::Wait(int milliseconds) {
    // SendInput has put the events into the system's input stream before it
    // returns, so unlike on X there is nothing to flush before sleeping.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

std::optional<TRect> WinDesktop::MonitorAt(TPoint point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint({point.X, point.Y}, MONITOR_DEFAULTTONEAREST), &info)) return std::nullopt;
    return TRect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
}

bool WinDesktop::CopyScreen(TPoint topLeft, Bitmap& into) {
    // Only the part on the virtual screen is copied: what BitBlt gives for
    // pixels off it differs between Windows versions and drivers.
    const TRect visible = VisiblePart(topLeft, into.Width, into.Height, VirtualScreen());
    if (visible.Right == visible.Left) {  // the whole area is off the screen
        std::fill(into.Pixels.begin(), into.Pixels.end(), kOffScreenColour);
        return true;
    }
    const ScreenCopy copy(visible);
    if (!copy.Ok()) return false;

    std::fill(into.Pixels.begin(), into.Pixels.end(), kOffScreenColour);
    const int width = visible.Right - visible.Left;
    for (int y = 0; y < visible.Bottom - visible.Top; ++y) {
        std::uint32_t* row = into.Pixels.data() +
                             static_cast<std::size_t>(visible.Top - topLeft.Y + y) * static_cast<std::size_t>(into.Width) +
                             static_cast<std::size_t>(visible.Left - topLeft.X);
        std::memcpy(row, copy.Row(y), static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
    return true;
}

}  // namespace devyatik
