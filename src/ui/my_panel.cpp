#include "my_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace devyatik {

TMyPanel::TMyPanel(QWidget* owner) : QFrame(owner), FColor(palette().color(QPalette::Button)) {
    setFocusPolicy(Qt::NoFocus);
}

void TMyPanel::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    update();
}

void TMyPanel::SetColor(const QColor& color) {
    if (color == FColor) return;
    FColor = color;
    update();
}

void TMyPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FColor);
    qDrawShadeRect(&p, rect(), palette(), /*sunken=*/false, /*lineWidth=*/1);
    // Fixed digits stay black on grey: a greyed-out digit on a grey face
    // would be hard to read, and reading them is the point of the grid.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, FCaption);
}

void TMyPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit DoubleClicked(this);
    QFrame::mouseDoubleClickEvent(event);
}

}  // namespace devyatik
