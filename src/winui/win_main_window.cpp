/*
 * Builds the main window from native and drawn controls, adds a 9 by 9 grid of cell windows, and
 * keeps everything scaled to the window's DPI. Messages reach Procedure, which finds the object
 * through the window's user data and hands them to Handle; clicks and list choices go on to
 * commands_, which draws back through the WindowView overrides further down. commands_ is made
 * last, and input that comes before it is ignored. controls_ is indexed like kControls, cells_ and
 * cellWindows_ by y * 9 + x. One font, owned here, serves controls and cells alike.
 */
#include "win_main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "input_box.h"
#include "wide_text.h"

namespace devyatik {
namespace {

constexpr wchar_t kWindowClass[] = L"TfrmMain";
// Both style values serve twice: to create the window and, in ApplyScale, to work out its outer
// size from the client size. Changed in one place only, they would give a client area of the wrong
// size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Control ids: clear of IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Escape.
constexpr int kFirstControlId = 100;
// Room for the level list's four items and a few moves when dropped down.
constexpr int kDroppedListHeight = 200;

// The same sum that CreateControls gives each control, so that OnCommand can compare ids by layout
// name: index 0 has id 100, index 3 has 103.
int ControlId(ControlName name) { return kFirstControlId + static_cast<int>(name.Index()); }

// The caller owns the font and deletes it. The minus sign makes kFontPixels the height of the
// characters themselves, without the leading that a positive height would include.
HFONT MakeFont(const DpiScale& s) {
    return CreateFontW(-s(kFontPixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(kFontFace).c_str());
}

// Null for the picture and the panel, which CreateControls makes through their own functions and
// not by a system class.
const wchar_t* ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return L"BUTTON";
        case ControlKind::Label: return L"STATIC";
        case ControlKind::DropDownList: return L"COMBOBOX";
        case ControlKind::Picture:
        case ControlKind::Panel: break;
    }
    return nullptr;
}

DWORD StyleFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return WS_TABSTOP | BS_PUSHBUTTON;
        case ControlKind::Label: return SS_LEFT | SS_NOPREFIX;
        // Without CBS_SORT, lines stay in the order they are added; the hints of MovesTooltip are
        // matched to the moves by that order.
        case ControlKind::DropDownList: return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        case ControlKind::Picture:
        case ControlKind::Panel: break;
    }
    return 0;
}

// A cell's digit is also its window text, for screen readers and for tools
// that look at the window from outside.
void SetCellText(HWND cell, std::uint8_t digit) { SetWindowTextW(cell, std::to_wstring(digit).c_str()); }

// Width and height are scaled on their own and then added to the scaled corner. Scaling the right
// and bottom edges instead could let rounding make equal cells differ by a pixel.
RECT PlaceOf(const DpiScale& s, int left, int top, int width, int height) {
    return RECT{s(left), s(top), s(left) + s(width), s(top) + s(height)};
}

}  // namespace

