// A stand-in for the game the assistant plays in, for end-to-end tests: a
// 477 x 477 board of 53-pixel cells (with a margin around it, since the
// digit picker of an edge cell reaches past the board). A click on an empty
// cell opens a 3 x 3 digit picker around the cell's centre (30 pixels lower
// for the top row, 45 higher for the bottom row, digits 30 apart); a click
// on a digit writes it. Every click is logged; the board is written to a
// file after every change.
//
//   standin_game --at X,Y --puzzle DIGITS81 --log FILE --board FILE
//   standin_game --backdrop     a full-screen coloured window to sit on
//
// --fullscreen: the window covers the screen, in the backdrop's colour, and
// the game is drawn in it where --at would have put its window. A Wayland
// client cannot place its window, but the compositor puts a full-screen one
// at the screen's corner, so the board still lands at a known place; its
// clicks are logged in screen pixels there too.
//
// --shown FILE: the file is written once the window has been drawn, for a
// desktop where the test has no other way to see the game come up.
//
// --typed: a game without a picker, as many are: a click on an empty cell
// selects it (logged "select"), and a digit key typed then fills it
// ("type D to X,Y"); the window takes the keyboard when clicked.
//
// Drawing options, for captures of the board in other looks (none changes
// what the game does):
//   --ink-entered COLOR   digits written through the picker in that colour
//   --pencil              small candidate digits in the empty cells: those
//                         not yet in the cell's row, column or block
//   --dark                light digits and lines on dark cells
//   --select X,Y          that cell (column, row from 0) filled strongly, its
//                         row, column and block tinted
#include <QApplication>
#include <QKeyEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

namespace {

constexpr int kMargin = 40;
constexpr int kPitch = 53;
constexpr int kBoard = 9 * kPitch;
constexpr int kPickerStep = 30;
constexpr int kDigitPixels = 28;
constexpr int kPencilPixels = 11;

struct Look {
    QColor Background{250, 245, 230};
    QColor CellLine{150, 150, 150};
    QColor BlockLine{Qt::black};
    QColor Given{Qt::black};
    QColor Entered{Qt::black};
    QColor Pencil{110, 110, 110};
    QColor Tint{222, 232, 246};
    QColor Selected{40, 110, 220};
    QColor SelectedInk{Qt::white};
    bool PencilMarks = false;
    std::optional<int> Select;  // a cell, 0..80
};

Look DarkLook() {
    Look look;
    look.Background = QColor(32, 34, 38);
    look.CellLine = QColor(78, 80, 86);
    look.BlockLine = QColor(200, 200, 205);
    look.Given = look.Entered = QColor(232, 232, 232);
    look.Pencil = QColor(150, 152, 158);
    look.Tint = QColor(48, 58, 74);
    look.Selected = QColor(225, 225, 225);
    look.SelectedInk = QColor(32, 34, 38);
    return look;
}

const QColor kBackdrop(0x3a, 0x6e, 0x8f);
constexpr int kGameSize = kBoard + 2 * kMargin;

class StandInGame : public QWidget {
public:
    // `origin`: where the game lies in the window; only a full-screen window
    // is larger than the game.
    StandInGame(const QString& puzzle, QString logPath, QString boardPath, Look look, std::optional<QPoint> origin,
                bool typed)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | (typed ? Qt::Widget : Qt::WindowDoesNotAcceptFocus)),
          logPath_(std::move(logPath)), boardPath_(std::move(boardPath)), look_(std::move(look)),
          origin_(origin.value_or(QPoint())), typed_(typed) {
        setWindowTitle(QStringLiteral("Stand-in game"));
        if (typed_)
            setFocusPolicy(Qt::ClickFocus);
        else
            setAttribute(Qt::WA_ShowWithoutActivating);
        if (!origin) setFixedSize(kGameSize, kGameSize);
        for (int i = 0; i < 81 && i < puzzle.size(); ++i) cells_[i] = puzzle[i].digitValue() > 0 ? puzzle[i].digitValue() : 0;
        given_ = cells_;
        SaveBoard();
    }

