// The window on a real X server through the real desktop backend (run by
// run_with_xvfb.sh). With DEVYATIK_EXPECT_XTEST=0 the server lacks XTEST:
// choosing a level must say so clearly, and the capture must still work.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <vector>

#include <cstdlib>

#include "desktop_factory.h"
#include "main_window.h"

using namespace devyatik;

namespace {

bool ServerHasXTest() {
    const char* expected = std::getenv("DEVYATIK_EXPECT_XTEST");
    return expected == nullptr || QByteArray(expected) != "0";
}

// Boxes not seen by the end of a test: stopped then, since they write
// through a pointer to the test's locals.
std::vector<QPointer<QTimer>> pendingAccepts;

// Accepts the next message box, returning its text through `text`.
void AcceptNextMessage(QString* text) {
    auto* timer = new QTimer(qApp);
    pendingAccepts.emplace_back(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *text = box->text();
            box->accept();
        }
    });
    timer->start();
}

}  // namespace

class X11WindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (const QPointer<QTimer>& timer : pendingAccepts) delete timer.data();
        pendingAccepts.clear();
    }

    void choosingALevel() {
        const auto desktop = MakeDesktop(QGuiApplication::platformName().toStdString());
        TfrmMain w(*desktop);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.btn2->click();  // a level needs a capture to know where to click
        QString shown;
        AcceptNextMessage(&shown);
        w.cmbAutomaticLevel->setCurrentIndex(3);
        emit w.cmbAutomaticLevel->activated(3);
        if (ServerHasXTest()) {
            QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alLevel3);
            QVERIFY(shown.isEmpty());
            QTest::qWait(50);  // let the pending check for a box run out
        } else {
            QVERIFY(shown.contains(QStringLiteral("XTEST")));
            QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
            QCOMPARE(w.cmbAutomaticLevel->currentIndex(), 0);
        }
    }

    void coordinatesCaptureTheScreen() {
        const auto desktop = MakeDesktop(QGuiApplication::platformName().toStdString());
        TfrmMain w(*desktop);
        const TPoint pointer = desktop->PointerPosition();
        w.btn2->click();
        QCOMPARE(w.Helper().MapRect(), (TRect{pointer.X - 53, pointer.Y, pointer.X - 53 + 477, pointer.Y + 477}));
        QCOMPARE(w.Image1->pixmap().size(), QSize(477, 477));
    }
};

QTEST_MAIN(X11WindowTest)
#include "x11_window_test.moc"
