/*
 * Registers three window classes and paints their windows straight from state that belongs to the
 * caller. A cell or a preview receives a pointer through CreateWindowExW's last argument, stores
 * it at WM_NCCREATE and reads it back at each paint, so a change to that state shows once the
 * window is invalidated. The frame keeps a plain number in the same slot instead.
 * RegisterDrawnControls has to run before the Create functions, since a window is created by its
 * class name.
 */
#include "drawn_controls.h"

#include <string>

#include "window_layout.h"

namespace devyatik {
namespace {

constexpr wchar_t kCellClass[] = L"TMyPanel";
constexpr wchar_t kBevelClass[] = L"TPanel";
constexpr wchar_t kPreviewClass[] = L"TImage";

// Null until WM_NCCREATE has stored the pointer, so handlers test the result first. The cast
// checks nothing: T must be the type the class's Create function passed in.
template <typename T>
T* Data(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Each class keeps its state behind GWLP_USERDATA, handed over at creation.
void StoreCreationData(HWND window, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// A COLORREF keeps red in its low byte, the constant keeps it in the high one, so the bytes are
// unpacked: 0x00FF00 gives RGB(0, 255, 0). Passed unchanged, a red 0xFF0000 would come out blue.
COLORREF EmptyCellColour() {
    return RGB((kEmptyCellRgb >> 16) & 0xFF, (kEmptyCellRgb >> 8) & 0xFF, kEmptyCellRgb & 0xFF);
}

void PaintCell(HWND window, const CellLook& look) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    // Null means the grey system brush, which is shared and must not be deleted; only a brush
    // created here is.
    const HBRUSH face = look.Empty ? CreateSolidBrush(EmptyCellColour()) : nullptr;
    FillRect(dc, &r, face != nullptr ? face : GetSysColorBrush(COLOR_BTNFACE));
    if (face != nullptr) DeleteObject(face);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    // Fixed digits stay black on grey: a greyed-out digit on a grey face
    // would be hard to read, and reading them is the point of the grid.
    const HGDIOBJ oldFont = look.Font != nullptr ? SelectObject(dc, look.Font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The byte is promoted to int, so 5 becomes the text "5" and not the character with code 5. A
    // zero is drawn as "0".
    const std::wstring digit = std::to_wstring(look.Digit);
    DrawTextW(dc, digit.c_str(), static_cast<int>(digit.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The caller owns the font, so it is taken out of the DC again before the DC is given back.
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT CALLBACK CellProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            StoreCreationData(window, lParam);
            // Goes on to DefWindowProcW, whose TRUE lets creation continue; returning 0 here would
            // cancel the window.
            break;
        case WM_PAINT:
            if (const auto* look = Data<CellLook>(window)) {
                PaintCell(window, *look);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_SETFONT:
            // Only the handle is kept, in the caller's CellLook. The font must stay alive while
            // the cell can still paint with it.
            if (auto* look = Data<CellLook>(window)) look->Font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            if (const auto* look = Data<CellLook>(window)) return reinterpret_cast<LRESULT>(look->Font);
            return 0;
        case WM_LBUTTONDBLCLK:
            // Sent to the root window, so no panel in between has to forward it. SendMessageW
            // waits until the handler has finished.
            if (const auto* look = Data<CellLook>(window))
                SendMessageW(GetAncestor(window, GA_ROOT), kCellDoubleClicked, static_cast<WPARAM>(look->Index), 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK BevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        // The slot holds the border as a number, not a pointer. The outer bevel is one pixel
        // thick, hence the 1: a border of 2 insets the second bevel by 3 and leaves 2 pixels
        // clear.
        const int inset = 1 + static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA));
        InflateRect(&r, -inset, -inset);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PaintPreview(HWND window, const Bitmap& bitmap) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    // With no bitmap only the background shows. BeginPaint and EndPaint run even then, because
    // WM_PAINT would keep coming for a window that was never validated.
    if (!bitmap.Empty()) {
        // 0xAARRGGBB in memory is B, G, R, A: a 32-bit DIB as it stands,
        // top-down by its negative height.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = bitmap.Width;
        info.bmiHeader.biHeight = -bitmap.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The whole bitmap is handed over unscaled; the DC's clipping cuts what reaches past the
        // window.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(bitmap.Width), static_cast<DWORD>(bitmap.Height), 0, 0, 0,
                          static_cast<UINT>(bitmap.Height), bitmap.Pixels.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            StoreCreationData(window, lParam);
            break;
        case WM_PAINT:
            if (const auto* bitmap = Data<const Bitmap>(window)) {
                PaintPreview(window, *bitmap);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.style = style;
    c.lpfnWndProc = procedure;
    c.hInstance = instance;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows expects a system colour index plus one here, so that index 0 is not mistaken for no
    // brush.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = name;
    RegisterClassExW(&c);  // a second registration fails, harmlessly
}

// The place is in the parent's client pixels and is used as given, with no DPI scaling. The data
// pointer reaches WM_NCCREATE as lpCreateParams.
HWND Child(const wchar_t* className, HWND parent, RECT place, void* data) {
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, parent, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), data);
}

}  // namespace

void RegisterDrawnControls(HINSTANCE instance) {
    // Without CS_DBLCLKS Windows would send a cell no WM_LBUTTONDBLCLK, and stepping digits would
    // stop working.
    Register(instance, kCellClass, CellProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(instance, kBevelClass, BevelProc, CS_HREDRAW | CS_VREDRAW);
    Register(instance, kPreviewClass, PreviewProc, 0);
}

HWND CreateCell(HWND parent, CellLook& look, RECT place) { return Child(kCellClass, parent, place, &look); }

HWND CreateBevelPanel(HWND parent, RECT place, int border) {
    const HWND panel = Child(kBevelClass, parent, place, nullptr);
    // BevelProc ignores creation data, so the border is stored once the window exists; until then
    // the slot reads as 0.
    SetBevelBorder(panel, border);
    return panel;
}

void SetBevelBorder(HWND panel, int border) {
    SetWindowLongPtrW(panel, GWLP_USERDATA, border);
    // The background has to be erased too: BevelProc draws only lines, and the old inner bevel
    // would stay visible.
    InvalidateRect(panel, nullptr, TRUE);
}

HWND CreatePreview(HWND parent, const Bitmap& bitmap, RECT place) {
    // The const is dropped only to fit the void pointer; PreviewProc reads it back as a const
    // Bitmap.
    return Child(kPreviewClass, parent, place, const_cast<Bitmap*>(&bitmap));
}

}  // namespace devyatik
