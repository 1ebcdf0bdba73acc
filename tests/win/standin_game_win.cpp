// The stand-in game of tests/e2e/standin_game.cpp as a Win32 program, so
// that the window program's moves can be tested under wine (or on Windows)
// through Windows' own pointer and click path. Same board, same picker, same
// command line, same log lines and board file; only the default look.
//
//   standin_game_win --at X,Y --puzzle DIGITS81 --log FILE --board FILE [--typed]
//   standin_game_win --backdrop     a full-screen coloured window to sit on
//
// --at places the client area's top-left corner: the window has no frame.
// FILE may be a Unix path (/tmp/x), which is read as wine's Z:\tmp\x, so a
// test under wine passes its own paths unchanged.

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr int kMargin = 40;
constexpr int kPitch = 53;
constexpr int kBoard = 9 * kPitch;
constexpr int kSide = kBoard + 2 * kMargin;
constexpr int kPickerStep = 30;
constexpr int kDigitPixels = 28;
constexpr int kPickerDigitPixels = 18;

constexpr COLORREF kBackground = RGB(250, 245, 230);
constexpr COLORREF kCellLine = RGB(150, 150, 150);
constexpr COLORREF kBlockLine = RGB(0, 0, 0);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPickerBackground = RGB(255, 255, 200);
constexpr COLORREF kSelectedCell = RGB(200, 220, 250);
constexpr COLORREF kBackdrop = RGB(0x3a, 0x6e, 0x8f);

