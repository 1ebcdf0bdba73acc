// devyatik: the window.
#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "desktop_factory.h"
#include "first_paint_probe.h"
#include "main_window.h"
#include "window_font.h"
#include "window_usage.h"

namespace {

constexpr std::string_view kQtNotes =
    "Qt's own options (such as -platform) are accepted too. The window needs an\n"
    "X11 display; without one it says why and exits with status 1.\n";

// Answered before Qt starts, so that they work without a display.
bool AnswerInformationOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            for (const std::string_view part : {devyatik::kWindowUsage, kQtNotes, devyatik::kWindowUsageEnd})
                std::fwrite(part.data(), 1, part.size(), stdout);
            return true;
        }
        if (arg == "--version") {
            std::printf("devyatik %s\n", DEVYATIK_VERSION);
            return true;
        }
    }
    return false;
}

// Built in rather than looked up in the icon theme: the theme's lookup cost
// some 8 ms of start-up, for the same picture the package installs there.
// Read as PNG by name: a reader left to guess the format, as QIcon::addFile
// leaves it, first loads every image format plugin (and libjpeg) to ask each
// whether it can read the file: 2.5% of the time to the window's map and
// 0.2 MB, measured over 80 starts.
QIcon WindowIcon() {
    QIcon icon;
    for (const char* size : {"16x16", "32x32", "48x48"}) {
        QImageReader reader(QStringLiteral(":/icons/%1/apps/devyatik.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInformationOption(argc, argv)) return 0;
    if (const auto problem = devyatik::WindowSystemProblem()) {
        std::fprintf(stderr, "devyatik: %s\n", problem->c_str());
        return 1;
    }
    if (const auto preferred = devyatik::PreferredQtPlatform())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*preferred));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("devyatik"));
    QApplication::setApplicationVersion(QStringLiteral(DEVYATIK_VERSION));
    QApplication::setFont(devyatik::WindowFont());  // the input and message boxes too
    const auto desktop = devyatik::MakeDesktopOnFirstUse(QGuiApplication::platformName().toStdString());
    devyatik::TfrmMain window(*desktop);
    devyatik::FirstPaintProbe::InstallIfAsked(window);
    window.setWindowIcon(WindowIcon());
    window.show();
    // The portal's handle for an X11 window; on other platforms the dialog
    // simply stands on its own.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        desktop->SetAskingWindow("x11:" + QString::number(window.winId(), 16).toStdString());
    return QApplication::exec();
}
