// devyatik: the window.
#include <cstdio>

#include <QApplication>

#include "desktop_factory.h"
#include "first_paint_probe.h"
#include "main_window.h"
#include "window_font.h"

int main(int argc, char** argv) {
    if (const auto problem = devyatik::WindowSystemProblem()) {
        std::fprintf(stderr, "devyatik: %s\n", problem->c_str());
        return 1;
    }
    if (const auto preferred = devyatik::PreferredQtPlatform())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*preferred));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("devyatik"));
    QApplication::setFont(devyatik::WindowFont());  // the input and message boxes too
    const auto desktop = devyatik::MakeDesktop(QGuiApplication::platformName().toStdString());
    devyatik::TfrmMain window(*desktop);
    devyatik::FirstPaintProbe::InstallIfAsked(window);
    window.show();
    return QApplication::exec();
}
