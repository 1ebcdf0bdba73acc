// The window under the offscreen platform: layout, commands, the grid.
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <vector>

#include <functional>

#include "bevel_panel.h"
#include "draw_capture.h"
#include "desktop_factory.h"
#include "main_window.h"
#include "move_plan.h"
#include "my_panel.h"
#include "recording_desktop.h"
#include "window_layout.h"

// The game's cells and the window's grid each have a name of their own, so
// a file may know both.
static_assert(devyatik::kGameCellPitch == 53 && devyatik::kGridCellPitch == 21);

using namespace devyatik;

namespace {

const QString kPuzzle =
    QStringLiteral("530070000600195000098000060800060003400803001700020006060000280000419005000080079");

// Runs `answer` on the next modal dialog as soon as it is shown.
// Answers not given by the end of a test: stopped then, since they hold
// references to the test's locals.
std::vector<QPointer<QTimer>> pendingAnswers;

void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer(qApp);
    pendingAnswers.emplace_back(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

// Types `text` into the "Карта чисел" box and presses Enter, or Escape when
// `cancel`; returns what the box showed.
struct BoxSeen {
    QString title, prompt, initial, selected, toolTip;
    int maxLength = 0;
};

BoxSeen LoadThroughInputBox(TfrmMain& w, const QString& text, bool cancel = false) {
    BoxSeen seen;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* edit = dialog->findChild<QLineEdit*>();
        seen = {dialog->windowTitle(), dialog->labelText(), edit->text(), edit->selectedText(), edit->toolTip(),
                edit->maxLength()};
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
    w.btn1->click();
    return seen;
}

// A game's board as a screen shows it: 53-px cells, thin lines and thick
// block borders, the digits of `board` centred; a cell given as '#' holds a
// letter, like no digit.
Bitmap GameBoardPicture(const QString& board) {
    QImage image(477 + 80, 477 + 80, QImage::Format_ARGB32);
    image.fill(QColor(214, 222, 235));
    QPainter p(&image);
    p.translate(40, 40);
    p.fillRect(0, 0, 477, 477, Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    p.setFont(font);
    for (int i = 0; i < 81; ++i) {
        const QRect cell(i % 9 * 53, i / 9 * 53, 53, 53);
        if (board[i] != u'0') p.drawText(cell, Qt::AlignCenter, board[i] == u'#' ? QStringLiteral("Ж") : QString(board[i]));
    }
    for (int k = 0; k <= 9; ++k) {
        p.setPen(QPen(QColor(40, 40, 40), k % 3 == 0 ? 3 : 1));
        p.drawLine(k * 53, 0, k * 53, 477);
        p.drawLine(0, k * 53, 477, k * 53);
    }
    p.end();
    return drawing::ToBitmap(image);
}

// A desktop showing the game at (300, 200), the pointer on its reference
// point: on the board's top edge, one cell right of its corner.
struct GameOnScreen {
    explicit GameOnScreen(const QString& board) : desktop({300 + 40 + 53, 200 + 40}) {
        desktop.picture = GameBoardPicture(board);
        desktop.pictureAt = {300, 200};
    }
    RecordingDesktop desktop;
};

QString Captions(const TfrmMain& w) {
    QString s;
    for (const TMyPanel* p : w.Panels()) s += p->Caption();
    return s;
}

QString BoardDigits(TfrmMain& w) {
    QString s;
    for (const auto v : w.Helper().Cells()) s += QChar(u'0' + v);
    return s;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (const QPointer<QTimer>& timer : pendingAnswers) delete timer.data();
        pendingAnswers.clear();
    }

    // An answer left over from a test whose box never came would answer
    // the next test's box with the first test's locals long gone.
    void anAnswerNotGivenEndsWithItsTest() {
        bool stale = false;
        AnswerNextModal([&stale](QWidget* box) {
            stale = true;
            box->close();
        });
        cleanup();
        QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("t"));
        QTimer::singleShot(200, &box, &QMessageBox::accept);
        box.exec();
        QVERIFY(!stale);
    }
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Image1") << "Image1" << QRect(8, 8, 105, 105) << "";
        QTest::newRow("btn1") << "btn1" << QRect(128, 8, 75, 25) << "Карта чисел";
        QTest::newRow("btn2") << "btn2" << QRect(128, 40, 75, 25) << "Координаты";
        QTest::newRow("btn3") << "btn3" << QRect(128, 71, 75, 25) << "Сделать ход";
        QTest::newRow("Label1") << "Label1" << QRect(8, 129, 82, 13) << "Автоматизация:";
        QTest::newRow("cmbAutomaticLevel") << "cmbAutomaticLevel" << QRect(96, 126, 110, 21) << "Отсутствует";
        QTest::newRow("pnlMap") << "pnlMap" << QRect(8, 153, 198, 198) << "";
        QTest::newRow("Label2") << "Label2" << QRect(8, 360, 31, 13) << "Ходы:";
        QTest::newRow("cmbSteps") << "cmbSteps" << QRect(45, 357, 161, 21) << "";
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        auto* control = w.findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        QString text;
        if (auto* b = qobject_cast<QPushButton*>(control)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(control)) text = l->text();
        if (auto* c = qobject_cast<QComboBox*>(control)) text = c->currentText();
        QCOMPARE(text, caption);
        QCOMPARE(control->font().pixelSize(), 11);
    }

