// Checks the Win32 window from inside, on Windows or under wine: its title,
// size, place and style, every control's class, place, size, caption and
// font against the layout table, the tab chain, and the grid a move builds.
// The desktop is the recording fake, so nothing outside the window moves.
// Prints one line per check and "N passed, N failed" last; exits 0 only when
// nothing failed. With --keep the window stays open until closed.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check_report.h"
#include "recording_desktop.h"
#include "text.h"
#include "wide_text.h"
#include "win_main_window.h"
#include "window_layout.h"

using namespace devyatik;

namespace {

// Filled by the check functions below through Check; wWinMain turns it into the exit status with
// Finish.
CheckReport report;

void Check(bool ok, const std::string& what) { report.Check(ok, what); }

// wchar_t is 16 bits on Windows, so copying unit by unit keeps the UTF-16 as it is, surrogate
// pairs included.
std::string Narrow(std::wstring_view wide) { return Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

// Text beyond 255 characters is cut, since the buffer also holds the terminator.
std::string TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Narrow(text);
}

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Narrow(name);
}

std::string Text(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

// A child's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. The RECT is passed as two points, its
    // top-left and bottom-right corners, hence the 2.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Position and size are scaled apart and then added. Scaling left + width in one go could round to
// a different pixel, and Same allows no tolerance.
RECT Expected(const DpiScale& s, int left, int top, int width, int height) {
    return RECT{s(left), s(top), s(left) + s(width), s(top) + s(height)};
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string_view ExpectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Picture: return "TImage";
        case ControlKind::Button: return "Button";
        case ControlKind::Label: return "Static";
        case ControlKind::DropDownList: return "ComboBox";
        case ControlKind::Panel: return "TPanel";
    }
    return "";
}

void CheckWindow(WinMainWindow& window) {
    const HWND w = window.Handle();
    const DpiScale& s = window.Scale();
    std::printf("dots per inch: %d\n", s.Dpi());
    Check(TextOf(w) == kWindowTitle, "title \"" + TextOf(w) + "\"");
    RECT client;
    GetClientRect(w, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    Check(client.right == s(kClientWidth) && client.bottom == s(kClientHeight), "client area " + Text(client));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE));
    Check((exStyle & WS_EX_TOPMOST) != 0, "stays on top");
    Check((style & WS_SYSMENU) != 0 && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0,
          "a close box and no minimise or maximise box");
    Check((style & WS_THICKFRAME) != 0, "a sizeable frame");
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT outer;
    GetWindowRect(w, &outer);
    // Sums of opposite edges give twice the distance between the centres without halving. A window
    // from 560 to 1361 in a work area from 0 to 1920 gives 1921 - 1920 = 1, half a pixel off; the
    // limit of 2 allows one whole pixel.
    const long dx = (outer.left + outer.right) - (work.left + work.right);
    const long dy = (outer.top + outer.bottom) - (work.top + work.bottom);
    Check(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2, "centred on the work area " + Text(work) + ": " + Text(outer));
}

