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

#include <xcb/xcb.h>

#include "desktop_factory.h"
#include "main_window.h"
#include "task_switcher_activation.h"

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

    // The window manager's side of taking the keyboard back after a move: a
    // request to activate the window from a task switcher (source 2), which
    // window managers carry out where a program's own may be held back. The
    // test plays the window manager: the one client that redirects the
    // root window's children.
    void takingTheKeyboardBackAsksAsATaskSwitcherDoes() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
        QVERIFY(xcb_connection_has_error(manager) == 0);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(manager)).data->root;
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* taken =
            xcb_request_check(manager, xcb_change_window_attributes_checked(manager, root, XCB_CW_EVENT_MASK, &redirect));
        QVERIFY2(taken == nullptr, "another window manager runs");

        QVERIFY(ActivateAsTaskSwitcher(window));
        xcb_client_message_event_t request{};
        for (int waited = 0; waited < 2000 && request.response_type == 0; waited += 5) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(manager)) {
                if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE)
                    request = *reinterpret_cast<xcb_client_message_event_t*>(event);
                std::free(event);
            }
            if (request.response_type == 0) QTest::qWait(5);
        }
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(manager, xcb_intern_atom(manager, 1, sizeof name - 1, name), nullptr);
        const xcb_atom_t activeWindow = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(atom);
        xcb_disconnect(manager);

        QVERIFY2(request.response_type != 0, "no request reached the window manager");
        QCOMPARE(request.type, activeWindow);
        QCOMPARE(request.window, static_cast<xcb_window_t>(window.winId()));
        QCOMPARE(request.format, std::uint8_t{32});
        QCOMPARE(request.data.data32[0], 2u);
    }
};

QTEST_MAIN(X11WindowTest)
#include "x11_window_test.moc"
