// The floor for the window's start to its first map: a bare Qt widget window
// of the same size with a line of text in a label. The label's size is
// measured while the window is laid out, before it is mapped, so the fonts
// are found and loaded by then, as in any window with words in it. Carries
// the same first-paint probe.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Судоку 1 2 3 4 5 6 7 8 9"), &window));
    window.resize(214, 385);
    devyatik::FirstPaintProbe::InstallIfAsked(window);
    window.show();
    return QApplication::exec();
}
