// The yardstick for the window's start-up: a bare Qt widget window of the
// same size, built with the same flags, with the same first-paint probe.
#include <QApplication>
#include <QWidget>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(214, 385);
    devyatik::FirstPaintProbe::InstallIfAsked(window);
    window.show();
    return QApplication::exec();
}
