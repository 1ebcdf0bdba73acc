/*
 * Plays a Sudoku game behind the desktop interface: input calls change the board's state, and
 * screen copies show a picture painted from it with Qt. Moves, clicks and typed digits first pass
 * Carried, which may refuse one; digits they enter go through Fill, and visible changes through
 * Changed. No clock runs: Wait counts down the delays of drawing, of a typed key and of the
 * puzzle's end. Screen repaints when Stale_ is set, and CopyScreen cuts the asked rectangle out of
 * that picture.
 */
#include "simulated_game.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace devyatik::test {
namespace {

// The picker's measures, as a popover's buttons are: the same at any board size.
constexpr int kButtonWidth = 44, kButtonHeight = 40;
// Steps between button centres, 4 more than a button's size each way; a click in the gap hits no
// button.
constexpr int kStepAcross = 48, kStepDown = 44;
constexpr int kBelowCell = 109, kAboveCell = 106;  // its centre from the cell's

const QColor kDesk(60, 64, 72), kCell(Qt::white), kSelected(200, 220, 255);
const QColor kPeer(215, 230, 250), kBlockPeer(220, 245, 220), kHovered(180, 200, 240);
const QColor kPopover(246, 246, 246), kPopoverEdge(190, 190, 190);

// A window that draws itself anew at every look: its own 9 x 9 grid of
// digits, in the active window's colours and then the inactive one's, as a
// focus that goes to the game and comes back repaints it.
QImage OwnWindowPicture(int width, int height, bool active) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(active ? QColor(240, 240, 240) : QColor(225, 225, 225));
    QPainter p(&picture);
    p.fillRect(0, 0, width, 24, active ? QColor(58, 110, 165) : QColor(184, 184, 184));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(active ? QColor(20, 20, 20) : QColor(110, 110, 110));
    const int cell = std::max(8, std::min(width, height - 40) / 10);
    // Row r, column c gets 1 + (4c + r) % 9: row 0 starts 1, 5, 9, 4, and no row or column repeats
    // a digit.
    for (int i = 0; i < 81; ++i)
        p.drawText(QRect(8 + (i % 9) * cell, 40 + (i / 9) * cell, cell, cell), Qt::AlignCenter,
                   QString::number(1 + (i * 4 + i / 9) % 9));
    return picture;
}

int RowOf(int cell) { return cell / 9; }
int ColumnOf(int cell) { return cell % 9; }
bool SameBlock(int a, int b) { return RowOf(a) / 3 == RowOf(b) / 3 && ColumnOf(a) / 3 == ColumnOf(b) / 3; }

}  // namespace

// A puzzle shorter than 81 leaves the remaining cells empty. Its characters must be '0' to '9', as
// they are not checked; the nonzero ones become givens, which Fill leaves alone.
SimulatedGame::SimulatedGame(Kind kind, const std::string& puzzle, int pitch, TPoint corner)
    : Kind_(kind), Pitch_(pitch), Corner_(corner) {
    for (std::size_t i = 0; i < 81 && i < puzzle.size(); ++i) {
        Cells_[i] = puzzle[i] - '0';
        Given_[i] = Cells_[i] != 0;
    }
}

std::string SimulatedGame::Cells() const {
    std::string text;
    for (const int digit : Cells_) text += static_cast<char>('0' + digit);
    return text;
}

TPoint SimulatedGame::CellCentre(int column, int row) const {
    return {Corner_.X + column * Pitch_ + Pitch_ / 2, Corner_.Y + row * Pitch_ + Pitch_ / 2};
}

std::optional<int> SimulatedGame::CellAt(TPoint p) const {
    const int column = (p.X - Corner_.X) / Pitch_, row = (p.Y - Corner_.Y) / Pitch_;
    // The corner is compared separately because division rounds toward zero: at a pitch of 40, a
    // point 1 left of the board gives column 0, not -1.
    if (p.X < Corner_.X || p.Y < Corner_.Y || column > 8 || row > 8) return std::nullopt;
    return row * 9 + column;
}

// Needs Selected_, which LeftUp sets before it opens the picker. Digit 7 gives column 0, row 0,
// the top left button; digit 3 gives column 2, row 2, the bottom right.
TRect SimulatedGame::ButtonRect(int digit) const {
    const int cell = *Selected_;
    const TPoint centre = CellCentre(ColumnOf(cell), RowOf(cell));
    const int pickerY = RowOf(cell) <= 5 ? centre.Y + kBelowCell : centre.Y - kAboveCell;
    const int column = (digit - 1) % 3, row = 2 - (digit - 1) / 3;  // 7 8 9 on top
    const int x = centre.X + (column - 1) * kStepAcross, y = pickerY + (row - 1) * kStepDown;
    return {x - kButtonWidth / 2, y - kButtonHeight / 2, x + kButtonWidth / 2, y + kButtonHeight / 2};
}

std::optional<int> SimulatedGame::ButtonAt(TPoint p) const {
    for (int digit = 1; digit <= 9; ++digit) {
        const TRect r = ButtonRect(digit);
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return digit;
    }
    return std::nullopt;
}

