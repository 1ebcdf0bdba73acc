/*
 * Draws the pictures that hold no Sudoku board, with one function per kind of scene and Blank
 * supplying the ground they start from. Random parts use generators with fixed seeds, created
 * inside the function that needs them, so a picture doesn't depend on which others were drawn
 * before it. Photo and Noise write pixels straight into the image's rows, which relies on Blank's
 * 32-bit format. Some scenes draw text, so Qt needs a QGuiApplication before NoBoardPictures is
 * called.
 */
#include "no_board_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <random>

namespace devyatik::drawing {
namespace {

// Nine cells of 53 px, the size of a board at that pitch.
constexpr int kSize = 477;

QImage Blank(QColor colour) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(colour);
    return image;
}

void Window(QPainter& p, QRect frame, const QString& title, QColor titleBar) {
    // All four edges move by 4, so this is the frame shifted down and right; the frame painted
    // next leaves a strip of it showing at the right and bottom.
    p.fillRect(frame.adjusted(4, 4, 4, 4), QColor(0, 0, 0, 60));  // shadow
    p.fillRect(frame, QColor(240, 240, 240));
    p.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 26)), titleBar);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(frame.left() + 8, frame.top() + 18, title);
    for (int i = 0; i < 3; ++i)  // the title bar's buttons
        p.fillRect(QRect(frame.right() - 22 - 22 * i, frame.top() + 5, 16, 16), QColor(255, 255, 255, 90));
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.setPen(Qt::black);
    // Baselines stand 18 px apart and stop short of the lower edge: a frame at y = 40 with height
    // 220 has its bottom at 259, so they run from 90 to 234, nine lines.
    for (int line = 0; frame.top() + 50 + line * 18 < frame.bottom() - 8; ++line)
        p.drawText(frame.left() + 10, frame.top() + 50 + line * 18,
                   QStringLiteral("Строка %1: 1 2 3 4 5 6 7 8 9 — settings.ini").arg(line + 1));
}

QImage Desktop() {
    QImage image = Blank(Qt::black);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, kSize, kSize);
    wallpaper.setColorAt(0, QColor(32, 84, 140));
    wallpaper.setColorAt(1, QColor(120, 60, 130));
    p.fillRect(image.rect(), wallpaper);
    for (int i = 0; i < 4; ++i) {  // icons with labels down the left edge
        // Icons start at y = 16, 96, 176 and 256; a label's box begins 4 px below its icon and
        // shares its middle at x = 38.
        const QRect icon(16, 16 + i * 80, 44, 44);
        p.setBrush(QColor::fromHsv(i * 80, 160, 230));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(icon, 8, 8);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        p.drawText(QRect(4, 64 + i * 80, 68, 16), Qt::AlignCenter, QStringLiteral("Файл %1").arg(i + 1));
    }
    Window(p, QRect(90, 40, 300, 220), QStringLiteral("Документ — редактор"), QColor(45, 95, 170));
    // This window overlaps the first, so it has to be painted later to lie on top.
    Window(p, QRect(160, 180, 290, 230), QStringLiteral("Terminal"), QColor(70, 70, 70));
    p.fillRect(QRect(0, kSize - 36, kSize, 36), QColor(30, 30, 30, 230));  // the taskbar
    for (int i = 0; i < 6; ++i) p.fillRect(QRect(8 + i * 40, kSize - 30, 28, 24), QColor::fromHsv(i * 55, 120, 200));
    // Window leaves a black pen behind, too dark for the taskbar's clock.
    p.setPen(Qt::white);
    p.drawText(QRect(kSize - 70, kSize - 36, 64, 36), Qt::AlignCenter, QStringLiteral("12:45"));
    return image;
}