    void TellWhenShown(QString path) { shownPath_ = std::move(path); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (rect() != QRect(origin_, QSize(kGameSize, kGameSize))) p.fillRect(rect(), kBackdrop);
        p.translate(origin_);
        p.fillRect(QRect(0, 0, kGameSize, kGameSize), look_.Background);
        QFont font = p.font();
        font.setPixelSize(kDigitPixels);
        p.setFont(font);
        for (int i = 0; i < 81; ++i) {
            const QRect cell(kMargin + (i % 9) * kPitch, kMargin + (i / 9) * kPitch, kPitch, kPitch);
            if (look_.Select == i)
                p.fillRect(cell, look_.Selected);
            else if (look_.Select && SharesUnit(i, *look_.Select))
                p.fillRect(cell, look_.Tint);
            p.setPen(look_.CellLine);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            if (cells_[i] != 0) {
                p.setPen(look_.Select == i ? look_.SelectedInk : given_[i] != 0 ? look_.Given : look_.Entered);
                p.drawText(cell, Qt::AlignCenter, QString::number(cells_[i]));
            } else if (look_.PencilMarks) {
                DrawCandidates(p, cell, i);
            }
        }
        p.setPen(QPen(look_.BlockLine, 3));
        for (int k = 0; k <= 3; ++k) {
            p.drawLine(kMargin + k * 3 * kPitch, kMargin, kMargin + k * 3 * kPitch, kMargin + kBoard);
            p.drawLine(kMargin, kMargin + k * 3 * kPitch, kMargin + kBoard, kMargin + k * 3 * kPitch);
        }
        if (picker_) {
            font.setPixelSize(18);
            p.setFont(font);
            const QPoint c = PickerCentre(*picker_);
            p.fillRect(QRect(c.x() - 45, c.y() - 45, 90, 90), QColor(255, 255, 200));
            p.setPen(Qt::black);
            for (int d = 1; d <= 9; ++d) p.drawText(DigitSquare(c, d), Qt::AlignCenter, QString::number(d));
        }
        if (!shownPath_.isEmpty() && !shown_) {
            shown_ = true;
            // Once this paint has gone to the compositor, which happens
            // after paintEvent returns.
            QTimer::singleShot(0, this, [this] {
                QSaveFile f(shownPath_);
                if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
                    f.write("shown\n");
                    f.commit();
                }
            });
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint() - origin_;
        const QPoint screen = event->globalPosition().toPoint();
        const QString where = QStringLiteral(" at %1,%2").arg(screen.x()).arg(screen.y());
        if (picker_) {
            const int cell = *picker_;
            picker_.reset();
            for (int d = 1; d <= 9; ++d) {
                if (!DigitSquare(PickerCentre(cell), d).contains(at)) continue;
                cells_[cell] = d;
                // The board first: a test that has seen the click logged
                // reads the board straight after.
                SaveBoard();
                Log(QStringLiteral("write %1 to %2,%3").arg(d).arg(cell % 9).arg(cell / 9) + where);
                update();
                return;
            }
            Log(QStringLiteral("miss") + where);
            update();
            return;
        }
        const QPoint onBoard = at - QPoint(kMargin, kMargin);
        if (onBoard.x() < 0 || onBoard.y() < 0 || onBoard.x() >= kBoard || onBoard.y() >= kBoard) {
            Log(QStringLiteral("off the board") + where);
            return;
        }
        const int cell = onBoard.y() / kPitch * 9 + onBoard.x() / kPitch;
        if (cells_[cell] != 0) {
            Log(QStringLiteral("filled cell %1,%2").arg(cell % 9).arg(cell / 9) + where);
            return;
        }
        if (typed_) {
            look_.Select = cell;
            Log(QStringLiteral("select %1,%2").arg(cell % 9).arg(cell / 9) + where);
            update();
            return;
        }
        picker_ = cell;
        Log(QStringLiteral("open %1,%2").arg(cell % 9).arg(cell / 9) + where);
        update();
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int d = event->text().size() == 1 ? event->text()[0].digitValue() : -1;
        if (!typed_ || !look_.Select || d < 1 || d > 9) return;
        const int cell = *look_.Select;
        cells_[cell] = d;
        SaveBoard();
        Log(QStringLiteral("type %1 to %2,%3").arg(d).arg(cell % 9).arg(cell / 9));
        update();
    }

private:
    static bool SharesUnit(int a, int b) {
        const int ax = a % 9, ay = a / 9, bx = b % 9, by = b / 9;
        return ax == bx || ay == by || (ax / 3 == bx / 3 && ay / 3 == by / 3);
    }

