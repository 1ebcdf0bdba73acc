#pragma once

#include <QFrame>

namespace devyatik {

// A container drawn with two lowered bevels of 1 pixel and a border of
// 2 pixels between them, the frame the cell grid sits in.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget* parent, int borderWidth = 2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int borderWidth_;
};

}  // namespace devyatik
