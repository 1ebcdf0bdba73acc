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
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

#include <array>
#include <optional>

namespace {

constexpr int kMargin = 40;
constexpr int kPitch = 53;
constexpr int kBoard = 9 * kPitch;
constexpr int kPickerStep = 30;

class StandInGame : public QWidget {
public:
    StandInGame(const QString& puzzle, QString logPath, QString boardPath)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          logPath_(std::move(logPath)), boardPath_(std::move(boardPath)) {
        setWindowTitle(QStringLiteral("Stand-in game"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(kBoard + 2 * kMargin, kBoard + 2 * kMargin);
        for (int i = 0; i < 81 && i < puzzle.size(); ++i) cells_[i] = puzzle[i].digitValue() > 0 ? puzzle[i].digitValue() : 0;
        SaveBoard();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(250, 245, 230));
        QFont font = p.font();
        font.setPixelSize(28);
        p.setFont(font);
        for (int i = 0; i < 81; ++i) {
            const QRect cell(kMargin + (i % 9) * kPitch, kMargin + (i / 9) * kPitch, kPitch, kPitch);
            p.setPen(QColor(150, 150, 150));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            if (cells_[i] != 0) {
                p.setPen(Qt::black);
                p.drawText(cell, Qt::AlignCenter, QString::number(cells_[i]));
            }
        }
        p.setPen(QPen(Qt::black, 3));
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
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        const QPoint screen = event->globalPosition().toPoint();
        const QString where = QStringLiteral(" at %1,%2").arg(screen.x()).arg(screen.y());
        if (picker_) {
            const int cell = *picker_;
            picker_.reset();
            for (int d = 1; d <= 9; ++d) {
                if (!DigitSquare(PickerCentre(cell), d).contains(at)) continue;
                cells_[cell] = d;
                Log(QStringLiteral("write %1 to %2,%3").arg(d).arg(cell % 9).arg(cell / 9) + where);
                SaveBoard();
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
        picker_ = cell;
        Log(QStringLiteral("open %1,%2").arg(cell % 9).arg(cell / 9) + where);
        update();
    }

private:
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

    void SaveBoard() {
        QFile f(boardPath_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
        QTextStream out(&f);
        for (const int v : cells_) out << v;
        out << '\n';
    }

    std::array<int, 81> cells_{};
    std::optional<int> picker_;
    QString logPath_;
    QString boardPath_;
};

QString Option(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("--backdrop"))) {
        QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        backdrop.setWindowTitle(QStringLiteral("Backdrop"));
        backdrop.setGeometry(QApplication::primaryScreen()->geometry());
        backdrop.setStyleSheet(QStringLiteral("background: #3a6e8f"));
        backdrop.show();
        return QApplication::exec();
    }
    StandInGame game(Option(args, "--puzzle"), Option(args, "--log"), Option(args, "--board"));
    const QStringList at = Option(args, "--at").split(',');
    if (at.size() == 2) game.move(at[0].toInt(), at[1].toInt());
    game.show();
    return QApplication::exec();
}
