/*
 * An event filter, parented to its button, turns a plain Enter press into click() and consumes it;
 * other events go on to the button.
 */
#include "enter_clicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace devyatik {
namespace {

bool IsPlainEnter(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that bit is ignored; Ctrl+Enter still fails.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void EnterClicks::Install(QAbstractButton* button) {
    button->installEventFilter(new EnterClicks(button));
}

bool EnterClicks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!IsPlainEnter(key)) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !button->isEnabled()) return false;
    // A held key repeats; one press is one command, as with Space.
    if (!key.isAutoRepeat()) button->click();
    // Repeats are consumed too, though they click nothing.
    return true;
}

}  // namespace devyatik
