/*
 * Paints a make-believe desktop from back to front: wallpaper with icons, overlapping program
 * windows, then the taskbar. For each window PaintDesk picks a size and place, Frame draws the
 * border and returns the area inside, and a painter from a table of programs fills that area. One
 * random generator, started from the seed, runs through these steps in order, so adding, dropping
 * or moving a draw changes what comes after it. The helpers leave their pen, brush and font set;
 * PaintDesk saves and restores the caller's state round the whole.
 */
#include "desk_clutter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <functional>
#include <random>

namespace devyatik::drawing {
namespace {

// Holds the 16 px title buttons with 5 px above and below them.
constexpr int kTitleBar = 26;
constexpr int kTextLine = 18;
// Windows of other programs per million screen pixels: a busy desktop shows
// four or five on a 1920 x 1080 screen; a 4K one no more than eight, which
// cover most of it already.
constexpr double kWindowsPerMegapixel = 2.2;
constexpr int kMostWindows = 8;

using Rng = std::mt19937;

// Both ends are included. A high end below the low one is raised to it, since the distribution
// requires an ordered range; the result is then low itself.
int Between(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(rng); }

void Wallpaper(QPainter& p, QSize size, Rng& rng) {
    QLinearGradient wallpaper(0, 0, size.width(), size.height());
    wallpaper.setColorAt(0, QColor::fromHsv(Between(rng, 0, 359), 140, 150));
    wallpaper.setColorAt(1, QColor::fromHsv(Between(rng, 0, 359), 120, 90));
    p.fillRect(QRect(QPoint(0, 0), size), wallpaper);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // On a screen 1080 px high, 76 + 84 * i must stay under 1040, which gives 12 icons. Their
    // labels end at x = 74 and windows start at 80 or beyond, so windows leave them uncovered.
    for (int i = 0; 16 + i * 84 + 60 < size.height() - kTaskbarHeight; ++i) {  // icons down the left edge
        p.setBrush(QColor::fromHsv(i * 53 % 360, 160, 230));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(16, 16 + i * 84, 44, 44), 8, 8);
        p.setPen(Qt::white);
        p.drawText(QRect(2, 64 + i * 84, 72, 16), Qt::AlignCenter, QStringLiteral("Файл %1").arg(i + 1));
    }
}

// Takes nothing from the generator, and the clock is fixed text, so the bar is alike for every
// seed and hour.
void Taskbar(QPainter& p, QSize size) {
    const int top = size.height() - kTaskbarHeight;
    p.fillRect(QRect(0, top, size.width(), kTaskbarHeight), QColor(28, 28, 32));
    for (int i = 0; i < 9; ++i) p.fillRect(QRect(10 + i * 44, top + 6, 32, 28), QColor::fromHsv(i * 40, 110, 200));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(size.width() - 110, top, 100, kTaskbarHeight), Qt::AlignCenter, QStringLiteral("12:45 09.03"));
}

// A frame with a title bar and its three buttons; returns the area inside.
QRect Frame(QPainter& p, const QRect& frame, const QString& title, Rng& rng) {
    // The same rectangle moved by 5 px and painted first, so the opaque body leaves just a strip
    // of it along the right and bottom.
    p.fillRect(frame.adjusted(5, 5, 5, 5), QColor(0, 0, 0, 70));  // shadow
    p.fillRect(frame, QColor(242, 242, 242));
    p.fillRect(QRect(frame.topLeft(), QSize(frame.width(), kTitleBar)), QColor::fromHsv(Between(rng, 0, 359), 90, 120));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(frame.left() + 8, frame.top() + 18, title);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(frame.right() - 24 - 24 * i, frame.top() + 5, 16, 16), QColor(255, 255, 255, 100));
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    // Keeps the title bar and the 1 px outline out of the area, so that content filling it does
    // not paint over them.
    return frame.adjusted(1, kTitleBar, -1, -1);
}

void TextWindow(QPainter& p, const QRect& inside, Rng& rng) {
    p.setPen(QColor(25, 25, 25));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // The y given to drawText is the baseline, so the first line sits a full step below the top.
    for (int line = 0; inside.top() + (line + 1) * kTextLine < inside.bottom(); ++line)
        p.drawText(inside.left() + 8, inside.top() + (line + 1) * kTextLine,
                   QStringLiteral("%1  x = %2; y = %3 + 9 * %4;  // 1 2 3 4 5 6 7 8 9")
                       .arg(line + 1, 3)
                       .arg(Between(rng, 1, 999))
                       .arg(Between(rng, 1, 99))
                       .arg(Between(rng, 1, 9)));
    // Buttons along the bottom.
    for (int i = 0; i < 3; ++i) {
        // Painted after the text, so the buttons cover any lines they meet. They run leftwards
        // from the right edge, 96 px apart with 10 px between them.
        const QRect button(inside.right() - 96 * (i + 1), inside.bottom() - 34, 86, 26);
        p.fillRect(button, QColor(225, 225, 225));
        p.setPen(QColor(90, 90, 90));
        p.drawRect(button);
        p.drawText(button, Qt::AlignCenter, i == 0 ? QStringLiteral("OK") : QStringLiteral("Отмена"));
    }
}

