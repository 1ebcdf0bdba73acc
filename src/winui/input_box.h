#pragma once

#include <string>

#include <windows.h>

#include "dpi.h"
#include "window_view.h"

namespace devyatik {

// The modal input box of "Карта чисел": title, prompt, one edit line of at
// most kBoardBoxMaxLength characters holding the offer selected, OK and
// Cancel. The text typed, or an empty one when cancelled or closed.
std::wstring AskInInputBox(HWND owner, HFONT font, DpiScale scale, const BoardOffer& offer);

}  // namespace devyatik