void CheckControls(WinMainWindow& window) {
    const DpiScale& s = window.Scale();
    for (const ControlName each : ControlName::All()) {
        // The free function Control gives the layout table's entry, while window.Control gives the
        // live handle; the checks below compare the two.
        const ControlPlace& place = Control(each);
        const std::string name(place.Name);
        const HWND control = window.Control(each);
        // The other checks need a handle, so a missing control costs one failure and the loop goes
        // on to the next.
        if (control == nullptr) {
            Check(false, name + " exists");
            continue;
        }
        const RECT at = PlaceIn(control);
        Check(Same(at, Expected(s, place.Left, place.Top, place.Width, place.Height)), name + " at " + Text(at));
        Check(ClassOf(control) == ExpectedClass(place.Kind), name + " is a " + ClassOf(control));
        if (place.Kind == ControlKind::Button || place.Kind == ControlKind::Label)
            Check(TextOf(control) == place.Caption, name + " reads \"" + TextOf(control) + "\"");
        LOGFONTW font{};
        const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        // WM_GETFONT gives null for a control still on the system font. GetObjectW returns the
        // number of bytes it stored, so a full LOGFONTW shows that the fields can be read.
        const bool hasFont = handle != nullptr && GetObjectW(handle, sizeof font, &font) == sizeof font;
        // A negative lfHeight asks for character height instead of cell height, so the scaled
        // pixel size is compared with its sign turned.
        if (place.Kind != ControlKind::Picture && place.Kind != ControlKind::Panel)
            Check(hasFont && Narrow(font.lfFaceName) == kFontFace && font.lfHeight == -s(kFontPixels),
                  name + " in " + (hasFont ? Narrow(font.lfFaceName) + " " + std::to_string(-font.lfHeight) + " px"
                                           : std::string("the system font")));
    }
    const HWND levels = window.Control("cmbAutomaticLevel");
    std::string items;
    const auto count = static_cast<int>(SendMessageW(levels, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t item[64] = {};
        // CB_GETLBTEXT takes no buffer size, so the length is asked first. It leaves out the
        // terminator: 63 characters still fit, and a longer item stays blank and fails the
        // comparison below.
        if (SendMessageW(levels, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 64)
            SendMessageW(levels, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        if (i > 0) items += '|';
        items += Narrow(item);
    }
    // One joined string checks the number, order and wording of the items together.
    Check(items == "Отсутствует|Уровень №1|Уровень №2|Уровень №3", "levels " + items);
    Check(SendMessageW(levels, CB_GETCURSEL, 0, 0) == 0, "the first level chosen");
    Check(SendMessageW(window.Control("cmbSteps"), CB_GETCOUNT, 0, 0) == 0, "no moves at start");
}

void CheckTabChain(WinMainWindow& window) {
    std::string chain;
    HWND at = window.Control("btn1");
    // Six rounds cover the five tab stops and the step back to btn1, which shows that the chain
    // closes.
    for (int i = 0; i < 6 && at != nullptr; ++i) {
        for (const ControlName each : ControlName::All())
            if (window.Control(each) == at) chain += std::string(i > 0 ? " " : "") + std::string(Control(each).Name);
        at = GetNextDlgTabItem(window.Handle(), at, FALSE);
    }
    Check(chain == "btn1 btn2 btn3 cmbAutomaticLevel cmbSteps btn1", "tab chain " + chain);
}

void CheckGrid(WinMainWindow& window) {
    // This has to come before the button command below, which builds the cells.
    Check(window.Cell(0, 0) == nullptr, "no cells before the first move");
    // "Сделать ход" on the empty board: no move, and the grid is built.
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.Control("btn3")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window.Control("btn3")));
    // SendMessageW returns only after the window has handled the command, so the cells can be
    // examined without pumping messages.
    const DpiScale& s = window.Scale();
    int placed = 0, empty = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const HWND cell = window.Cell(x, y);
            // A missing cell adds to neither count, so both totals fall short of 81.
            if (cell == nullptr) continue;
            if (GetParent(cell) == window.Control("pnlMap") &&
                Same(PlaceIn(cell), Expected(s, CellLeft(x), CellTop(y), kCellSize, kCellSize)))
                ++placed;
            if (IsWindowEnabled(cell) && ClassOf(cell) == "TMyPanel") ++empty;
        }
    }
    Check(placed == 81, std::to_string(placed) + " cells of 81 in their places in pnlMap");
    Check(empty == 81, std::to_string(empty) + " cells of 81 empty and enabled");
    Check(SendMessageW(window.Control("cmbSteps"), CB_GETCOUNT, 0, 0) == 0, "no move on an empty board");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // This comes before any window exists, because Windows fixes how it scales a window's
    // coordinates when the window is created.
    BecomeDpiAware();
    // Declared before the window that is given it, so it is destroyed after that window.
    RecordingDesktop desktop;
    WinMainWindow window(instance, desktop);
    window.Show(SW_SHOWNOACTIVATE);
    CheckWindow(window);
    CheckControls(window);
    CheckTabChain(window);
    // CheckGrid goes last because it presses a button; the checks before it expect the window as
    // it starts.
    CheckGrid(window);
    // The status is settled before the optional message loop, so nothing done by hand in a kept
    // window changes it.
    const int status = report.Finish();
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The full command line has the program at index 0, so the option is at 1. It is compared
    // before LocalFree releases the strings.
    const bool keep = argv != nullptr && argc > 1 && std::wstring_view(argv[1]) == L"--keep";
    LocalFree(argv);
    if (keep) {
        MSG message;
        // GetMessageW returns 0 for WM_QUIT and -1 on an error; comparing with > 0 ends the loop
        // on both.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // A message the window has taken itself must not be dispatched a second time.
            if (window.PreTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return status;
}