// Tooltips for the lines of the dropped-down list of moves: why each move
// was possible, as the Qt window shows them.
class WinMainWindow::MovesTooltip {
public:
    // When the list or the tooltip can't be had, tooltip_ stays null and Point returns at once;
    // Add and Clear still work, only no tip appears.
    explicit MovesTooltip(HWND combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        if (!GetComboBoxInfo(combo, &info) || info.hwndList == nullptr) return;
        list_ = info.hwndList;
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list_, nullptr,
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(combo, GWLP_HINSTANCE)), nullptr);
        if (tooltip_ == nullptr) return;
        // A tooltip breaks lines only once it has a maximum width; without this the CR LF put in
        // by Add would have no effect.
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
        tool_.cbSize = TTTOOLINFOW_V2_SIZE;  // accepted by every version of the common controls
        // The tooltip watches the list's mouse messages itself. The tool's rectangle is still
        // empty here, so nothing shows until Point gives it a line.
        tool_.uFlags = TTF_SUBCLASS;
        tool_.hwnd = list_;
        tool_.uId = 1;
        tool_.lpszText = empty_.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_));
        // ListProc gets this object as its data. The procedure and the id 1 together name the
        // subclass, and the destructor must pass the same pair to remove it.
        SetWindowSubclass(list_, ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    // ListProc holds a pointer to this object, so it has to leave the list before the object goes;
    // otherwise the next mouse move would call into freed memory.
    ~MovesTooltip() {
        if (list_ != nullptr) RemoveWindowSubclass(list_, ListProc, 1);
    }
    MovesTooltip(const MovesTooltip&) = delete;
    MovesTooltip& operator=(const MovesTooltip&) = delete;

    void Clear() {
        hints_.clear();
        // Takes the tip off the line it was on, so that no hint of the old moves stays for the new
        // ones.
        Point(-1);
    }
    // A hint of several steps keeps one step a line: tooltips break lines at CR LF.
    void Add(const std::wstring& hint) {
        std::wstring lines;
        for (const wchar_t c : hint) {
            if (c == L'\n') lines += L'\r';
            lines += c;
        }
        // The position in hints_ is the line's position in the list, so every move needs its Add,
        // even one with an empty hint.
        hints_.push_back(std::move(lines));
    }

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
        if (message == WM_MOUSEMOVE) {
            // The low word is the index of the nearest line, the high word 0 only when the point
            // lies inside the list. A move outside it therefore becomes -1, no line.
            const auto found = static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam));
            reinterpret_cast<MovesTooltip*>(data)->Point(HIWORD(found) == 0 ? static_cast<int>(LOWORD(found)) : -1);
        }
        // Passed on in any case: the list needs the move itself to follow the pointer with its
        // highlight.
        return DefSubclassProc(list, message, wParam, lParam);
    }

    // The tool is the line under the pointer: a new line, a new tip.
    void Point(int item) {
        // Moves within the same line stop here; otherwise each of them would set the tip anew.
        if (tooltip_ == nullptr || item == item_) return;
        item_ = item;
        RECT line{};
        // False for -1 and for a line without a hint. The rectangle then stays empty, which no
        // pointer can hit, and the text becomes the empty one.
        const bool known = item >= 0 && static_cast<std::size_t>(item) < hints_.size();
        if (known) SendMessageW(list_, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&line));
        tool_.rect = line;
        // The tooltip finds the tool by hwnd and uId. This message changes only its rectangle; the
        // text follows with the one below.
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool_));
        tool_.lpszText = known ? hints_[static_cast<std::size_t>(item)].data() : empty_.data();
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool_));
    }

    HWND list_ = nullptr;
    HWND tooltip_ = nullptr;
    TTTOOLINFOW tool_{};
    // The line the tool now covers, an index into both the list and hints_; -1 for none.
    int item_ = -1;
    // The tool's text while no line is known. A member, since lpszText takes a pointer to writable
    // characters that has to stay valid.
    std::wstring empty_;
    std::vector<std::wstring> hints_;
};