void SimulatedGame::Fill(int cell, int digit) {
    if (Given_[static_cast<std::size_t>(cell)]) return;
    Cells_[static_cast<std::size_t>(cell)] = digit;
    // The board is finished once no cell is 0; whether the digits are right is not looked at.
    // HidesDigits takes effect at once, so the last digit is hidden before it can be painted.
    if (EndLook == End::Quiet || std::find(Cells_.begin(), Cells_.end(), 0) != Cells_.end()) return;
    if (EndLook == End::HidesDigits || EndWaits == 0)
        EndShown_ = true;
    else
        EndWaitsLeft_ = EndWaits;
}

// A change made during the countdown starts it over, so the earlier change waits along with the
// later one.
void SimulatedGame::Changed() {
    if (DrawDelayWaits == 0)
        Stale_ = true;
    else
        WaitsUntilDrawn_ = DrawDelayWaits;
}

bool SimulatedGame::Carried() {
    // A refused call is counted too, so a repeat of it has the next number and passes. Refusal_
    // stays set afterwards.
    if (InputCalls++ != RefuseCall) return true;
    Refusal_ = RefusalText;
    return false;
}

bool SimulatedGame::MovePointer(TPoint to) {
    if (!Carried()) return false;
    Pointer = to;
    if (Kind_ != Kind::FollowsHover) return true;
    const std::optional<int> hovered = CellAt(to);
    if (hovered == Hovered_) return true;
    Hovered_ = hovered;
    Changed();
    return true;
}

// The click takes effect on release; LeftDown merely counts as an input call.
bool SimulatedGame::LeftUp() {
    if (!Carried()) return false;
    ++Clicks;
    if (Kind_ == Kind::Deaf) return true;
    HasKeyboard = true;  // a click gives the game the keyboard, as a window manager does
    // An open picker takes the click wherever it lands: beside the buttons it just closes, and the
    // same click selects no other cell.
    if (PickerOpen_) {
        PickerOpen_ = false;
        if (const auto digit = ButtonAt(Pointer)) Fill(*Selected_, *digit);
        Changed();
        return true;
    }
    const std::optional<int> cell = CellAt(Pointer);
    if (!cell) return true;
    Selected_ = cell;
    if (Kind_ == Kind::Picker && !Given_[static_cast<std::size_t>(*cell)]) PickerOpen_ = true;
    if (Kind_ == Kind::FollowsHover) Fill(*cell, 1);
    Changed();
    return true;
}

// True means that the desktop took the key, not that the game used it. There is room for one
// pending key: another typed before it arrives replaces it and restarts the wait.
bool SimulatedGame::TypeDigit(int digit) {
    if (!Carried()) return false;
    ++KeysTyped;
    if (KeyDelayWaits == 0) {
        ApplyKey(digit);
    } else {
        PendingKey_ = digit;
        KeyWaitsLeft_ = KeyDelayWaits;
    }
    return true;
}

// Keyboard and cell are looked up when the key arrives, not when it was typed, so a pointer moved
// meanwhile changes which cell a FollowsHover game fills.
void SimulatedGame::ApplyKey(int digit) {
    if (Kind_ == Kind::Deaf) return;
    if (!HasKeyboard) {
        ++KeysIgnored;
        return;
    }
    const std::optional<int> cell = Kind_ == Kind::FollowsHover ? Hovered_ : Selected_;
    if (!cell) return;
    PickerOpen_ = false;
    Fill(*cell, digit);
    Changed();
}

// Clicks in the game give it the keyboard too, as a window manager does.
void SimulatedGame::ActivateWindowAt(TPoint) { HasKeyboard = true; }

// One call is one step, whatever its length. Drawing is counted before the key, so a key arriving
// in this call keeps its whole draw delay: with both delays at 1, the first wait delivers the
// digit and the second marks the picture stale.
void SimulatedGame::Wait(int) {
    if (WaitsUntilDrawn_ > 0 && --WaitsUntilDrawn_ == 0) Stale_ = true;
    if (KeyWaitsLeft_ > 0 && --KeyWaitsLeft_ == 0) ApplyKey(PendingKey_);
    if (EndWaitsLeft_ > 0 && --EndWaitsLeft_ == 0) {
        EndShown_ = true;
        Stale_ = true;
    }
}

