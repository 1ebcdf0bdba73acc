// devyatik.exe: the window, in plain Win32.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "desktop_factory.h"
#include "dpi.h"
#include "wide_text.h"
#include "win_main_window.h"
#include "window_usage.h"

namespace {

// A window program has no console of its own: the answer goes where its
// output was sent (a file or a pipe), else to the console it was started
// from, else (started from Explorer) to a message box.
void Say(std::string_view text) {
    DWORD written = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Files and pipes pass this test. A console is a character device and falls through to the
    // next step, where it is written to as UTF-16.
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_CHAR &&
        GetFileType(out) != FILE_TYPE_UNKNOWN) {
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Fails when the parent has no console, which leaves the message box.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Asked for again, because the handle fetched before attaching need not belong to this
        // console.
        out = GetStdHandle(STD_OUTPUT_HANDLE);
        const std::wstring wide = devyatik::Wide(text);
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    MessageBoxW(nullptr, devyatik::Wide(text).c_str(), L"devyatik", MB_OK | MB_ICONINFORMATION);
}

// Answered before the window is made.
bool AnswerInformationOption() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return false;
    bool answered = false;
    // The loop ends through the flag, not a return, so that the array from CommandLineToArgvW
    // reaches LocalFree. Index 0 is the program's name and is skipped.
    for (int i = 1; i < argc && !answered; ++i) {
        const std::wstring_view arg = argv[i];
        if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
            Say(std::string(devyatik::kWindowUsage) + std::string(devyatik::kWindowUsageEnd));
            answered = true;
        } else if (arg == L"--version") {
            Say(std::string("devyatik ") + DEVYATIK_VERSION + "\n");
            answered = true;
        }
    }
    LocalFree(argv);
    return answered;
}

int RunWindow(HINSTANCE instance, int showCommand) {
    // Declared before the window, so it is destroyed after the window that was given a reference
    // to it.
    const auto desktop = devyatik::MakeDesktop("windows");
    devyatik::WinMainWindow window(instance, *desktop);
    window.Show(showCommand);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; comparing with 0 ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The window sees each message first, and one it claims is neither translated nor
        // dispatched.
        if (window.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

// DPI awareness has to be set before the main window exists, and the common control classes
// registered before anything creates such a control.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    if (AnswerInformationOption()) return 0;
    devyatik::BecomeDpiAware();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // An exception from RunWindow has already unwound the window and the desktop by the time the
    // message box appears.
    try {
        return RunWindow(instance, showCommand);
    } catch (const std::exception& e) {
        MessageBoxW(nullptr, devyatik::Wide(e.what()).c_str(), L"Девятик", MB_OK | MB_ICONERROR);
        return 1;
    }
}