// The order of the last three calls matters: ApplyScale places controls that must exist, and
// FormCreate centres the window by the size ApplyScale gave it, then leaves commands_ with a
// finished window to draw on.
WinMainWindow::WinMainWindow(HINSTANCE instance, Desktop& desktop) : instance_(instance), desktop_(desktop) {
    RegisterDrawnControls(instance);
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = Procedure;
    c.hInstance = instance;
    c.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    // The small icon is loaded at its own size, so that Windows need not shrink the large one for
    // the caption.
    c.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background may be a system colour's index plus one; the one is added because 0 would
    // mean no background at all.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = kWindowClass;
    RegisterClassExW(&c);  // a second window in the process finds it registered

    // Passing this lets Procedure store the object at WM_NCCREATE. The default size is
    // provisional, and without WS_VISIBLE the window stays hidden until Show.
    window_ = CreateWindowExW(kExStyle, kWindowClass, Wide(kWindowTitle).c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error("the window could not be created");
    CreateControls();
    ApplyScale();
    FormCreate();
}

WinMainWindow::~WinMainWindow() {
    // The tooltip goes first, while the list it has subclassed still exists.
    movesTooltip_.reset();
    if (window_ != nullptr) {
        // With the user data cleared, Procedure no longer finds the object, so the messages of
        // destruction get default handling and no quit message is posted from here.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Last, after the windows that draw with it are gone.
    if (font_ != nullptr) DeleteObject(font_);
}

void WinMainWindow::FormCreate() {
    // WindowView is a private base, so the conversion has to be made here, inside a member;
    // make_unique could not make it.
    commands_ = std::make_unique<WindowCommands>(desktop_, static_cast<WindowView&>(*this));
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Centred on the primary screen's work area, as the Qt window is.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT outer{};
    GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Half of the spare room goes on each side: a work area from 0 to 1920 and a window 400 wide
    // give a left edge of 760. Adding work.left and work.top allows for a taskbar at the left or
    // the top.
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinMainWindow::CreateControls() {
    // Made in tab order: Win32 tabs through the controls in the order they
    // were made, and the layout's order of declaration is another.
    std::array<std::size_t, kControls.size()> order{};
    // Indexes are sorted, not the controls: controls_ must keep the layout's order for Control to
    // find them by name.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        // A negative TabOrder goes behind the numbered ones. Tab orders 2, -1, 0 rank as 2, 1000,
        // 0, so the controls are made as the third, the first, the second.
        const auto rank = [](int tab) { return tab < 0 ? 1000 : tab; };
        return rank(kControls[a].TabOrder) < rank(kControls[b].TabOrder);
    });
    for (const std::size_t i : order) {
        const ControlPlace& place = kControls[i];
        HWND& control = controls_[i];
        // Provisional places: scale_ has not been read from the window yet, and ApplyScale places
        // everything again right after.
        const RECT r = PlaceOf(scale_, place.Left, place.Top, place.Width, place.Height);
        switch (place.Kind) {
            case ControlKind::Picture:
                control = CreatePreview(window_, preview_, r);
                break;
            case ControlKind::Panel:
                control = CreateBevelPanel(window_, r, scale_(2));
                break;
            default:
                control = CreateWindowExW(0, ClassFor(place.Kind), Wide(place.Caption).c_str(),
                                          WS_CHILD | WS_VISIBLE | StyleFor(place.Kind), r.left, r.top,
                                          r.right - r.left, r.bottom - r.top, window_,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)),
                                          instance_, nullptr);
                break;
        }
        // The makers of the picture and the panel are given no id, so it is set here; for the
        // others this repeats the one they were created with.
        SetWindowLongPtrW(control, GWLP_ID, kFirstControlId + static_cast<LONG_PTR>(i));
    }
    const HWND levels = Control("cmbAutomaticLevel");
    for (const std::string_view item : kAutomaticLevelItems)
        SendMessageW(levels, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(levels, CB_SETCURSEL, 0, 0);
    movesTooltip_ = std::make_unique<MovesTooltip>(Control("cmbSteps"));
    // The first control to get the focus, when Show is called.
    focused_ = Control("btn1");
}