    // Every digit not yet in the cell's row, column or block, on a 3 x 3
    // keypad laid over the cell: 1 top-left, 9 bottom-right.
    void DrawCandidates(QPainter& p, const QRect& cell, int i) {
        bool taken[10] = {};
        for (int j = 0; j < 81; ++j)
            if (SharesUnit(i, j)) taken[cells_[j]] = true;
        p.save();
        QFont small = p.font();
        small.setPixelSize(kPencilPixels);
        p.setFont(small);
        p.setPen(look_.Select == i ? look_.SelectedInk : look_.Pencil);
        const int third = kPitch / 3;
        for (int d = 1; d <= 9; ++d) {
            if (taken[d]) continue;
            const QRect spot(cell.left() + 1 + (d - 1) % 3 * third, cell.top() + 1 + (d - 1) / 3 * third, third, third);
            p.drawText(spot, Qt::AlignCenter, QString::number(d));
        }
        p.restore();
    }

    static QPoint PickerCentre(int cell) {
        const int row = cell / 9;
        QPoint c(kMargin + (cell % 9) * kPitch + 26, kMargin + row * kPitch + 26);
        if (row == 0) c.ry() += 30;
        if (row == 8) c.ry() -= 45;
        return c;
    }

    static QRect DigitSquare(QPoint centre, int digit) {
        const QPoint d(((digit - 1) % 3 - 1) * kPickerStep, ((digit - 1) / 3 - 1) * kPickerStep);
        return QRect(centre + d - QPoint(14, 14), QSize(29, 29));
    }

    void Log(const QString& line) {
        QFile f(logPath_);
        if (f.open(QIODevice::Append | QIODevice::Text)) QTextStream(&f) << line << '\n';
    }

    // Replaced whole, never truncated in place, so a reader never sees it half written.
    void SaveBoard() {
        QSaveFile f(boardPath_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
        QByteArray digits;
        for (const int v : cells_) digits += char('0' + v);
        f.write(digits + '\n');
        f.commit();
    }

    std::array<int, 81> cells_{};
    std::array<int, 81> given_{};  // the puzzle's own digits; the rest were written in the game
    std::optional<int> picker_;
    QString shownPath_;
    bool shown_ = false;
    QString logPath_;
    QString boardPath_;
    Look look_;
    QPoint origin_;
    bool typed_;
};

QString Option(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

Look LookFrom(const QStringList& args) {
    Look look = args.contains(QStringLiteral("--dark")) ? DarkLook() : Look();
    const QString ink = Option(args, QStringLiteral("--ink-entered"));
    if (!ink.isEmpty()) look.Entered = QColor(ink);
    look.PencilMarks = args.contains(QStringLiteral("--pencil"));
    const QStringList select = Option(args, QStringLiteral("--select")).split(u',');
    if (select.size() == 2) look.Select = select[1].toInt() * 9 + select[0].toInt();
    return look;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("--backdrop"))) {
        QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        backdrop.setWindowTitle(QStringLiteral("Backdrop"));
        backdrop.setGeometry(QApplication::primaryScreen()->geometry());
        backdrop.setStyleSheet(QStringLiteral("background: %1").arg(kBackdrop.name()));
        backdrop.show();
        return QApplication::exec();
    }
    const QStringList at = Option(args, "--at").split(',');
    const QPoint corner = at.size() == 2 ? QPoint(at[0].toInt(), at[1].toInt()) : QPoint();
    const bool fullScreen = args.contains(QStringLiteral("--fullscreen"));
    StandInGame game(Option(args, "--puzzle"), Option(args, "--log"), Option(args, "--board"), LookFrom(args),
                     fullScreen ? std::optional<QPoint>(corner) : std::nullopt, args.contains(QStringLiteral("--typed")));
    game.TellWhenShown(Option(args, QStringLiteral("--shown")));
    if (fullScreen) {
        game.showFullScreen();
    } else {
        if (at.size() == 2) game.move(corner);
        game.show();
    }
    return QApplication::exec();
}
