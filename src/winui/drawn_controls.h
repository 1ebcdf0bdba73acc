#pragma once

#include <cstdint>

#include <windows.h>

#include "bitmap.h"

namespace devyatik {

// The three controls Win32 has no class for, drawn as the Qt window draws
// them: a cell of the grid, the grid's frame and the capture preview.

// Sent by a cell to the top-level window on a double-click; wParam is the
// cell's index, y * 9 + x.
inline constexpr UINT kCellDoubleClicked = WM_APP + 1;

// What a cell shows. A disabled cell takes no mouse input, so a fixed cell
// ignores double-clicks until a refresh finds it empty again.
struct CellLook {
    int Index = 0;
    std::uint8_t Digit = 0;
    bool Empty = true;
    HFONT Font = nullptr;
};

// Registers the classes once per process.
void RegisterDrawnControls(HINSTANCE instance);

// A cell window showing `look`, which must outlive it.
HWND CreateCell(HWND parent, CellLook& look, RECT place);

// The grid's frame: two lowered bevels, `border` pixels apart.
HWND CreateBevelPanel(HWND parent, RECT place, int border);
void SetBevelBorder(HWND panel, int border);

// The preview: `bitmap` drawn from the top-left corner at one screen pixel
// per pixel, cut at the box's edges. The bitmap must outlive the window.
HWND CreatePreview(HWND parent, const Bitmap& bitmap, RECT place);

}  // namespace devyatik
