#include "win_desktop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "digit_keystrokes.h"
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

bool SendButton(DWORD flags) {
    // dx, dy, mouseData and dwExtraInfo stay 0 and there is no
    // MOUSEEVENTF_MOVE: the click falls where MovePointer has put the pointer.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput(1, &input, sizeof input) == 1;
}

// The system's own words for the last error, without the line break it ends with.
std::string LastErrorText() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length > 0 && text != nullptr) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), bytes, nullptr, nullptr);
    }
    if (text != nullptr) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out.empty() ? "код ошибки " + std::to_string(code) : out;
}

// The user's own Shift, Ctrl and Alt that are down now, in VkKeyScanEx's bits.
unsigned HeldModifiers() {
    unsigned held = 0;
    if (GetAsyncKeyState(VK_SHIFT) < 0) held |= winkeys::kShiftBit;
    if (GetAsyncKeyState(VK_CONTROL) < 0) held |= winkeys::kControlBit;
    if (GetAsyncKeyState(VK_MENU) < 0) held |= winkeys::kAltBit;
    return held;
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

bool WinDesktop::Refuse(const char* what) {
    refusal_ = std::string("Windows не приняла ") + what + ": " + LastErrorText() + ".";
    return false;
}

bool WinDesktop::MovePointer(TPoint to) {
    return SetCursorPos(to.X, to.Y) ? true : Refuse("движение указателя");
}

bool WinDesktop::LeftDown() { return SendButton(MOUSEEVENTF_LEFTDOWN) ? true : Refuse("нажатие кнопки мыши"); }
bool WinDesktop::LeftUp() { return SendButton(MOUSEEVENTF_LEFTUP) ? true : Refuse("отпускание кнопки мыши"); }

bool WinDesktop::TypeDigit(int digit) {
    if (digit < 1 || digit > 9) return false;
    // The key of the game's own layout, as the game's thread has it (a
    // French one puts the digits under Shift): games read WM_KEYDOWN, and
    // TranslateMessage makes the WM_CHAR for those that read characters.
    const HKL layout = GetKeyboardLayout(GetWindowThreadProcessId(GetForegroundWindow(), nullptr));
    const std::vector<winkeys::KeyStroke> strokes =
        winkeys::DigitKeyStrokes(digit, VkKeyScanExW(static_cast<wchar_t>(L'0' + digit), layout), HeldModifiers());
    std::vector<INPUT> inputs(strokes.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        KEYBDINPUT& key = inputs[i].ki;
        inputs[i].type = INPUT_KEYBOARD;
        key.wVk = strokes[i].VirtualKey;
        key.wScan = static_cast<WORD>(strokes[i].Character);
        key.dwFlags = (strokes[i].VirtualKey == 0 ? KEYEVENTF_UNICODE : 0) | (strokes[i].Up ? KEYEVENTF_KEYUP : 0);
    }
    const UINT count = static_cast<UINT>(inputs.size());
    return SendInput(count, inputs.data(), sizeof(INPUT)) == count ? true : Refuse("нажатие клавиши");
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