void WinMainWindow::PlaceControl(HWND control, const ControlPlace& place) {
    const DpiScale& s = scale_;
    if (place.Kind == ControlKind::DropDownList) {
        // A combo box's height is its dropped list's; the closed box takes
        // its height from the selection field, inside a 3-pixel edge.
        SetWindowPos(control, nullptr, s(place.Left), s(place.Top), s(place.Width), s(kDroppedListHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // -1 means the selection field and not a line of the list. A scaled height of 24 leaves 18
        // for the field, 3 pixels going to the edge above and 3 below.
        SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), s(place.Height) - 6);
        return;
    }
    SetWindowPos(control, nullptr, s(place.Left), s(place.Top), s(place.Width), s(place.Height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs once at creation and again at each change of DPI, and recomputes every place from the
// layout's own numbers, so rounding does not build up from one change to the next.
void WinMainWindow::ApplyScale() {
    scale_ = DpiScale(WindowDpi(window_));
    const HFONT old = font_;
    font_ = MakeFont(scale_);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        PlaceControl(controls_[i], kControls[i]);
    }
    SetBevelBorder(Control("pnlMap"), scale_(2));
    for (int i = 0; i < 81; ++i) {
        // The cells do not exist before the first ShowCells, which places them with the scale of
        // that moment.
        if (cellWindows_[static_cast<std::size_t>(i)] == nullptr) continue;
        const RECT r = PlaceOf(scale_, CellLeft(i % 9), CellTop(i / 9), kCellSize, kCellSize);
        SetWindowPos(cellWindows_[static_cast<std::size_t>(i)], nullptr, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(cellWindows_[static_cast<std::size_t>(i)], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    const SIZE outer = OuterSize(SIZE{scale_(kClientWidth), scale_(kClientHeight)}, kStyle, kExStyle, scale_.Dpi());
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
    // Only now that each control and cell has the new font: a window does not own the font set by
    // WM_SETFONT and would go on drawing with a deleted one.
    if (old != nullptr) DeleteObject(old);
}

void WinMainWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(focused_);
}

HWND WinMainWindow::Control(ControlName name) const { return controls_[name.Index()]; }

// Null outside 0 to 8, and also for a valid cell before the first ShowCells. Column 2 of row 1 is
// index 1 * 9 + 2 = 11.
HWND WinMainWindow::Cell(int x, int y) const {
    if (x < 0 || x > 8 || y < 0 || y > 8) return nullptr;
    return cellWindows_[static_cast<std::size_t>(y * 9 + x)];
}

// Meant to see a message before it is dispatched. Enter has to be caught ahead of
// IsDialogMessageW, which would turn it into a command with the id IDOK, and no button here has
// that id.
bool WinMainWindow::PreTranslate(MSG& message) {
    // Enter clicks the focused button, as Space does; a held Enter clicks
    // once, and Enter with Ctrl is left to others.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
        const HWND focus = GetFocus();
        for (const ControlName name : {ControlName("btn1"), ControlName("btn2"), ControlName("btn3")}) {
            if (focus != Control(name)) continue;
            // Bit 30 tells that the key was already down. A repeat is still reported as used, so
            // it does not go on to IsDialogMessageW.
            const bool repeated = (message.lParam & (1L << 30)) != 0;
            if (!repeated) OnCommand(ControlId(name), BN_CLICKED);
            return true;
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK WinMainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WinMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages can come before WM_NCCREATE, with no object stored yet, and during CreateWindowExW,
    // with window_ still null. Handle relies on window_, so both get default handling.
    if (self == nullptr || self->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Closed by the user: the destructor finds no window left to destroy.
        self->window_ = nullptr;
        // Takes the parameter, as window_ has just been cleared.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT WinMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case kCellDoubleClicked:
            // wParam is the cell's index: 40 is column 4, row 4, the middle of the grid.
            if (commands_ && wParam < 81) {
                const int i = static_cast<int>(wParam);
                commands_->StepCell(TPoint{i % 9, i / 9});
            }
            return 0;
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back to the same control.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                // Only a control's focus is remembered; when the focus is elsewhere, the earlier
                // choice stands.
                if (focus != nullptr && IsChild(window_, focus)) focused_ = focus;
            } else if (focused_ != nullptr) {
                SetFocus(focused_);
            }
            // Default handling would give the focus to the window itself on activation and undo
            // the SetFocus above.
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// Called for WM_COMMAND and directly by PreTranslate for Enter. Ids that match no branch, such as
// the dialog manager's IDOK and IDCANCEL, do nothing.
void WinMainWindow::OnCommand(int id, int notification) {
    if (!commands_) return;
    if (id == ControlId("btn1") && notification == BN_CLICKED) {
        commands_->LoadBoard();
    } else if (id == ControlId("btn2") && notification == BN_CLICKED) {
        commands_->Capture();
    } else if (id == ControlId("btn3") && notification == BN_CLICKED) {
        commands_->MakeMove();
    } else if ((id == ControlId("cmbAutomaticLevel") || id == ControlId("cmbSteps")) &&
               notification == CBN_SELCHANGE) {
        // Both lists choose the level, from the level list's selection;
        // CBN_SELCHANGE comes of the user's choice only, never of CB_SETCURSEL.
        commands_->ChooseAutomaticLevel(
            static_cast<int>(SendMessageW(Control("cmbAutomaticLevel"), CB_GETCURSEL, 0, 0)));
    }
}

void WinMainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    (void)dpi;  // read again by ApplyScale, from the window
    // The suggested position is kept, but the size is only passing: ApplyScale sets its own,
    // worked out from the scaled client size.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyScale();
}

std::u16string WinMainWindow::AskBoardText(const BoardOffer& offer) {
    const std::wstring text = AskInInputBox(window_, font_, scale_, offer);
    return std::u16string(text.begin(), text.end());
}

void WinMainWindow::ShowMessage(MessageKind kind, std::string_view text) {
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : MB_ICONWARNING;
    MessageBoxW(window_, Wide(text).c_str(), Wide(kWindowTitle).c_str(), MB_OK | icon);
}

void WinMainWindow::ShowPreview(const Bitmap& bitmap) {
    // The same member that CreateControls handed to the picture control; it is overwritten in
    // place and the control then told to repaint at once.
    preview_ = bitmap;
    InvalidateRect(Control("Image1"), nullptr, TRUE);
    UpdateWindow(Control("Image1"));
}

// The first call makes the 81 cell windows, later ones only refresh them. The look is filled in
// before CreateCell, which receives it.
void WinMainWindow::ShowCells(const CellGrid& grid) {
    for (int i = 0; i < 81; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CellLook& look = cells_[k];
        look = CellLook{i, grid.Cells[k].Digit, grid.Cells[k].Empty, font_};
        if (cellWindows_[k] == nullptr) {
            cellWindows_[k] = CreateCell(Control("pnlMap"), look,
                                         PlaceOf(scale_, CellLeft(i % 9), CellTop(i / 9), kCellSize, kCellSize));
            SetWindowLongPtrW(cellWindows_[k], GWLP_ID, 1000 + i);
        }
        SetCellText(cellWindows_[k], look.Digit);
        // A disabled window gets no mouse input, so only cells marked Empty can be double-clicked.
        EnableWindow(cellWindows_[k], look.Empty ? TRUE : FALSE);
        InvalidateRect(cellWindows_[k], nullptr, FALSE);
    }
    // Drawn now: a move at level 2 or 3 keeps the window busy for its waits.
    UpdateWindow(Control("pnlMap"));
}

void WinMainWindow::ShowCellDigit(int x, int y, std::uint8_t digit) {
    const HWND cell = Cell(x, y);
    // Out of range or before the first ShowCells there is no cell, and the digit is dropped.
    // Otherwise only the digit changes: Empty stays as it was, and the cell stays enabled or
    // disabled with it.
    if (cell == nullptr) return;
    cells_[static_cast<std::size_t>(y * 9 + x)].Digit = digit;
    SetCellText(cell, digit);
    InvalidateRect(cell, nullptr, FALSE);
}

void WinMainWindow::ClearMoves() {
    // The list and its hints are emptied together, since they are matched by position alone.
    SendMessageW(Control("cmbSteps"), CB_RESETCONTENT, 0, 0);
    movesTooltip_->Clear();
}

void WinMainWindow::AddMove(std::string_view text, std::string_view hint) {
    const HWND moves = Control("cmbSteps");
    const LRESULT index = SendMessageW(moves, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    movesTooltip_->Add(Wide(hint));
    // The newest move is the one selected, and shown while the list is closed.
    SendMessageW(moves, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void WinMainWindow::SelectAutomaticLevel(int index) {
    SendMessageW(Control("cmbAutomaticLevel"), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// In the title, so that the line needs no room of its own in the window.
void WinMainWindow::ShowStatus(std::string_view text) {
    const std::string title = text.empty() ? std::string(kWindowTitle) : std::string(kWindowTitle) + " — " + std::string(text);
    SetWindowTextW(window_, Wide(title).c_str());
}

// The click into the game took the keyboard with it; this program had the
// last input, so Windows lets it take the foreground back.
void WinMainWindow::TakeKeyboardBack() { SetForegroundWindow(window_); }

// The process is DPI-aware, so the rectangle is in the pointer's pixels.
std::optional<TRect> WinMainWindow::FrameOnScreen() const {
    RECT r{};
    // A hidden window has no frame to report, and neither has one the user closed, whose window_
    // is null.
    if (!IsWindowVisible(window_) || !GetWindowRect(window_, &r)) return std::nullopt;
    return TRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace devyatik