    void windowAtStart() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        QCOMPARE(w.windowTitle(), QStringLiteral("Девятик"));
        QCOMPARE(w.size(), QSize(214, 385));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(w.cmbAutomaticLevel->count(), 4);
        QCOMPARE(w.cmbAutomaticLevel->itemText(3), QStringLiteral("Уровень №3"));
        QCOMPARE(w.cmbAutomaticLevel->itemText(3).size(), 10);  // "№" is one character
        QCOMPARE(w.cmbSteps->count(), 0);
        QVERIFY(w.Panels().empty());
        QVERIFY(w.pnlMap->findChildren<TMyPanel*>().isEmpty());
        QVERIFY(w.Image1->pixmap().isNull());
        // Tab order 0-5; the grid's frame (4) takes no focus, so Tab skips it.
        QList<QWidget*> tabbed;
        QWidget* next = w.btn1;
        do {
            if (next->focusPolicy() & Qt::TabFocus) tabbed << next;
            next = next->nextInFocusChain();
        } while (next != w.btn1);
        QCOMPARE(tabbed, (QList<QWidget*>{w.btn1, w.btn2, w.btn3, w.cmbAutomaticLevel, w.cmbSteps}));
    }

    void inputBoxLoadsTheBoardAndEmptiesTheMoves() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        LoadThroughInputBox(w, kPuzzle);
        w.btn3->click();
        QCOMPARE(w.cmbSteps->count(), 1);
        const BoxSeen seen = LoadThroughInputBox(w, kPuzzle);
        QCOMPARE(seen.title, QStringLiteral("Судоку"));
        QCOMPARE(seen.prompt, QStringLiteral("Ввод чисел карты:"));
        QCOMPARE(seen.initial, QString());
        QCOMPARE(seen.maxLength, 255);
        QCOMPARE(Captions(w), kPuzzle);
        QCOMPARE(w.cmbSteps->count(), 0);
        for (const TMyPanel* p : w.Panels()) {
            const bool empty = p->Caption() == "0";
            QCOMPARE(p->isEnabled(), empty);
            QCOMPARE(p->Color(), empty ? QColor(0, 255, 0) : w.palette().color(QPalette::Button));
        }
    }

    void cancelOrWrongLengthGivesAnEmptyBoard_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << kPuzzle << true;
        QTest::newRow("80 characters") << kPuzzle.left(80) << false;
        QTest::newRow("82 characters") << kPuzzle + "1" << false;
    }

    void cancelOrWrongLengthGivesAnEmptyBoard() {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        LoadThroughInputBox(w, kPuzzle);
        w.btn3->click();
        LoadThroughInputBox(w, typed, cancel);
        QCOMPARE(Captions(w), QString(81, u'0'));
        QCOMPARE(w.cmbSteps->count(), 0);
    }

    // A space in tenth place: the error's message is shown, the grid keeps
    // showing the old board and the moves stay listed.
    // A bad character keeps the cells before it; the grid then shows those,
    // the board the next move comes from, and the moves of the old board go.
    void conversionErrorShowsTheCellsKept() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        LoadThroughInputBox(w, kPuzzle);
        w.btn3->click();
        w.btn3->click();
        const QString gridBefore = Captions(w);
        QString shown;
        AnswerNextModal([&](QWidget* modal) {
            AnswerNextModal([&](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                QVERIFY(message != nullptr);
                shown = message->text();
                message->accept();
            });
            auto* edit = modal->findChild<QLineEdit*>();
            QTest::keyClicks(edit, kPuzzle.left(9) + " " + kPuzzle.mid(10));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        w.btn1->click();
        QCOMPARE(shown, QStringLiteral("'' '' is not a valid integer value"));
        QVERIFY(Captions(w) != gridBefore);
        QCOMPARE(Captions(w), kPuzzle.left(9) + QString(72, u'0'));
        QCOMPARE(w.cmbSteps->count(), 0);
        QCOMPARE(BoardDigits(w), kPuzzle.left(9) + QString(72, u'0'));
        // The window goes on working.
        LoadThroughInputBox(w, kPuzzle);
        QCOMPARE(Captions(w), kPuzzle);
    }

    void doubleClicksCycleAnEmptyCell() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        w.show();
        LoadThroughInputBox(w, kPuzzle);
        TMyPanel* cell = w.findChild<TMyPanel*>("pnl_X2_Y0");
        QVERIFY(cell != nullptr);
        for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
            QTest::mouseDClick(cell, Qt::LeftButton);
            QCOMPARE(cell->Caption(), QString::number(expected));
            QCOMPARE(int(w.Helper().GetCellValue({2, 0})), expected);
            QVERIFY(cell->isEnabled());
            QCOMPARE(cell->Color(), QColor(0, 255, 0));  // colour follows at the next refresh
        }
        for (int i = 0; i < 5; ++i) QTest::mouseDClick(cell, Qt::LeftButton);
        w.btn3->click();
        QVERIFY(!cell->isEnabled());
        QCOMPARE(cell->Caption(), QStringLiteral("5"));
        QTest::mouseDClick(cell, Qt::LeftButton);  // a fixed cell ignores it
        QCOMPARE(cell->Caption(), QStringLiteral("5"));
        QCOMPARE(int(w.Helper().GetCellValue({2, 0})), 5);
    }

    void gridIsBuiltOnceWithEightyOnePanels() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        w.btn3->click();
        LoadThroughInputBox(w, kPuzzle);
        w.btn3->click();
        LoadThroughInputBox(w, QString());
        const auto panels = w.pnlMap->findChildren<TMyPanel*>();
        QCOMPARE(panels.size(), 81);
        QSet<QString> names;
        for (const TMyPanel* p : panels) names.insert(p->objectName());
        QCOMPARE(names.size(), 81);
        const TMyPanel* last = w.findChild<TMyPanel*>("pnl_X8_Y8");
        QCOMPARE(last->geometry(), QRect(173, 173, 20, 20));
        QCOMPARE(w.findChild<TMyPanel*>("pnl_X8_Y3")->ArrayIndex(), (TPoint{8, 3}));
        QCOMPARE(w.findChild<TMyPanel*>("pnl_X0_Y0")->geometry(), QRect(5, 5, 20, 20));
    }

    void makeMoveWithoutABoard() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        w.btn3->click();
        QCOMPARE(w.Panels().size(), std::size_t(81));
        QCOMPARE(Captions(w), QString(81, u'0'));
        QCOMPARE(w.cmbSteps->count(), 0);
    }

    void movesAreListedSelectedAndExplained() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        // Only (0, 0) is empty: the first move is "Ячейка: 1x1".
        LoadThroughInputBox(w, QStringLiteral("0346789126721953481983425678597614234268537917139248569615372842874196353452861"
                                              "79"));
        w.btn3->click();
        QCOMPARE(w.cmbSteps->count(), 1);
        QCOMPARE(w.cmbSteps->itemText(0), QStringLiteral("Ячейка: 1x1, Цифра: 5"));
        QCOMPARE(w.cmbSteps->currentIndex(), 0);
        QVERIFY(w.cmbSteps->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("строке")));
        w.btn3->click();  // nothing left: no new line
        QCOMPARE(w.cmbSteps->count(), 1);
        QCOMPARE(w.findChild<TMyPanel*>("pnl_X0_Y0")->Caption(), QStringLiteral("5"));
        QVERIFY(!w.findChild<TMyPanel*>("pnl_X0_Y0")->isEnabled());
    }

    // Where the seven stop, a move still comes, its hint giving each step;
    // a board without a move says why in the title, with no box to close.
    void deepMovesAreExplainedAndNoMoveSaysWhy() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        w.show();
        // An expert puzzle where the seven deductions have nothing left.
        LoadThroughInputBox(w, QStringLiteral("3200070500146520376753891420000000032000040007000000015302010601000653204628"
                                              "93715"));
        w.btn3->click();
        QCOMPARE(w.cmbSteps->count(), 1);
        QVERIFY(w.cmbSteps->itemText(0).startsWith(QStringLiteral("Ячейка: ")));
        const QString hint = w.cmbSteps->itemData(0, Qt::ToolTipRole).toString();
        QVERIFY2(hint.contains(QStringLiteral("убран")), qPrintable(hint));
        QVERIFY2(hint.contains(QStringLiteral("\nТогда ")), qPrintable(hint));
        QCOMPARE(w.windowTitle(), QStringLiteral("Девятик"));

        const std::pair<QString, QString> boards[] = {
            {QStringLiteral("550070000600195000098000060800060003400803001700020006060000280000419005000080079"),
             QStringLiteral("Девятик — Ход не найден: у доски нет решения; 5 дважды в строке 1 (1x1 и 2x1)")},
            {QStringLiteral("012345600700000000800000000900000000000000000000000000000000000000000000000000000"),
             QStringLiteral("Девятик — Ход не найден: у доски нет решения")},
            {QString(81, u'0'),
             QStringLiteral("Девятик — Ход не найден: у доски больше одного решения, ни одна цифра не следует "
                            "однозначно")},
            {QStringLiteral("534678912672195348198342567859761423426853791713924856961537284287419635345286179"),
             QStringLiteral("Девятик — Доска решена")},
        };
        for (const auto& [board, title] : boards) {
            LoadThroughInputBox(w, board);
            bool boxShown = false;
            AnswerNextModal([&](QWidget* box) {
                boxShown = true;
                box->close();
            });
            // The clashing board first gets the moves the seven still find.
            for (int i = 0; i < 81 && w.windowTitle() == QStringLiteral("Девятик"); ++i) w.btn3->click();
            QVERIFY2(w.windowTitle().startsWith(title), qPrintable(w.windowTitle()));
            QVERIFY(!boxShown);
            // The title is cut short in a window this narrow: the whole line
            // stands by the button as well.
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QStringLiteral("Девятик — ") + QToolTip::text().replace(u'\n', u' '), w.windowTitle());
            for (const QString& line : QToolTip::text().split(u'\n')) QVERIFY2(line.size() <= 30, qPrintable(line));
            // The watch for a box that never came must not answer the next one.
            delete pendingAnswers.back().data();
            pendingAnswers.pop_back();
        }
        // A move found again clears the line; the move that fills the board
        // says the puzzle is solved.
        LoadThroughInputBox(w, QStringLiteral("0046789126721953481983425678597614234268537917139248569615372842874196353452861"
                                              "79"));
        w.btn3->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Девятик"));
        w.btn3->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Девятик — Головоломка решена."));
    }

    // Picking a move in the list sets the level again from the level list.
    void levelFollowsTheLevelList() {
        GameOnScreen game(kPuzzle);
        TfrmMain w(game.desktop);
        w.show();
        w.btn2->click();
        w.cmbAutomaticLevel->setCurrentIndex(2);
        emit w.cmbAutomaticLevel->activated(2);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alLevel2);
        LoadThroughInputBox(w, kPuzzle);
        w.btn3->click();
        emit w.cmbSteps->activated(0);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alLevel2);
        w.cmbAutomaticLevel->setCurrentIndex(-1);
        emit w.cmbAutomaticLevel->activated(-1);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
    }

    void aMoveAtEachLevelMakesExactlyItsCalls_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("calls");
        const QStringList toCell{"pointer 900,40", "move 573,326"};
        const QStringList toDigit = toCell + QStringList{"down", "up", "move 573,356"};
        QTest::newRow("Отсутствует") << 0 << QStringList{};
        QTest::newRow("Уровень №1") << 1 << toCell;
        QTest::newRow("Уровень №2") << 2 << toDigit;
        QTest::newRow("Уровень №3") << 3 << toDigit + QStringList{"down", "up", "move 900,40"};
    }

    // The only empty cell is (0, 0), digit 5; the board was captured with
    // the pointer at (600, 300), on the game's board of 53-px cells, and
    // "Сделать ход" is pressed with it at (900, 40). The game shows the
    // digit once its picker is clicked, and the check sees it at once.
    void aMoveAtEachLevelMakesExactlyItsCalls() {
        QFETCH(int, level);
        QFETCH(QStringList, calls);
        const QString full = QStringLiteral("534678912672195348198342567859761423426853791713924856961537284287419635345286179");
        const QString oneHole = QString(full).replace(0, 1, u'0');
        RecordingDesktop desktop({600, 300});
        desktop.picture = GameBoardPicture(oneHole);
        desktop.pictureAt = {600 - 53 - 40, 300 - 40};
        int clicks = 0;
        desktop.onLeftUp = [&] {
            if (++clicks == 2) desktop.picture = GameBoardPicture(full);
        };
        TfrmMain w(desktop);
        w.show();
        w.btn2->click();
        w.cmbAutomaticLevel->setCurrentIndex(level);
        emit w.cmbAutomaticLevel->activated(level);
        LoadThroughInputBox(w, oneHole);
        desktop.log.clear();
        desktop.pointer = {900, 40};
        w.btn3->click();
        // The mouse's steps as they always were, the picker clicked where it
        // always stood; between them the game is looked at and waited for
        // as on any board, and the digit's click comes after the 400 ms the
        // picker was always given.
        QStringList seen;
        int copies = 0;
        bool waitedForThePicker = false;
        for (const auto& line : desktop.log) {
            if (line.starts_with("copy "))
                ++copies;
            else if (line == "wait 400")
                waitedForThePicker = true;
            else if (!line.starts_with("wait "))
                seen << QString::fromStdString(line);
        }
        QCOMPARE(seen.join(u'|'), calls.join(u'|'));
        QCOMPARE(waitedForThePicker, level >= 2);
        QCOMPARE(copies > 0, level >= 1);
        QCOMPARE(w.cmbSteps->currentText(), QStringLiteral("Ячейка: 1x1, Цифра: 5"));
    }

    void enterClicksTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* button : {"btn1", "btn2", "btn3"}) {
            QTest::addRow("%s Enter", button) << button << int(Qt::Key_Return) << int(Qt::NoModifier);
            QTest::addRow("%s keypad Enter", button) << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
    }

    // Each command runs as from a click, and the pointer stays where the
    // player left it: "Координаты" is pressed from the keyboard for that.
    void enterClicksTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        RecordingDesktop desktop({600, 300});
        TfrmMain w(desktop);
        w.show();
        LoadThroughInputBox(w, QStringLiteral("0346789126721953481983425678597614234268537917139248569615372842874196353452861"
                                              "79"));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* focused = w.findChild<QPushButton*>(button);
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        QString boxTitle;
        if (button == u"btn1") AnswerNextModal([&](QWidget* modal) {
            boxTitle = modal->windowTitle();
            QTest::keyClick(modal->findChild<QLineEdit*>(), Qt::Key_Escape);
        });
        desktop.log.clear();

        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        if (button == u"btn1") QCOMPARE(boxTitle, QStringLiteral("Судоку"));
        if (button == u"btn2") QCOMPARE(w.Helper().MapRect(), (TRect{547, 300, 1024, 777}));
        if (button == u"btn3") QCOMPARE(w.cmbSteps->currentText(), QStringLiteral("Ячейка: 1x1, Цифра: 5"));
        for (const auto& call : desktop.log) QVERIFY2(!call.starts_with("move"), call.c_str());
        QCOMPARE(desktop.pointer, (TPoint{600, 300}));
    }

    // Enter with a modifier is someone else's shortcut; a held Enter is one press.
    void onlyAPlainSingleEnterClicks() {
        RecordingDesktop desktop;
        TfrmMain w(desktop);
        w.show();
        LoadThroughInputBox(w, kPuzzle);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.btn3->setFocus();
        QTest::keyClick(w.btn3, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(w.btn3, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(w.cmbSteps->count(), 0);
        QTest::keyPress(w.btn3, Qt::Key_Return);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.btn3, &repeat);
        QApplication::sendEvent(w.btn3, &repeat);
        QTest::keyRelease(w.btn3, Qt::Key_Return);
        QCOMPARE(w.cmbSteps->count(), 1);
    }

    void coordinatesTakesThePointerAndShowsTheCapture() {
        RecordingDesktop desktop({600, 300});
        TfrmMain w(desktop);
        w.btn2->click();
        QCOMPARE(w.Helper().MapRect(), (TRect{547, 300, 1024, 777}));
        const QImage shown = w.Image1->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(477, 477));
        QCOMPARE(shown.pixel(0, 0), RecordingDesktop::ScreenPixel(547, 300));
        QCOMPARE(shown.pixel(104, 104), RecordingDesktop::ScreenPixel(651, 404));
        QCOMPARE(w.Image1->size(), QSize(105, 105));  // a window on the picture's corner
    }

    void theBoxOffersTheBoardReadFromTheCapture() {
        GameOnScreen game(kPuzzle);
        TfrmMain w(game.desktop);
        w.btn2->click();
        const BoxSeen seen = LoadThroughInputBox(w, QString());  // Enter takes what is offered
        QCOMPARE(seen.initial, kPuzzle);
        QCOMPARE(seen.selected, kPuzzle);  // typing replaces it whole
        QCOMPARE(seen.toolTip, QString());
        QCOMPARE(seen.title, QStringLiteral("Судоку"));
        QCOMPARE(seen.prompt, QStringLiteral("Ввод чисел карты:"));
        QCOMPARE(BoardDigits(w), kPuzzle);
        QCOMPARE(Captions(w), kPuzzle);

        // Typed text replaces the offer.
        const QString other = QString(kPuzzle).replace(u'5', u'0');
        LoadThroughInputBox(w, other);
        QCOMPARE(BoardDigits(w), other);
    }

    void doubtfulCellsAreNamedOnTheBox() {
        QString board = kPuzzle;
        board[1 * 9 + 4] = u'#';  // 5x2 holds no digit
        GameOnScreen game(board);
        TfrmMain w(game.desktop);
        w.btn2->click();
        const BoxSeen seen = LoadThroughInputBox(w, QString(), true);
        QCOMPARE(seen.toolTip, QStringLiteral("Проверьте по игре ячейки: 5x2"));
        QCOMPARE(seen.initial.size(), 81);
        QCOMPARE(QStringView(seen.initial).left(13), QStringView(kPuzzle).left(13));
    }

    // Without a board in the capture, or when a later capture fails, the box
    // opens empty as it does before any capture.
    void theBoxOpensEmptyWithoutABoardRead() {
        RecordingDesktop noGame({600, 300});
        TfrmMain w(noGame);
        w.btn2->click();
        QCOMPARE(LoadThroughInputBox(w, QString(), true).initial, QString());

        GameOnScreen game(kPuzzle);
        TfrmMain w2(game.desktop);
        w2.btn2->click();
        game.desktop.captureProblem = "the screen went away";
        AnswerNextModal([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
        w2.btn2->click();
        QCOMPARE(LoadThroughInputBox(w2, QString(), true).initial, QString());
    }

    void aLevelThatCannotMoveTheMouseIsRefused() {
        RecordingDesktop desktop;
        desktop.inputProblem = "no XTEST here";
        TfrmMain w(desktop);
        w.show();
        QString shown;
        AnswerNextModal([&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        w.cmbAutomaticLevel->setCurrentIndex(3);
        emit w.cmbAutomaticLevel->activated(3);
        QVERIFY(shown.contains(QStringLiteral("Автоматизация недоступна")));
        QVERIFY(shown.contains(QStringLiteral("no XTEST here")));
        QCOMPARE(w.cmbAutomaticLevel->currentIndex(), 0);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
    }

    void coordinatesSaysWhenItCannotCapture() {
        RecordingDesktop desktop({600, 300});
        desktop.captureProblem = "no screen here";
        TfrmMain w(desktop);
        QString shown;
        AnswerNextModal([&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        w.btn2->click();
        QVERIFY(shown.contains(QStringLiteral("no screen here")));
        QCOMPARE(w.Helper().MapRect(), (TRect{0, 0, 0, 0}));
        QVERIFY(w.Image1->pixmap().isNull());
    }

    // The real desktop layer on Qt's offscreen platform: no screen, no mouse.
    void offscreenSaysWhyItCannotCaptureOrAutomate() {
        const auto desktop = MakeDesktop(QGuiApplication::platformName().toStdString());
        TfrmMain w(*desktop);
        QStringList shown;
        const auto collect = [&](QWidget* box) {
            shown << qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        };
        AnswerNextModal(collect);
        w.btn2->click();
        AnswerNextModal(collect);
        w.cmbAutomaticLevel->setCurrentIndex(2);
        emit w.cmbAutomaticLevel->activated(2);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].startsWith(QStringLiteral("Снимок экрана недоступен")));
        QVERIFY(shown[1].startsWith(QStringLiteral("Автоматизация недоступна")));
        QVERIFY(shown[1].contains(QStringLiteral("offscreen")));
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
        QCOMPARE(w.cmbAutomaticLevel->currentIndex(), 0);
        w.btn3->click();  // moves still work
        QCOMPARE(w.Panels().size(), std::size_t(81));
    }

    // A level chosen before any capture would click at the screen's corner:
    // it is refused, and the move is then made here only.
    void aLevelBeforeAnyCaptureIsRefused() {
        RecordingDesktop desktop({700, 500});
        TfrmMain w(desktop);
        QString shown;
        AnswerNextModal([&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        w.cmbAutomaticLevel->setCurrentIndex(1);
        emit w.cmbAutomaticLevel->activated(1);
        QVERIFY(shown.contains(QStringLiteral("«Координаты»")));
        QCOMPARE(w.cmbAutomaticLevel->currentIndex(), 0);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
        LoadThroughInputBox(w, kPuzzle);
        desktop.log.clear();
        w.btn3->click();
        QVERIFY(desktop.log.empty());
        QCOMPARE(w.cmbSteps->count(), 1);
    }

    // A capture that found no board: a level may be chosen, but the move
    // is not made, here or there, and the level goes back with a message.
    void aMoveWithoutABoardOnTheCaptureIsNotMade() {
        RecordingDesktop desktop({700, 500});
        TfrmMain w(desktop);
        w.btn2->click();
        w.cmbAutomaticLevel->setCurrentIndex(3);
        emit w.cmbAutomaticLevel->activated(3);
        QCOMPARE(w.Helper().AutomaticLevel(), TAutomaticLevel::alLevel3);
        LoadThroughInputBox(w, kPuzzle);
        QString shown;
        AnswerNextModal([&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        desktop.log.clear();
        w.btn3->click();
        QVERIFY(shown.contains(QStringLiteral("не найдено поле игры")));
        QCOMPARE(desktop.log, (std::vector<std::string>{}));
        QCOMPARE(w.cmbSteps->count(), 0);
        QCOMPARE(BoardDigits(w), kPuzzle);
        QCOMPARE(w.cmbAutomaticLevel->currentIndex(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