// Cells of 80 x 22: a grid of another pitch than any board's, full of digits.
void Spreadsheet(QPainter& p, const QRect& inside, Rng& rng) {
    p.fillRect(inside, Qt::white);
    p.setPen(QColor(205, 205, 205));
    for (int x = inside.left() + 40; x < inside.right(); x += 80) p.drawLine(x, inside.top(), x, inside.bottom());
    for (int y = inside.top() + 22; y < inside.bottom(); y += 22) p.drawLine(inside.left(), y, inside.right(), y);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    // A number is written only where a whole 80 x 22 cell fits, so cells cut off at the right or
    // bottom stay blank, as do the strips above the first row and left of the first column.
    for (int y = inside.top() + 22; y + 22 < inside.bottom(); y += 22)
        for (int x = inside.left() + 40; x + 80 < inside.right(); x += 80)
            p.drawText(QRect(x + 4, y, 72, 22), Qt::AlignRight | Qt::AlignVCenter, QString::number(Between(rng, 1, 9999)));
}

// Eight by eight squares: a square grid a careless finder could count.
void ChessBoard(QPainter& p, const QRect& inside, Rng&) {
    // The shorter side decides: an area of 400 x 300 gives squares of 37 px. The board starts at
    // the top left, and what remains beside it keeps the light squares' colour.
    const int square = std::max(8, std::min(inside.width(), inside.height()) / 8);
    p.fillRect(inside, QColor(240, 217, 181));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1)
                p.fillRect(QRect(inside.left() + x * square, inside.top() + y * square, square, square),
                           QColor(181, 136, 99));
}

// Soft blobs under a camera's grain.
void Photo(QPainter& p, const QRect& inside, Rng& rng) {
    // Drawn off screen because the grain is added to the colours of finished pixels. A new QImage
    // is uninitialised, so the sky must fill all of it first.
    QImage photo(inside.size(), QImage::Format_ARGB32);
    {
        // The inner block ends this painter before scanLine gives direct access to the same
        // pixels.
        QPainter q(&photo);
        QLinearGradient sky(0, 0, 0, photo.height());
        sky.setColorAt(0, QColor(110, 160, 210));
        sky.setColorAt(0.6, QColor(200, 190, 160));
        sky.setColorAt(1, QColor(70, 100, 50));
        q.fillRect(photo.rect(), sky);
        q.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const QPointF centre(Between(rng, 0, photo.width()), Between(rng, 0, photo.height()));
            QRadialGradient blob(centre, Between(rng, 20, 120));
            const QColor colour = QColor::fromHsv(Between(rng, 0, 359), 120, 200);
            blob.setColorAt(0, colour);
            blob.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            q.setBrush(blob);
            q.drawEllipse(centre, blob.radius(), blob.radius());
        }
    }
    // Three channels' grain from one draw, -3..+4 each: a whole screen of
    // photographs stays quick to draw, and its PNG file small.
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const std::uint32_t bits = rng();
            // The shift binds tighter than the mask, so this takes three bits starting at the
            // given position. For bits 0x705 red gets 5 - 3 = +2, green 0 - 3 = -3 and blue 7 - 3
            // = +4; the clamp keeps a channel from spilling into its neighbour.
            const auto shift = [bits](int v, int at) { return std::clamp(v + int(bits >> at & 7u) - 3, 0, 255); };
            row[x] = qRgb(shift(qRed(row[x]), 0), shift(qGreen(row[x]), 4), shift(qBlue(row[x]), 8));
        }
    }
    p.drawImage(inside.topLeft(), photo);
}

// Every painter shares this signature, so ChessBoard takes a generator it does not use.
struct Program {
    const char* Title;
    std::function<void(QPainter&, const QRect&, Rng&)> Paint;
};

}  // namespace

void PaintDesk(QPainter& painter, QSize size, std::uint32_t seed) {
    Rng rng(seed);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    Wallpaper(painter, size, rng);
    const Program programs[] = {{"Документ — редактор", TextWindow},
                                {"Таблица.ods", Spreadsheet},
                                {"Шахматы", ChessBoard},
                                {"IMG_2041.jpg", Photo},
                                {"Terminal", TextWindow}};
    const double megapixels = size.width() * static_cast<double>(size.height()) / 1e6;
    // 1920 x 1080 is 2.07 megapixels, which gives 4.56 and is cut to 4; 3840 x 2160 would give 18
    // and is held at 8.
    const int windows = std::clamp(static_cast<int>(kWindowsPerMegapixel * megapixels), 3, kMostWindows);
    for (int i = 0; i < windows; ++i) {
        // The limits leave room for the margins below: on a screen 800 px wide the widest window
        // is 700 and starts between 80 and 90. This holds for screens from 360 x 280 up.
        const int width = Between(rng, 260, std::min(720, size.width() - 100));
        const int height = Between(rng, 200, std::min(520, size.height() - kTaskbarHeight - 40));
        const QRect frame(Between(rng, 80, size.width() - width - 10),
                          Between(rng, 10, size.height() - kTaskbarHeight - height - 10), width, height);
        // Programs come in table order, so even three windows show text, a spreadsheet and a chess
        // board; the photograph needs a fourth.
        const Program& program = programs[i % std::size(programs)];
        // Frame is an argument here, so the border is painted before the content that goes inside
        // it.
        program.Paint(painter, Frame(painter, frame, QString::fromUtf8(program.Title), rng), rng);
    }
    Taskbar(painter, size);
    painter.restore();
}

}  // namespace devyatik::drawing
