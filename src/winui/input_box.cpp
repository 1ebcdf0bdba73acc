/*
 * Asks for the board's digits in a modal dialog and returns the text typed. One BoxState on
 * AskInInputBox's stack carries everything: its address goes in as the dialog's parameter, InitBox
 * stores it in the window, and later messages read it from there. That holds because the modal
 * call returns only after the dialog has ended. Doubtful cells appear in a tooltip that the code
 * shows and hides itself, first from a timer and then on a move or an answer.
 */
#include "input_box.h"

#include <commctrl.h>

#include <array>
#include <vector>

#include "wide_text.h"
#include "window_layout.h"

namespace devyatik {
namespace {

constexpr int kEditId = 100;
constexpr UINT_PTR kDoubtsTimer = 1;
// Long enough for the box to be shown and activated, short enough to seem
// to come with it.
constexpr UINT kDoubtsShownAfterMs = 250;

// The box's layout at 96 dots per inch, in the spirit of the window's.
constexpr int kBoxWidth = 274;
constexpr int kBoxHeight = 95;
// Left, top, right, bottom. The margins come out at 10 (274 - 264 and 95 - 85), and both buttons
// are 75 by 25 with 6 between them.
constexpr RECT kPromptPlace{10, 10, 264, 23};
constexpr RECT kEditPlace{10, 28, 264, 49};
constexpr RECT kOkPlace{108, 60, 183, 85};
constexpr RECT kCancelPlace{189, 60, 264, 85};

// The font and the offer are borrowed. Tool.lpszText points into Doubts, so that string must not
// change once the tool is set up. Tool is kept because the tracking messages name the tool by its
// hwnd and uId.
struct BoxState {
    HFONT Font;
    DpiScale Scale;
    const BoardOffer* Offer;
    std::wstring Doubts;
    std::wstring Result;
    HWND Tooltip = nullptr;
    TTTOOLINFOW Tool{};
};

HWND Control(HWND box, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, RECT place,
             int id, const BoxState& state) {
    const DpiScale& s = state.Scale;
    // Width and height are scaled by themselves, not as the difference of scaled edges, so equal
    // controls stay equal: at 120 dpi both buttons are 94 wide (93.75 rounded). For a child window
    // the menu argument carries the control's id.
    const HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, s(place.left),
                                         s(place.top), s(place.right - place.left), s(place.bottom - place.top), box,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
    return control;
}

// The box's client area at its size, centred over its owner.
void PlaceBox(HWND box, const DpiScale& s) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    const SIZE outer = OuterSize(SIZE{s(kBoxWidth), s(kBoxHeight)}, style, exStyle, s.Dpi());
    RECT around{};
    const HWND owner = GetWindow(box, GW_OWNER);
    // Without an owner, or without its rectangle, the box is centred in the work area.
    if (owner == nullptr || !GetWindowRect(owner, &around)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    // A box wider than its owner overhangs evenly: an owner from 100 to 314 and a box 290 wide
    // give 100 + (214 - 290) / 2 = 62.
    const int left = around.left + (around.right - around.left - outer.cx) / 2;
    const int top = around.top + (around.bottom - around.top - outer.cy) / 2;
    SetWindowPos(box, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The cells to check, said at once under the edit line rather than only
// when the pointer happens to rest on it.
void PrepareDoubts(HWND box, HWND edit, BoxState& state) {
    state.Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, box, nullptr,
                                    reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
    // The box works without the hint: no timer is started, and the show and hide functions test
    // for null.
    if (state.Tooltip == nullptr) return;
    state.Tool.cbSize = TTTOOLINFOW_V2_SIZE;  // accepted by every version of the common controls
    // TTF_TRACK leaves showing to TTM_TRACKACTIVATE instead of hovering, TTF_ABSOLUTE keeps the
    // tip exactly where it is put, and TTF_IDISHWND says that uId is a window handle.
    state.Tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    state.Tool.hwnd = box;
    state.Tool.uId = reinterpret_cast<UINT_PTR>(edit);
    state.Tool.lpszText = state.Doubts.data();
    SendMessageW(state.Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&state.Tool));
    SetTimer(box, kDoubtsTimer, kDoubtsShownAfterMs, nullptr);
}

void ShowDoubts(HWND box, BoxState& state) {
    // A window timer repeats. Left running, it would bring the hint back a quarter of a second
    // after a move had hidden it.
    KillTimer(box, kDoubtsTimer);
    if (state.Tooltip == nullptr) return;
    RECT edit;
    // Screen coordinates, which TTM_TRACKPOSITION expects; left and bottom put the hint directly
    // under the edit line.
    GetWindowRect(GetDlgItem(box, kEditId), &edit);
    SendMessageW(state.Tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(edit.left, edit.bottom));
    SendMessageW(state.Tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&state.Tool));
}

void HideDoubts(BoxState& state) {
    if (state.Tooltip != nullptr)
        SendMessageW(state.Tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&state.Tool));
}

BOOL InitBox(HWND box, BoxState& state) {
    // Stored before anything else, because later steps such as PlaceBox send messages back into
    // BoxProc.
    SetWindowLongPtrW(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowTextW(box, Wide(kBoardBoxTitle).c_str());
    Control(box, L"STATIC", Wide(kBoardBoxPrompt).c_str(), SS_LEFT, 0, kPromptPlace, -1, state);
    const HWND edit = Control(box, L"EDIT", Wide(state.Offer->Text).c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, kEditPlace, kEditId, state);
    // Limits what the user enters; the offered text, already set, is not cut by it.
    SendMessageW(edit, EM_LIMITTEXT, kBoardBoxMaxLength, 0);
    // Offered selected: Enter takes it, and typing replaces it whole.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    Control(box, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kOkPlace, IDOK, state);
    Control(box, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, kCancelPlace, IDCANCEL, state);
    PlaceBox(box, state.Scale);
    if (!state.Doubts.empty()) PrepareDoubts(box, edit, state);
    SetFocus(edit);
    return FALSE;  // the focus is set
}

std::wstring EditText(HWND edit) {
    // One extra character for the terminator GetWindowTextW writes. The count it returns leaves
    // that out, so "123" is read into 4 characters and trimmed to 3; a failure gives 0 and an
    // empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_INITDIALOG, which takes the state from lParam
    // instead.
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            return InitBox(box, *reinterpret_cast<BoxState*>(lParam));
        case WM_TIMER:
            if (state != nullptr && wParam == kDoubtsTimer) ShowDoubts(box, *state);
            return TRUE;
        case WM_COMMAND:
            if (state == nullptr) return FALSE;
            switch (LOWORD(wParam)) {
                case IDOK:
                    // Copied while the edit line still exists; it is gone by the time the modal
                    // call returns.
                    state->Result = EditText(GetDlgItem(box, kEditId));
                    HideDoubts(*state);
                    EndDialog(box, IDOK);
                    return TRUE;
                // Esc and the caption's close button arrive here as well. Result stays empty.
                case IDCANCEL:
                    HideDoubts(*state);
                    EndDialog(box, IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_MOVE:
            // The hint has a fixed screen position and would be left behind. PlaceBox also causes
            // this message during setup, when Tooltip is still null.
            if (state != nullptr) HideDoubts(*state);
            return FALSE;
        default:
            return FALSE;
    }
}

// An empty dialog template: the controls are made in pixels at WM_INITDIALOG,
// as the window's are, instead of in dialog units.
std::vector<WORD> EmptyTemplate() {
    // The three zero words mean no menu, the standard dialog class and an empty title.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);  // + menu, class, title
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    t->cdit = 0;
    // A provisional size in dialog units; PlaceBox sets the real one before the box is shown.
    t->cx = 100;
    t->cy = 40;
    return words;
}

}  // namespace

std::wstring AskInInputBox(HWND owner, HFONT font, DpiScale scale, const BoardOffer& offer) {
    BoxState state{font, scale, &offer, Wide(offer.Doubts), {}};
    const std::vector<WORD> box = EmptyTemplate();
    const INT_PTR answer = DialogBoxIndirectParamW(
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
        reinterpret_cast<const DLGTEMPLATE*>(box.data()), owner, BoxProc, reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created returns 0 or -1, so it counts as cancelled. The caller
    // cannot tell a cancelled box from an empty line confirmed with OK.
    return answer == IDOK ? state.Result : std::wstring();
}

}  // namespace devyatik