const QImage& SimulatedGame::Screen() {
    if (!Stale_) return Drawn_;
    Stale_ = false;
    Drawn_ = QImage(kScreenWidth, kScreenHeight, QImage::Format_ARGB32);
    Drawn_.fill(kDesk);
    QPainter p(&Drawn_);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(Pitch_ * 55 / 100);
    p.setFont(font);
    for (int cell = 0; cell < 81; ++cell) {
        const QRect r(Corner_.X + ColumnOf(cell) * Pitch_, Corner_.Y + RowOf(cell) * Pitch_, Pitch_, Pitch_);
        QColor fill = kCell;
        // The order decides: a cell sharing both row and block with the hovered one gets the row's
        // colour.
        if (Hovered_) {
            if (cell == *Hovered_)
                fill = kHovered;
            else if (RowOf(cell) == RowOf(*Hovered_) || ColumnOf(cell) == ColumnOf(*Hovered_))
                fill = kPeer;
            else if (SameBlock(cell, *Hovered_))
                fill = kBlockPeer;
        }
        if (Selected_ == cell && Kind_ != Kind::FollowsHover) fill = kSelected;
        if (EndShown_ && EndLook == End::HidesDigits) fill = QColor(50, 50, 50);
        p.fillRect(r, fill);
        const int digit = Cells_[static_cast<std::size_t>(cell)];
        if (digit == 0 || (EndShown_ && EndLook == End::HidesDigits)) continue;
        p.setPen(Given_[static_cast<std::size_t>(cell)] ? QColor(Qt::black) : QColor(50, 90, 200));
        p.drawText(r, Qt::AlignCenter, QString::number(digit));
    }
    for (int k = 0; k <= 9; ++k) {
        const bool thick = k % 3 == 0;
        p.fillRect(Corner_.X + k * Pitch_ - (thick ? 1 : 0), Corner_.Y - 1, thick ? 2 : 1, 9 * Pitch_ + 2,
                   thick ? QColor(40, 40, 40) : QColor(170, 170, 170));
        p.fillRect(Corner_.X - 1, Corner_.Y + k * Pitch_ - (thick ? 1 : 0), 9 * Pitch_ + 2, thick ? 2 : 1,
                   thick ? QColor(40, 40, 40) : QColor(170, 170, 170));
    }
    if (EndShown_ && EndLook == End::Dialog) {
        // Over some rows, as a game's "well done" box stands.
        const QRect box(Corner_.X + Pitch_, Corner_.Y + static_cast<int>(DialogTopRow * Pitch_), 7 * Pitch_, 2 * Pitch_);
        p.setPen(kPopoverEdge);
        p.setBrush(kPopover);
        p.drawRect(box);
        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(12);  // a dialog's own face, not the board's
        p.setFont(text);
        p.setPen(QColor(40, 40, 40));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("Well done! You completed the puzzle."));
    }
    // Painted last, to cover what lies beneath. Buttons 7 and 3 are opposite corners, spanning 140
    // by 128; the margin of 6 makes it 152 by 140.
    if (PickerOpen_) {
        const TRect first = ButtonRect(7), last = ButtonRect(3);
        const QRect popover(first.Left - 6, first.Top - 6, last.Right - first.Left + 12, last.Bottom - first.Top + 12);
        p.setPen(kPopoverEdge);
        p.setBrush(kPopover);
        p.drawRoundedRect(popover, 6, 6);
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(18);
        p.setFont(small);
        p.setPen(QColor(40, 40, 40));
        for (int digit = 1; digit <= 9; ++digit) {
            const TRect b = ButtonRect(digit);
            p.drawText(QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top), Qt::AlignCenter, QString::number(digit));
        }
    }
    return Drawn_;
}

std::uint32_t SimulatedGame::FlickerPixel(int x, int y) {
    const int width = Flickering->Right - Flickering->Left, height = Flickering->Bottom - Flickering->Top;
    // Both pictures are painted once and kept, so Flickering must keep its size afterwards.
    // CopyScreen raises Copies_ first, so the first copy shows the active window and the second
    // the inactive one.
    if (OwnActive_.isNull()) {
        OwnActive_ = OwnWindowPicture(width, height, true);
        OwnInactive_ = OwnWindowPicture(width, height, false);
    }
    return (Copies_ % 2 != 0 ? OwnActive_ : OwnInactive_).pixel(x, y);
}

bool SimulatedGame::CopyScreen(TPoint topLeft, Bitmap& into) {
    const QImage& screen = Screen();
    ++Copies_;
    // The caller sets the size of the bitmap, whose Pixels must hold Width times Height entries.
    // Places off the screen get kOffScreenColour: with topLeft.X at -3, the first three columns.
    for (int y = 0; y < into.Height; ++y) {
        const int sy = topLeft.Y + y;
        const auto* row = sy >= 0 && sy < screen.height() ? reinterpret_cast<const std::uint32_t*>(screen.constScanLine(sy))
                                                           : nullptr;
        for (int x = 0; x < into.Width; ++x) {
            const int sx = topLeft.X + x;
            into.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(into.Width) + static_cast<std::size_t>(x)] =
                row != nullptr && sx >= 0 && sx < screen.width() ? row[sx] : kOffScreenColour;
            if (Flickering && sx >= Flickering->Left && sx < Flickering->Right && sy >= Flickering->Top &&
                sy < Flickering->Bottom)
                into.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(into.Width) + static_cast<std::size_t>(x)] =
                    FlickerPixel(sx - Flickering->Left, sy - Flickering->Top);
        }
    }
    return true;
}

}  // namespace devyatik::test
