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
// for the first time, followed on Linux by its peak resident memory in kB
// (VmHWM: a parent's rusage would count the pages of the fork before exec),
// and quits. Header-only, so a bare comparison window can carry the very
// same probe.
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
                std::printf("painted %ld\n", PeakKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long PeakKilobytes() {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (status == nullptr) return 0;
        char line[256];
        long kilobytes = 0;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
        std::fclose(status);
        return kilobytes;
    }

    explicit FirstPaintProbe(QObject* parent) : QObject(parent) {}
    bool reported_ = false;
};

}  // namespace devyatik
