// Checks the Windows desktop backend against the real Win32 calls, on
// Windows or under wine: the pointer, a click, screen copies inside and
// across the edges of the virtual screen, the backend the factory picks, and
// the core's move search as MinGW builds it. Prints one line per check and
// "N passed, N failed" last; exits 0 only when nothing failed.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "check_report.h"
#include "desktop_factory.h"
#include "helper.h"
#include "win_desktop.h"

using namespace devyatik;

namespace {

CheckReport report;

void Check(bool ok, const std::string& what) { report.Check(ok, what); }

std::string Hex(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string Text(TPoint p) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", static_cast<int>(p.X), static_cast<int>(p.Y));
    return text;
}

// The test window: a frameless topmost popup whose top half is one colour
// and bottom half another, so that rows read upside down or a copy shifted
// by a pixel shows. Red and blue differ in both, so swapped channels show.
constexpr int kWindowWidth = 64;
constexpr int kWindowHeight = 40;
constexpr COLORREF kTopColour = RGB(0x12, 0xB4, 0x5A);
constexpr COLORREF kBottomColour = RGB(0xC8, 0x3C, 0x21);
constexpr std::uint32_t kTop = 0xFF12B45Au;
constexpr std::uint32_t kBottom = 0xFFC83C21u;

struct Clicks {
    int downs = 0;
    int ups = 0;
    TPoint downAt{-1, -1};  // in the window's own pixels
    WPARAM keyDown = 0;     // the last key pressed, and the character it made
    WPARAM character = 0;
};
Clicks clicks;

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const RECT top{0, 0, kWindowWidth, kWindowHeight / 2};
    const RECT bottom{0, kWindowHeight / 2, kWindowWidth, kWindowHeight};
    HBRUSH topBrush = CreateSolidBrush(kTopColour);
    HBRUSH bottomBrush = CreateSolidBrush(kBottomColour);
    FillRect(dc, &top, topBrush);
    FillRect(dc, &bottom, bottomBrush);
    DeleteObject(topBrush);
    DeleteObject(bottomBrush);
    EndPaint(window, &paint);
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN:
        ++clicks.downs;
        clicks.downAt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return 0;
    case WM_LBUTTONUP:
        ++clicks.ups;
        return 0;
    case WM_KEYDOWN:
        clicks.keyDown = wParam;
        return 0;
    case WM_CHAR:
        clicks.character = wParam;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Dispatches this thread's messages until done() or the time is up.
template <class Done>
bool PumpUntil(Done done, int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(10);
    }
}

class TestWindow {
public:
    explicit TestWindow(TPoint at) {
        static const wchar_t* const windowClass = [] {
            WNDCLASSW c{};
            c.lpfnWndProc = TestWindowProc;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"DevyatikSelfTestWindow";
            RegisterClassW(&c);
            return c.lpszClassName;
        }();
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass, L"", WS_POPUP, at.X, at.Y,
                                  kWindowWidth, kWindowHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window_ == nullptr) return;
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
    }
    ~TestWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
        PumpUntil([] { return false; }, 50);  // let the screen behind it be redrawn
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool Shown() const { return window_ != nullptr; }

private:
    HWND window_ = nullptr;
};

// A window reaches the screen a little after it has painted (under wine,
// when its surface is flushed to the X server), so the area is copied again
// until `probe` shows `expected`, for at most a few seconds. The checks then
// look at the last copy; a copy that never shows it fails them.
bool CopyOnceShown(Desktop& desktop, TPoint topLeft, Bitmap& into, TPoint probe, std::uint32_t expected) {
    bool copied = false;
    PumpUntil(
        [&] {
            copied = desktop.CopyScreen(topLeft, into);
            return copied && into.Pixel(probe.X, probe.Y) == expected;
        },
        5000);
    return copied;
}

// A bitmap the copy must overwrite everywhere: neither colour of the test
// window, nor the off-screen colour, nor opaque.
Bitmap Unwritten(int width, int height) {
    Bitmap bitmap;
    bitmap.Resize(width, height, 0x00ABCDEFu);
    return bitmap;
}