QImage Photo() {
    QImage image = Blank(Qt::black);
    {
        // The painter ends with this block, before the grain is written directly into the rows.
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, kSize);
        sky.setColorAt(0, QColor(110, 160, 210));
        sky.setColorAt(0.6, QColor(200, 190, 160));
        sky.setColorAt(1, QColor(70, 100, 50));
        p.fillRect(image.rect(), sky);
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> at(0, kSize), radius(30, 140), hue(0, 359);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            const QPointF centre(at(rng), at(rng));
            QRadialGradient blob(centre, radius(rng));
            const QColor colour = QColor::fromHsv(hue(rng), 120, 200);
            blob.setColorAt(0, colour);
            // Fading to the blob's own colour at zero alpha, right at the ellipse's radius, leaves
            // no visible rim.
            blob.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            p.setBrush(blob);
            p.drawEllipse(centre, blob.radius(), blob.radius());
        }
    }
    // A camera's grain.
    std::mt19937 rng(11);
    std::normal_distribution<double> grain(0, 6);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            // Each channel draws its own grain, cut toward zero to a whole number. The clamp is
            // needed because qRgb keeps just the low eight bits: 250 + 9 would wrap to 3 instead
            // of stopping at 255.
            const auto shift = [&](int v) { return std::clamp(v + int(grain(rng)), 0, 255); };
            row[x] = qRgb(shift(qRed(row[x])), shift(qGreen(row[x])), shift(qBlue(row[x])));
        }
    }
    return image;
}

QImage Noise() {
    QImage image = Blank(Qt::black);
    std::mt19937 rng(3);
    std::uniform_int_distribution<unsigned> channel(0, 255);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) row[x] = qRgb(int(channel(rng)), int(channel(rng)), int(channel(rng)));
    }
    return image;
}

QImage TextPage() {
    QImage image = Blank(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(30, 30, 30));
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    const QString paragraph = QStringLiteral(
        "В 1912 году было 366 дней и 52 недели. The quick brown fox jumps over 13 lazy dogs; "
        "9 из 10 задач решаются за 4 хода, 2 + 2 = 4, 7 × 8 = 56. Каждая строка, столбец и "
        "квадрат 3 × 3 содержат цифры от 1 до 9 по одному разу, and every puzzle has one answer.");
    p.drawText(QRect(24, 20, kSize - 48, kSize - 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               paragraph + "\n\n" + paragraph + "\n\n" + paragraph + "\n\n" + paragraph);
    return image;
}

// A grid of another pitch than the board's: 80 x 20 px cells with numbers.
QImage Spreadsheet() {
    QImage image = Blank(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, kSize, 20), QColor(230, 230, 230));
    p.fillRect(QRect(0, 0, 40, kSize), QColor(230, 230, 230));
    p.setPen(QColor(200, 200, 200));
    // Column lines fall at 40, 120 and so on to 440, so the sixth column runs past the picture's
    // right edge.
    for (int x = 40; x < kSize; x += 80) p.drawLine(x, 0, x, kSize);
    for (int y = 20; y < kSize; y += 20) p.drawLine(0, y, kSize, y);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> value(1, 9999);
    // Row 0 is the header strip. 477 / 20 gives 23, so the numbered rows are 1 to 22 and the last
    // one ends at y = 460.
    for (int row = 1; row < kSize / 20; ++row) {
        p.drawText(QRect(0, row * 20, 40, 20), Qt::AlignCenter, QString::number(row));
        for (int col = 0; col < 6; ++col)
            p.drawText(QRect(44 + col * 80, row * 20, 72, 20), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(value(rng)));
    }
    return image;
}

QImage ChessBoard() {
    QImage image = Blank(QColor(240, 217, 181));
    QPainter p(&image);
    constexpr int kSquare = 60;
    // Eight squares of 60 px need 480, so the last row and column lose 3 px. Squares with an odd
    // sum are painted; the others keep the light ground, the top left one included.
    for (int y = 0; y * kSquare < kSize; ++y)
        for (int x = 0; x * kSquare < kSize; ++x)
            if ((x + y) % 2 == 1) p.fillRect(QRect(x * kSquare, y * kSquare, kSquare, kSquare), QColor(181, 136, 99));
    return image;
}

}  // namespace

std::vector<NoBoardPicture> NoBoardPictures() {
    return {
        {"desktop", Desktop()},
        {"photo", Photo()},
        {"noise", Noise()},
        {"black-screen", Blank(Qt::black)},
        {"white-screen", Blank(Qt::white)},
        {"text-page", TextPage()},
        {"spreadsheet", Spreadsheet()},
        {"chess-board", ChessBoard()},
    };
}

}  // namespace devyatik::drawing
