/*
 * Paints a container's sunken double frame by hand, over a background Qt fills before paintEvent
 * runs.
 */
#include "bevel_panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace devyatik {

BevelPanel::BevelPanel(QWidget* parent, int borderWidth)
    : QFrame(parent), borderWidth_(borderWidth) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    qDrawShadeRect(&p, outer, palette(), /*sunken=*/true, 1);
    // The outer line's 1 pixel plus the border: 3 by default.
    const int inset = 1 + borderWidth_;
    qDrawShadeRect(&p, outer.adjusted(inset, inset, -inset, -inset), palette(), /*sunken=*/true, 1);
}

}  // namespace devyatik