void Expect(const Bitmap& bitmap, TPoint at, std::uint32_t expected, const std::string& what) {
    const std::uint32_t got = bitmap.Pixel(at.X, at.Y);
    Check(got == expected, what + ": bitmap pixel " + Text(at) + " is " + Hex(got) + ", expected " + Hex(expected));
}

void ExpectNotWindow(const Bitmap& bitmap, TPoint at, const std::string& what) {
    const std::uint32_t got = bitmap.Pixel(at.X, at.Y);
    Check(got != kTop && got != kBottom && got >> 24 == 0xFF,
          what + ": bitmap pixel " + Text(at) + " is " + Hex(got) + ", an opaque pixel of the screen behind");
}

TRect VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void PointerRoundTrip(WinDesktop& desktop) {
    const TPoint target{123, 45};
    desktop.MovePointer(target);
    const TPoint back = desktop.PointerPosition();
    Check(back == target, "the pointer moved to " + Text(target) + " is reported at " + Text(back));
}

// The window at (200, 150); the copy starts 10 pixels up and left of it and
// runs 10 past its other edges.
void CopyAroundWindow(WinDesktop& desktop) {
    const TestWindow window({200, 150});
    Check(window.Shown(), "a test window opens at (200, 150)");
    Bitmap copy = Unwritten(kWindowWidth + 20, kWindowHeight + 20);
    Check(CopyOnceShown(desktop, {190, 140}, copy, {40, 20}, kTop), "a copy around the window succeeds");
    Expect(copy, {10, 10}, kTop, "window's top-left pixel");
    Expect(copy, {73, 29}, kTop, "last pixel of the window's top half");
    Expect(copy, {10, 30}, kBottom, "first pixel of the window's bottom half");
    Expect(copy, {73, 49}, kBottom, "window's bottom-right pixel");
    ExpectNotWindow(copy, {9, 10}, "left of the window");
    ExpectNotWindow(copy, {10, 9}, "above the window");
    ExpectNotWindow(copy, {74, 49}, "right of the window");
    ExpectNotWindow(copy, {73, 50}, "below the window");
}

// A left click after a move lands on the window under the pointer, at the
// pointer: the click carries no coordinates of its own.
void ClickWherePointerIs(WinDesktop& desktop) {
    const TestWindow window({200, 150});
    PumpUntil([] { return false; }, 200);
    clicks = {};
    desktop.MovePointer({230, 165});
    desktop.LeftDown();
    desktop.LeftUp();
    desktop.Wait(10);
    PumpUntil([] { return clicks.ups > 0; }, 3000);
    Check(clicks.downs == 1 && clicks.ups == 1, "one press and one release reach the window under the pointer (" +
                                                    std::to_string(clicks.downs) + " and " +
                                                    std::to_string(clicks.ups) + ")");
    Check(clicks.downAt == TPoint{30, 15}, "the press lands at the pointer, window pixel " + Text(clicks.downAt));
}

// A typed digit reaches the window the backend gave the keyboard to, as the
// digit's key and the character it makes.
void TypeIntoWindowAtPoint(WinDesktop& desktop) {
    const TestWindow window({200, 150});
    PumpUntil([] { return false; }, 200);
    clicks = {};
    desktop.ActivateWindowAt({230, 165});
    desktop.TypeDigit(7);
    PumpUntil([] { return clicks.character != 0; }, 3000);
    Check(clicks.keyDown == '7', "the digit's key reaches the window under the point (key " +
                                     std::to_string(clicks.keyDown) + ")");
    Check(clicks.character == L'7', "and makes the character 7 (" + std::to_string(clicks.character) + ")");
}

// Over the virtual screen's top-left corner: the part off it is the
// off-screen colour, the part on it comes from the screen, each in its place.
void CopyAcrossTopLeft(WinDesktop& desktop, TRect screen) {
    const TestWindow window({screen.Left, screen.Top});
    Bitmap copy = Unwritten(40, 40);
    Check(CopyOnceShown(desktop, {screen.Left - 10, screen.Top - 10}, copy, {20, 15}, kTop),
          "a copy across the top-left corner succeeds");
    Expect(copy, {0, 0}, Desktop::kOffScreenColour, "first pixel, off the screen");
    Expect(copy, {9, 10}, Desktop::kOffScreenColour, "left of the screen");
    Expect(copy, {10, 9}, Desktop::kOffScreenColour, "above the screen");
    Expect(copy, {39, 9}, Desktop::kOffScreenColour, "above the screen, last column");
    Expect(copy, {10, 10}, kTop, "the screen's top-left pixel");
    Expect(copy, {39, 29}, kTop, "window's top half");
    Expect(copy, {10, 30}, kBottom, "window's bottom half");
}