// Owners of the GDI objects a paint makes: each deleted when it goes.
template <class Handle>
class GdiObject {
public:
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() {
        if (handle_ != nullptr) DeleteObject(handle_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    Handle Get() const { return handle_; }

private:
    Handle handle_;
};

class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

class Painting {
public:
    explicit Painting(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~Painting() { EndPaint(window_, &paint_); }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

void Fill(HDC dc, RECT area, COLORREF colour) {
    const GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.Get());
}

// Tahoma: the face wine brings along, so the digits look the same in every prefix.
HFONT DigitFont(int pixels) {
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

void DrawDigit(HDC dc, RECT area, int digit) {
    wchar_t text[2] = {static_cast<wchar_t>(L'0' + digit), 0};
    DrawTextW(dc, text, 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A Unix path (as a test under wine gives it) becomes the same file on
// wine's Z: drive, which is the Unix root; anything else is used as it is.
std::wstring WindowsPath(std::wstring path) {
    if (path.empty() || path[0] != L'/') return path;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return L"Z:" + path;
}

// Binary, so that lines end in '\n' alone, as the Linux game writes them and
// the tests compare them.
void WriteText(const std::wstring& path, const wchar_t* mode, std::string_view text) {
    if (path.empty()) return;
    FILE* file = _wfopen(path.c_str(), mode);
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

struct Point {
    int X;
    int Y;
};

class StandInGame {
public:
    // `typed`: no picker; a click selects a cell and a typed digit fills it.
    StandInGame(std::wstring_view puzzle, std::wstring logPath, std::wstring boardPath, bool typed)
        : logPath_(WindowsPath(std::move(logPath))), boardPath_(WindowsPath(std::move(boardPath))), typed_(typed) {
        for (std::size_t i = 0; i < cells_.size() && i < puzzle.size(); ++i)
            cells_[i] = puzzle[i] >= L'1' && puzzle[i] <= L'9' ? puzzle[i] - L'0' : 0;
        SaveBoard();
    }

    void Paint(HDC dc) const {
        Fill(dc, {0, 0, kSide, kSide}, kBackground);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kInk);
        const GdiObject<HFONT> font(DigitFont(kDigitPixels));
        const GdiObject<HPEN> cellPen(CreatePen(PS_SOLID, 1, kCellLine));
        const Selected useFont(dc, font.Get());
        const Selected usePen(dc, cellPen.Get());
        const Selected hollow(dc, GetStockObject(NULL_BRUSH));
        for (int i = 0; i < 81; ++i) {
            const RECT cell = CellRect(i);
            if (selected_ == i) Fill(dc, cell, kSelectedCell);
            // The outline's last pixels on the cell's own right and bottom edge, as the Linux game draws it.
            Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
            if (cells_[i] != 0) DrawDigit(dc, cell, cells_[i]);
        }
        // Lines 3 pixels wide, centred on the block edges and a pixel past their ends.
        for (int k = 0; k <= 3; ++k) {
            const int at = kMargin + k * 3 * kPitch;
            Fill(dc, {at - 1, kMargin - 1, at + 2, kMargin + kBoard + 2}, kBlockLine);
            Fill(dc, {kMargin - 1, at - 1, kMargin + kBoard + 2, at + 2}, kBlockLine);
        }
        if (picker_) PaintPicker(dc, PickerCentre(*picker_));
    }

    // Returns whether the window must be drawn again.
    bool Click(Point at, Point screen) {
        const std::string where = " at " + std::to_string(screen.X) + "," + std::to_string(screen.Y);
        if (picker_) {
            const int cell = *picker_;
            picker_.reset();
            for (int d = 1; d <= 9; ++d) {
                if (!Contains(DigitSquare(PickerCentre(cell), d), at)) continue;
                cells_[cell] = d;
                // The board first: a test that has seen the click logged
                // reads the board straight after.
                SaveBoard();
                Log("write " + std::to_string(d) + " to " + CellName(cell) + where);
                return true;
            }
            Log("miss" + where);
            return true;
        }
        const Point onBoard{at.X - kMargin, at.Y - kMargin};
        if (onBoard.X < 0 || onBoard.Y < 0 || onBoard.X >= kBoard || onBoard.Y >= kBoard) {
            Log("off the board" + where);
            return false;
        }
        const int cell = onBoard.Y / kPitch * 9 + onBoard.X / kPitch;
        if (cells_[cell] != 0) {
            Log("filled cell " + CellName(cell) + where);
            return false;
        }
        if (typed_) {
            selected_ = cell;
            Log("select " + CellName(cell) + where);
            return true;
        }
        picker_ = cell;
        Log("open " + CellName(cell) + where);
        return true;
    }

    bool Typed() const { return typed_; }

    // A character typed: a digit fills the selected cell. Returns whether
    // the window must be drawn again.
    bool Type(wchar_t character) {
        if (!typed_ || !selected_ || character < L'1' || character > L'9') return false;
        const int d = character - L'0';
        cells_[*selected_] = d;
        SaveBoard();
        Log("type " + std::to_string(d) + " to " + CellName(*selected_));
        return true;
    }

private:
    static RECT CellRect(int cell) {
        const int left = kMargin + cell % 9 * kPitch;
        const int top = kMargin + cell / 9 * kPitch;
        return {left, top, left + kPitch, top + kPitch};
    }

    static std::string CellName(int cell) { return std::to_string(cell % 9) + "," + std::to_string(cell / 9); }

    static Point PickerCentre(int cell) {
        const int row = cell / 9;
        Point c{kMargin + cell % 9 * kPitch + 26, kMargin + row * kPitch + 26};
        if (row == 0) c.Y += 30;
        if (row == 8) c.Y -= 45;
        return c;
    }

    // 29 pixels square around the digit's place: its right and bottom edges
    // are pixels 14 past the centre, which still hit it.
    static RECT DigitSquare(Point centre, int digit) {
        const int x = centre.X + ((digit - 1) % 3 - 1) * kPickerStep;
        const int y = centre.Y + ((digit - 1) / 3 - 1) * kPickerStep;
        return {x - 14, y - 14, x + 15, y + 15};
    }

    static bool Contains(RECT r, Point p) { return p.X >= r.left && p.X < r.right && p.Y >= r.top && p.Y < r.bottom; }

    static void PaintPicker(HDC dc, Point c) {
        Fill(dc, {c.X - 45, c.Y - 45, c.X + 45, c.Y + 45}, kPickerBackground);
        const GdiObject<HFONT> font(DigitFont(kPickerDigitPixels));
        const Selected useFont(dc, font.Get());
        for (int d = 1; d <= 9; ++d) DrawDigit(dc, DigitSquare(c, d), d);
    }

    void Log(const std::string& line) const { WriteText(logPath_, L"ab", line + "\n"); }

    // Replaced whole, never truncated in place, so a reader never sees it half written.
    void SaveBoard() const {
        if (boardPath_.empty()) return;
        std::string text;
        for (const int v : cells_) text += static_cast<char>('0' + v);
        const std::wstring fresh = boardPath_ + L".new";
        WriteText(fresh, L"wb", text + "\n");
        MoveFileExW(fresh.c_str(), boardPath_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    std::array<int, 81> cells_{};
    std::optional<int> picker_;
    std::optional<int> selected_;
    std::wstring logPath_;
    std::wstring boardPath_;
    bool typed_;
};

// The game a window shows, handed over by CreateWindowExW and kept in the
// window's user data.
StandInGame* GameOf(HWND window) { return reinterpret_cast<StandInGame*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT OnNcCreate(HWND window, WPARAM wParam, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, WM_NCCREATE, wParam, lParam);
}

LRESULT OnPaint(HWND window) {
    const Painting painting(window);
    if (const StandInGame* game = GameOf(window)) game->Paint(painting.Dc());
    return 0;
}

LRESULT OnLeftButtonUp(HWND window, LPARAM lParam) {
    StandInGame* game = GameOf(window);
    if (game == nullptr) return 0;
    const Point at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    POINT screen{at.X, at.Y};
    ClientToScreen(window, &screen);
    if (game->Click(at, {static_cast<int>(screen.x), static_cast<int>(screen.y)}))
        InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT OnBackdropPaint(HWND window) {
    const Painting painting(window);
    RECT all;
    GetClientRect(window, &all);
    Fill(painting.Dc(), all, kBackdrop);
    return 0;
}

// Neither window takes the keyboard focus, not even when clicked, so the
// program under test keeps it; except the game with --typed, which must
// have it for the digit typed into it.
LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(window, wParam, lParam);
    case WM_PAINT:
        return OnPaint(window);
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_LBUTTONUP:
        return OnLeftButtonUp(window, lParam);
    case WM_MOUSEACTIVATE: {
        const StandInGame* game = GameOf(window);
        return game != nullptr && game->Typed() ? MA_ACTIVATE : MA_NOACTIVATE;
    }
    case WM_CHAR:
        if (StandInGame* game = GameOf(window); game != nullptr && game->Type(static_cast<wchar_t>(wParam)))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return OnBackdropPaint(window);
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND OpenWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, RECT at, void* data = nullptr,
                bool activates = false) {
    WNDCLASSW c{};
    c.lpfnWndProc = proc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.lpszClassName = className;
    RegisterClassW(&c);
    HWND window = CreateWindowExW(activates ? 0 : WS_EX_NOACTIVATE, className, title, WS_POPUP, at.left, at.top,
                                  at.right - at.left, at.bottom - at.top, nullptr, nullptr, c.hInstance, data);
    if (window != nullptr) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

std::wstring Option(int argc, wchar_t** argv, std::wstring_view name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) return argv[i + 1];
    return {};
}

bool Flag(int argc, wchar_t** argv, std::wstring_view name) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == name) return true;
    return false;
}

// "X,Y" -> the point; anything else -> (0, 0), as the Linux game leaves it.
Point ParsePoint(const std::wstring& text) {
    Point p{0, 0};
    if (std::swscanf(text.c_str(), L"%d,%d", &p.X, &p.Y) != 2) return {0, 0};
    return p;
}

int RunBackdrop() {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (OpenWindow(L"DevyatikStandInBackdrop", BackdropProc, L"Backdrop", screen) == nullptr) return 1;
    return RunMessageLoop();
}

int RunGame(int argc, wchar_t** argv) {
    StandInGame game(Option(argc, argv, L"--puzzle"), Option(argc, argv, L"--log"), Option(argc, argv, L"--board"),
                     Flag(argc, argv, L"--typed"));
    const Point at = ParsePoint(Option(argc, argv, L"--at"));
    if (OpenWindow(L"DevyatikStandInGame", GameProc, L"Stand-in game", {at.X, at.Y, at.X + kSide, at.Y + kSide},
                   &game, game.Typed()) == nullptr)
        return 1;
    return RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Screen pixels, not scaled ones: the log's coordinates are compared
    // with where the test or the program put the pointer.
    SetProcessDPIAware();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return 1;
    const int status = Flag(argc, argv, L"--backdrop") ? RunBackdrop() : RunGame(argc, argv);
    LocalFree(argv);
    return status;
}
