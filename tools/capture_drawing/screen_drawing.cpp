/*
 * Composes a whole screen: the desk first, then the game windows, with the first board of the list
 * painted last. A window's layout follows from its board's Corner, style and keypad flag, so
 * GameWindow can measure it before anything is drawn. DrawnPlace and DrawnCell report where lines
 * and cells land, using the same grid functions as the painting, so the reported positions follow
 * any change to those.
 */
#include "screen_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "desk_clutter.h"
#include "draw_capture.h"
#include "grid_painter.h"

namespace devyatik::drawing {
namespace {

constexpr int kTitleBar = 28;
// The game's own background round its board: a third of a cell, 10 px at least.
constexpr double kMarginShare = 1.0 / 3;
constexpr int kLeastMargin = 10;
// The keypad's keys are as large as the cells with a tenth of a cell between
// them, and stand half a cell away from the board.
constexpr double kKeyGapShare = 0.1;
constexpr double kKeypadGapShare = 0.5;

// A pitch of 53 gives 17; at 24 a third would be 8, so the least margin of 10 applies.
int Margin(const Grid& grid) { return std::max(kLeastMargin, static_cast<int>(kMarginShare * grid.Pitch)); }

QRect KeypadArea(const BoardOnScreen& board) {
    const Grid& grid = board.Style.Lines;
    const int key = static_cast<int>(grid.Pitch);
    const int gap = std::max(2, static_cast<int>(kKeyGapShare * grid.Pitch));
    const QRect extent = BoardExtent(grid).translated(board.Corner);
    // QRect::right() is the last pixel inside, hence the + 1. At a pitch of 53 the keys are 53 px,
    // the gaps 5 and the pad 169 px square, starting 26 px past the outer line.
    const int left = extent.right() + 1 + static_cast<int>(kKeypadGapShare * grid.Pitch);
    return QRect(left, extent.top(), 3 * key + 2 * gap, 3 * key + 2 * gap);
}

void PaintKeypad(QPainter& painter, const BoardOnScreen& board) {
    const Grid& grid = board.Style.Lines;
    const Palette& colours = board.Style.Colours;
    const QRect area = KeypadArea(board);
    const int key = static_cast<int>(grid.Pitch);
    // Recovers key plus gap from the area: (169 - 53) / 2 = 58 at a pitch of 53.
    const int step = (area.width() - key) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(6, board.Style.DigitHeight));
    painter.setFont(font);
    for (int d = 1; d <= 9; ++d) {
        const QRect button(area.left() + (d - 1) % 3 * step, area.top() + (d - 1) / 3 * step, key, key);
        painter.setPen(QColor(colours.CellLine));
        painter.setBrush(QColor(colours.GivenCell.value_or(colours.Cell)));
        painter.drawRoundedRect(button, key / 8.0, key / 8.0);
        painter.setPen(QColor(colours.Given));
        painter.drawText(button, Qt::AlignCenter, QString::number(d));
    }
    painter.restore();
}

void PaintGameWindow(QPainter& painter, const BoardOnScreen& board) {
    const QRect frame = GameWindow(board);
    painter.fillRect(frame.adjusted(6, 6, 6, 6), QColor(0, 0, 0, 80));  // shadow
    painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), kTitleBar)), QColor(52, 56, 64));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.drawText(frame.left() + 10, frame.top() + 19, QStringLiteral("Судоку"));
    PaintGameArea(painter, frame.adjusted(0, kTitleBar, 0, 0), board.Style);
    // KeypadArea is already in screen pixels, so the keypad is painted before the origin moves to
    // the board's corner.
    if (board.Keypad) PaintKeypad(painter, board);
    painter.save();
    painter.translate(board.Corner);
    PaintBoard(painter, board.Style, board.Picture);
    painter.restore();
}

}  // namespace

// Moving Corner shifts the result without changing its size, so a window can be measured with its
// corner at (0, 0) and then placed. Its left and top are negative there, because margin and title
// bar lie outside the board.
QRect GameWindow(const BoardOnScreen& board) {
    const int margin = Margin(board.Style.Lines);
    QRect around = BoardExtent(board.Style.Lines).translated(board.Corner);
    if (board.Keypad) around |= KeypadArea(board);
    return around.adjusted(-margin, -margin - kTitleBar, margin, margin);
}

QImage DrawScreen(const ScreenScene& scene) {
    QImage screen(scene.Size, QImage::Format_ARGB32);
    QPainter painter(&screen);
    PaintDesk(painter, scene.Size, scene.DeskSeed);
    // The largest board's window last, on top, as the game being played.
    for (auto board = scene.Boards.rbegin(); board != scene.Boards.rend(); ++board) PaintGameWindow(painter, *board);
    return screen;
}

// One set of middles serves both axes because the grid is square. With a 2-px line at place 53 and
// the corner at x = 100, the line covers 152 and 153 and its middle is 152.5.
BoardPlace DrawnPlace(const Grid& grid, QPoint corner) {
    BoardPlace place;
    for (int k = 0; k <= 9; ++k) {
        const double middle = GridLine(grid, k).Middle();
        place.Columns[static_cast<std::size_t>(k)] = corner.x() + middle;
        place.Rows[static_cast<std::size_t>(k)] = corner.y() + middle;
    }
    return place;
}

QRect DrawnCell(const BoardOnScreen& board, int column, int row) {
    return CellInterior(board.Style.Lines, column, row).translated(board.Corner);
}

}  // namespace devyatik::drawing
