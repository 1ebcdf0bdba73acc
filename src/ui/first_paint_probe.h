#pragma once

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace devyatik {

// For start-up measurements: with DEVYATIK_REPORT_FIRST_PAINT set, the
// program writes "painted" to standard output once its window has painted
// for the first time, and quits. Header-only, so a bare comparison window
// can carry the very same probe.
class FirstPaintProbe : public QObject {
public:
    static void InstallIfAsked(QWidget& window) {
        if (std::getenv("DEVYATIK_REPORT_FIRST_PAINT") == nullptr) return;
        window.installEventFilter(new FirstPaintProbe(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // After this event the painted frame is flushed to the screen.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstPaintProbe(QObject* parent) : QObject(parent) {}
    bool reported_ = false;
};

}  // namespace devyatik
