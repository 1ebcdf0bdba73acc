// devyatik: the window.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QApplication>

#include "display_check.h"
#include "main_window.h"
#include "window_font.h"

int main(int argc, char** argv) {
    // The offscreen platform (tests, benchmarks) needs no display; everything
    // else runs on X11, where the mouse can be moved in other windows.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen = platform != nullptr && std::string_view(platform) == "offscreen";
    if (!offscreen) {
        if (const auto problem = devyatik::DisplayProblem()) {
            std::fprintf(stderr, "devyatik: %s\n", problem->c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("devyatik"));
    QApplication::setFont(devyatik::WindowFont());  // the input and message boxes too
    devyatik::TfrmMain window;
    window.show();
    return QApplication::exec();
}
