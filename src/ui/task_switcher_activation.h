#pragma once

class QWidget;

namespace devyatik {

// Asks the window manager to make `window` the active one as a task
// switcher or pager does (Alt+Tab, a click in the task bar). A window
// manager that holds back a program's own request once the user has worked
// in another window carries this one out: KWin does hold the program's own
// back, and meanwhile keeps a full-screen game that took a click above every
// "keep above" window. False off X11, where no such request exists.
bool ActivateAsTaskSwitcher(QWidget& window);

}  // namespace devyatik