// Over the bottom-right corner, the window in that corner.
void CopyAcrossBottomRight(WinDesktop& desktop, TRect screen) {
    const TestWindow window({screen.Right - kWindowWidth, screen.Bottom - kWindowHeight});
    Bitmap copy = Unwritten(40, 40);
    Check(CopyOnceShown(desktop, {screen.Right - 30, screen.Bottom - 30}, copy, {29, 29}, kBottom),
          "a copy across the bottom-right corner succeeds");
    Expect(copy, {29, 29}, kBottom, "the screen's bottom-right pixel");
    Expect(copy, {0, 0}, kTop, "window's top half");
    Expect(copy, {30, 29}, Desktop::kOffScreenColour, "right of the screen");
    Expect(copy, {29, 30}, Desktop::kOffScreenColour, "below the screen");
    Expect(copy, {39, 39}, Desktop::kOffScreenColour, "last pixel, off the screen");
}

void CopyAllOffScreen(WinDesktop& desktop, TRect screen) {
    Bitmap copy = Unwritten(8, 8);
    const bool copied = desktop.CopyScreen({screen.Right + 5, screen.Top}, copy);
    bool allOff = true;
    for (std::uint32_t pixel : copy.Pixels) allOff = allOff && pixel == Desktop::kOffScreenColour;
    Check(copied && allOff, "an area wholly right of the screen is copied as the off-screen colour");
}

void FactoryPicksWinDesktop() {
    _putenv("DEVYATIK_DESKTOP=");  // removes it: the choice must not be forced
    const std::unique_ptr<Desktop> desktop = MakeDesktop("windows");
    Check(dynamic_cast<WinDesktop*>(desktop.get()) != nullptr, "the factory gives the Qt platform \"windows\" a WinDesktop");
    Check(desktop && !desktop->InputProblem() && !desktop->CaptureProblem(), "a WinDesktop reports no problem");
}

void CoreFindsAMove() {
    THelper helper;
    helper.SetDigitMap(std::string_view(
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079"));
    helper.Run();
    const TCellInfo step = helper.Step();
    Check(step.Point == TSmallPoint{5, 0} && step.Value == 8,
          "the core's first move is 8 at column 5, row 0; found " + std::to_string(step.Value) + " at " +
              std::to_string(step.Point.x) + ", " + std::to_string(step.Point.y));
    Check(helper.GetCellValue({5, 0}) == 8, "the move is written into the board");
}

void Guarded(const char* name, void (*test)()) {
    try {
        test();
    } catch (const std::exception& e) {
        Check(false, std::string(name) + " threw: " + e.what());
    }
}

WinDesktop desktop;
TRect screen;

}  // namespace

int main() {
    // The window program is DPI-aware through Qt, and the backend relies on
    // that: without it Windows would scale the coordinates given here.
    SetProcessDPIAware();
    screen = VirtualScreen();
    std::printf("virtual screen (%d, %d) - (%d, %d)\n", static_cast<int>(screen.Left), static_cast<int>(screen.Top),
                static_cast<int>(screen.Right), static_cast<int>(screen.Bottom));

    Guarded("pointer", [] { PointerRoundTrip(desktop); });
    Guarded("copy around a window", [] { CopyAroundWindow(desktop); });
    Guarded("click", [] { ClickWherePointerIs(desktop); });
    Guarded("typed digit", [] { TypeIntoWindowAtPoint(desktop); });
    Guarded("copy across the top-left corner", [] { CopyAcrossTopLeft(desktop, screen); });
    Guarded("copy across the bottom-right corner", [] { CopyAcrossBottomRight(desktop, screen); });
    Guarded("copy off the screen", [] { CopyAllOffScreen(desktop, screen); });
    Guarded("factory", FactoryPicksWinDesktop);
    Guarded("core", CoreFindsAMove);

    return report.Finish();
}
