#pragma once

#include <QObject>

class QAbstractButton;

namespace devyatik {

// Makes Enter and the keypad's Enter click a button while it has the focus,
// as Space does. Qt gives Enter to default buttons only, and the window is
// no dialog: without this, a player who tabs to "Координаты" to keep the
// pointer on the game's board would find Enter doing nothing.
class EnterClicks final : public QObject {
    Q_OBJECT
public:
    // The filter is owned by the button.
    static void Install(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace devyatik
