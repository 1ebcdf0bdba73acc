// Looks into another program's windows from outside, as a test needs to on
// Windows or under wine, where X11 tools see no controls:
//   win_inspect list TITLE           every window titled TITLE, topmost first:
//                                    "CLASS at X,Y WxH" (its client area on the
//                                    screen), then "  CLASS|ID|TEXT" for each
//                                    control in it ("|LINES" more for a combo box)
//   win_inspect settext TITLE TEXT   TEXT put into the first edit line of a
//                                    window titled TITLE (typed characters
//                                    that no keyboard gives, astral ones too)
// Texts are read and written with WM_GETTEXT and WM_SETTEXT, which Windows
// carries across processes. Output is UTF-8, a line per window or control.

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace {

std::string Utf8(std::wstring_view wide) { return devyatik::Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

std::wstring TextOf(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

struct Search {
    std::wstring Title;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectTitled(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && TextOf(window) == search->Title) search->Found.push_back(window);
    return TRUE;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    // Text lines stay whole on one output line: a line break is shown as \n.
    std::string text = Utf8(TextOf(control));
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.replace(at, 1, "\\n");
    std::erase(text, '\r');
    std::printf("  %s|%d|%s", Utf8(ClassOf(control)).c_str(), GetDlgCtrlID(control), text.c_str());
    // A combo box's text is its selected line; how many lines it has follows.
    if (ClassOf(control) == L"ComboBox") std::printf("|%d", static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0)));
    std::printf("\n");
    return TRUE;
}

BOOL CALLBACK FindEdit(HWND control, LPARAM data) {
    if (ClassOf(control) != L"Edit") return TRUE;
    *reinterpret_cast<HWND*>(data) = control;
    return FALSE;
}

std::vector<HWND> Titled(const std::wstring& title) {
    Search search{title, {}};
    EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

}  // namespace

int wmain(int, wchar_t**) {
    // Lines end in \n alone, as the shell scripts reading them expect.
    _setmode(_fileno(stdout), _O_BINARY);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3) {
        std::fprintf(stderr, "usage: win_inspect list TITLE | settext TITLE TEXT\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const std::vector<HWND> windows = Titled(argv[2]);
    if (command == L"list") {
        for (const HWND window : windows) {
            RECT client{};
            GetClientRect(window, &client);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            std::printf("%s at %ld,%ld %ldx%ld\n", Utf8(ClassOf(window)).c_str(), origin.x, origin.y, client.right,
                        client.bottom);
            EnumChildWindows(window, PrintControl, 0);
        }
        return windows.empty() ? 1 : 0;
    }
    if (command == L"settext" && argc == 4) {
        for (const HWND window : windows) {
            HWND edit = nullptr;
            EnumChildWindows(window, FindEdit, reinterpret_cast<LPARAM>(&edit));
            if (edit == nullptr) continue;
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
            return 0;
        }
        std::fprintf(stderr, "win_inspect: no edit line in a window of that title\n");
        return 1;
    }
    std::fprintf(stderr, "usage: win_inspect list TITLE | settext TITLE TEXT\n");
    return 2;
}
