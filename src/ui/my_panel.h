#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include "geometry.h"

namespace devyatik {

// One cell of the grid: a small raised panel with its digit centred on it.
// A disabled panel takes no mouse input, so a fixed cell ignores
// double-clicks until a refresh finds it empty again.
class TMyPanel : public QFrame {
    Q_OBJECT
public:
    explicit TMyPanel(QWidget* owner);

    TPoint ArrayIndex() const { return FArrayIndex; }
    void SetArrayIndex(TPoint value) { FArrayIndex = value; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

signals:
    void DoubleClicked(TMyPanel* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TPoint FArrayIndex{0, 0};
    QString FCaption;
    QColor FColor;
};

}  // namespace devyatik
