#include "move_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board_finder.h"
#include "digit_picker.h"
#include "move_plan.h"
#include "move_text.h"

namespace devyatik {
namespace {

constexpr int kPollStep = 25;     // ms between two looks at the screen
constexpr int kHoverSteps = 4;    // a game marks the hovered cell's peers within 100 ms
constexpr int kPickerSteps = 24;  // and opens its picker within 600 ms
// The check looks more often: KSudoku shows the last digit for 60-140 ms
// before its dialog covers the cell.
constexpr int kCheckPollStep = 10;
constexpr int kCheckSteps = 150;  // and shows the digit within 1.5 s,
// unless nothing at all has changed yet: a desktop that hands the key on
// late (a portal's keyboard has been seen to come back after 2.1 s) or a
// late frame is waited for this long before the move counts as missed.
constexpr int kPatientCheckSteps = 500;
constexpr int kClickShowSteps = 8;  // a click marks the cell within 200 ms, if it marks it at all

// Pictures round the cell reach this far each way: a picker may stand a
// few cells away, and at small cells its buttons are still their own size.
constexpr double kPickerReachInCells = 4.5;
constexpr int kLeastPickerReach = 260;

// A cell counts as marked when this share of the pixels inside it changed
// by more than kMarkDifference (red + green + blue).
constexpr double kMarkedShare = 0.3;
constexpr int kMarkDifference = 15;
// More marked cells than this beside the hovered one: the game follows the
// pointer (its row, column and block), not a click.
constexpr int kLeastMarkedPeers = 3;

int ColourDifference(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

TRect Moved(TRect r, TPoint by) { return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

std::string WhatTheGameShows(const std::optional<BoardReading>& now, const std::optional<BoardReading>& before,
                             int index, int digit) {
    if (!now) return "а доску игры не удалось прочитать";
    const int shown = now->Cells[static_cast<std::size_t>(index)];
    if (shown == 0) return "а в игре там пусто";
    if (shown != digit) return "а в игре там цифра " + std::to_string(shown);
    std::string others;
    for (int i = 0; i < 81; ++i) {
        if (i == index || !before || before->Cells[static_cast<std::size_t>(i)] == now->Cells[static_cast<std::size_t>(i)])
            continue;
        if (!others.empty()) others += ", ";
        others += CellName(i % 9, i / 9);
    }
    return "цифра в игре стоит, но изменились и другие ячейки: " + others;
}

}  // namespace

void MoveEntry::SetBoard(const BoardPlace& place, PlaceSource source) {
    Place_ = place;
    Source_ = source;
    Entry_ = DigitEntry::Unknown;
}

// This program's window comes out as one flat colour, the same in every
// picture: its own repaints are not the game's answer.
bool MoveEntry::CopyArea(TRect area, Bitmap& into) {
    into.Resize(area.Right - area.Left, area.Bottom - area.Top);
    if (!Desktop_->CopyScreen({area.Left, area.Top}, into)) return false;
    if (!OwnWindow_) return true;
    const int left = std::max(OwnWindow_->Left, area.Left) - area.Left;
    const int right = std::min(OwnWindow_->Right, area.Right) - area.Left;
    const int top = std::max(OwnWindow_->Top, area.Top) - area.Top;
    const int bottom = std::min(OwnWindow_->Bottom, area.Bottom) - area.Top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            into.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(into.Width) + static_cast<std::size_t>(x)] =
                Desktop::kOffScreenColour;
    return true;
}

TRect MoveEntry::GameArea() const {
    const TRect board = Place_.Rect();
    const int margin = std::max(4, static_cast<int>(Place_.Pitch() / 4));
    return {board.Left - margin, board.Top - margin, board.Right + margin + 1, board.Bottom + margin + 1};
}

std::optional<BoardReading> MoveEntry::ReadGame() {
    const TRect area = GameArea();
    Bitmap picture;
    if (!CopyArea(area, picture)) return std::nullopt;
    return ReadBoardAt(picture, Place_.Shifted({-area.Left, -area.Top}));
}

TRect MoveEntry::PickerArea(TPoint cell) const {
    const TPoint centre = Place_.CellCentre(cell.X, cell.Y);
    const int reach = std::max(kLeastPickerReach, static_cast<int>(std::ceil(kPickerReachInCells * Place_.Pitch())));
    return {centre.X - reach, centre.Y - reach, centre.X + reach, centre.Y + reach};
}

bool MoveEntry::HoverMarksOtherCells(TPoint cell, const Bitmap& away, const Bitmap& over, TRect area) const {
    int marked = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (x == cell.X && y == cell.Y) continue;
            // Inside the cell's lines, clear of a digit's strokes' anti-aliasing
            // at the lines themselves.
            const TRect r = Moved(Place_.Cell(x, y), {-area.Left, -area.Top});
            const int inset = std::max(2, (r.Right - r.Left) / 6);
            int changed = 0, seen = 0;
            for (int py = std::max(0, r.Top + inset); py < std::min(away.Height, r.Bottom - inset); ++py) {
                for (int px = std::max(0, r.Left + inset); px < std::min(away.Width, r.Right - inset); ++px) {
                    ++seen;
                    if (ColourDifference(away.Pixel(px, py), over.Pixel(px, py)) > kMarkDifference) ++changed;
                }
            }
            if (seen > 0 && changed > kMarkedShare * seen) ++marked;
        }
    }
    return marked > kLeastMarkedPeers;
}

std::optional<TPoint> MoveEntry::FindPickerButton(TPoint cell, int digit, const Bitmap& before, TRect area) {
    const TRect cellInArea = Moved(Place_.Cell(cell.X, cell.Y), {-area.Left, -area.Top});
    // Where a game of 53-px cells shows its picker, the expected point is
    // clicked when it lies on the digit's button, so such a game gets the
    // very clicks it always got.
    const TPoint expected = PickerPoint(Place_, cell, digit);
    const TPoint expectedInArea{expected.X - area.Left, expected.Y - area.Top};
    std::optional<DigitPicker> last;
    Bitmap after;
    for (int step = 0; step < kPickerSteps; ++step) {
        Desktop_->Wait(kPollStep);
        if (!CopyArea(area, after)) return std::nullopt;
        std::optional<DigitPicker> found = FindDigitPicker(before, after, cellInArea);
        // Seen twice alike: a picker still sliding or fading in is not clicked.
        if (found && last && found->Buttons == last->Buttons) {
            if (found->Holds(digit, expectedInArea)) return expected;
            const TPoint centre = found->Centre(digit);
            return TPoint{centre.X + area.Left, centre.Y + area.Top};
        }
        last = std::move(found);
    }
    return std::nullopt;
}

void MoveEntry::WaitForTheClickToShow(TPoint cell, const Bitmap& before, TRect area) {
    const TRect r = Moved(Place_.Cell(cell.X, cell.Y), {-area.Left, -area.Top});
    Bitmap after;
    for (int step = 0; step < kClickShowSteps; ++step) {
        if (!CopyArea(area, after)) return;
        for (int y = std::max(0, r.Top); y < std::min(after.Height, r.Bottom); ++y)
            for (int x = std::max(0, r.Left); x < std::min(after.Width, r.Right); ++x)
                if (after.Pixel(x, y) != before.Pixel(x, y)) return;
        Desktop_->Wait(kPollStep);
    }
}

EntryOutcome MoveEntry::Refused(const std::string& what, TPoint returnTo) {
    const std::string why = Desktop_->InputProblem().value_or("Рабочий стол не назвал причину.");
    Desktop_->MovePointer(returnTo);  // where the desktop still lets it
    return {EntryOutcome::Kind::NotSent, "Ход в игре не сделан: не удалось " + what + ". " + why};
}

// The pointer goes back before the check, so that the game's board is seen
// as the player sees it. A pointer that cannot go back does not undo a
// digit the game has taken: the check decides.
EntryOutcome MoveEntry::Finish(const GameMove& move, TPoint returnTo) {
    Desktop_->MovePointer(returnTo);
    if (Source_ == PlaceSource::Corner) return {};
    return Check(move);
}

EntryOutcome MoveEntry::TypeInto(TAutomaticLevel level, const GameMove& move, TPoint returnTo) {
    if (level == TAutomaticLevel::alLevel2) return {};
    Desktop_->ActivateWindowAt(Place_.CellCentre(move.Cell.X, move.Cell.Y));
    if (!Desktop_->TypeDigit(move.Digit)) return Refused("нажать клавишу " + std::to_string(move.Digit), returnTo);
    return Finish(move, returnTo);
}

EntryOutcome MoveEntry::ClickPicker(TAutomaticLevel level, const GameMove& move, TPoint button, TPoint returnTo,
                                    int settleMs) {
    if (!Desktop_->MovePointer(button)) return Refused("передвинуть указатель к цифре", returnTo);
    if (settleMs > 0) Desktop_->Wait(settleMs);
    if (level == TAutomaticLevel::alLevel2) return {};
    if (!Desktop_->LeftDown() || !Desktop_->LeftUp()) return Refused("щёлкнуть по цифре", returnTo);
    return Finish(move, returnTo);
}

EntryOutcome MoveEntry::Enter(TAutomaticLevel level, const GameMove& move) {
    if (level == TAutomaticLevel::alNone) return {};
    Desktop& desktop = *Desktop_;
    const TPoint returnTo = move.ReturnTo ? *move.ReturnTo : desktop.PointerPosition();
    const TPoint centre = Place_.CellCentre(move.Cell.X, move.Cell.Y);
    if (level == TAutomaticLevel::alLevel1)
        return desktop.MovePointer(centre) ? EntryOutcome{} : Refused("передвинуть указатель", returnTo);

    // The area before the pointer comes to the cell, with the pointer off
    // the board: what changes when it arrives, and after the click, is the
    // game's answer.
    const TRect area = PickerArea(move.Cell);
    if (Place_.Holds(returnTo)) {
        const TRect board = Place_.Rect();
        const int half = static_cast<int>(Place_.Pitch() / 2);
        if (!desktop.MovePointer({board.Left - half >= 0 ? board.Left - half : board.Right + half, centre.Y}))
            return Refused("убрать указатель с поля", returnTo);
        desktop.Wait(kPollStep);
    }
    Bitmap away;
    const bool seen = CopyArea(area, away);
    if (!desktop.MovePointer(centre)) return Refused("передвинуть указатель к ячейке", returnTo);
    if (seen && Entry_ == DigitEntry::Unknown) {
        Bitmap over;
        for (int step = 0; step < kHoverSteps && Entry_ == DigitEntry::Unknown; ++step) {
            desktop.Wait(kPollStep);
            if (CopyArea(area, over) && HoverMarksOtherCells(move.Cell, away, over, area))
                Entry_ = DigitEntry::TypedOnHover;
        }
    }
    // A click here would enter the game's own digit: the hovered cell takes
    // the key instead, once the game's window has the keyboard.
    if (Entry_ == DigitEntry::TypedOnHover) return TypeInto(level, move, returnTo);

    if (!desktop.LeftDown() || !desktop.LeftUp()) return Refused("щёлкнуть по ячейке", returnTo);
    bool looked = false;
    if (seen && (Entry_ == DigitEntry::Unknown || Entry_ == DigitEntry::Picker)) {
        if (const auto button = FindPickerButton(move.Cell, move.Digit, away, area)) {
            Entry_ = DigitEntry::Picker;
            return ClickPicker(level, move, *button, returnTo);
        }
        looked = true;
        if (Entry_ == DigitEntry::Unknown)
            Entry_ = Source_ == PlaceSource::Found ? DigitEntry::Typed : DigitEntry::FixedPicker;
    }
    // The 53-px board at the pointer's corner, where nothing else showed:
    // its picker where it always stood, after the waits it was always given.
    if (Source_ != PlaceSource::Found && Entry_ != DigitEntry::Typed) {
        if (!looked) desktop.Wait(kPickerWait);
        return ClickPicker(level, move, PickerPoint(Place_, move.Cell, move.Digit), returnTo, kPickerWait);
    }
    // Every game takes a typed digit into the cell a click selected, once
    // it has taken the click in (Solo drops a key that comes before it has
    // marked the cell) and the window manager has given it the keyboard.
    if (seen) WaitForTheClickToShow(move.Cell, away, area);
    return TypeInto(level, move, returnTo);
}

EntryOutcome MoveEntry::Check(const GameMove& move) {
    const int index = move.Cell.Y * 9 + move.Cell.X;
    const auto cell = static_cast<std::size_t>(index);
    const auto othersChanged = [&](const BoardReading& now) {
        if (!move.Before) return false;
        for (std::size_t i = 0; i < 81; ++i) {
            if (i == cell || move.Before->Doubtful[i] || now.Doubtful[i]) continue;
            if (now.Cells[i] != move.Before->Cells[i]) return true;
        }
        return false;
    };
    // The board still there, digits it held hidden and none turned into
    // another: a game that covers its board when the puzzle is solved.
    // GNOME Sudoku dims it to an empty dark grid under its dialog without
    // ever drawing the last digit; KSudoku's dialog may stand over the last
    // cell a few frames after the digit showed. A game that missed the move
    // keeps showing its digits. Where the digit went through a picker, a
    // picker left open over a few cells must not pass for a dialog: all of
    // them must be hidden.
    const bool typed = Entry_ == DigitEntry::Typed || Entry_ == DigitEntry::TypedOnHover;
    const auto covered = [&](const BoardReading& now) {
        if (!move.Before) return false;
        int held = 0, hidden = 0;
        for (std::size_t i = 0; i < 81; ++i) {
            const int was = move.Before->Cells[i];
            if (i == cell || was == 0 || move.Before->Doubtful[i]) continue;
            ++held;
            if (now.Cells[i] == 0 || now.Doubtful[i])
                ++hidden;
            else if (now.Cells[i] != was)
                return false;
        }
        return hidden > 0 && (typed || hidden == held);
    };
    // Nothing to see yet: the key or the frame may still be on its way.
    const auto unchanged = [&](const std::optional<BoardReading>& now) {
        return !now || (now->Cells[cell] == 0 && !othersChanged(*now));
    };
    // Looked at once straight away: a game that draws at once costs no wait.
    // Then copied often and read only when the picture changed: a game may
    // show the digit for a few frames only before its end-of-puzzle dialog
    // covers it, and a copy is quick where a reading is not.
    const TRect area = GameArea();
    const BoardPlace place = Place_.Shifted({-area.Left, -area.Top});
    Bitmap picture, seen;
    std::optional<BoardReading> now;
    const auto look = [&] {
        if (!CopyArea(area, picture)) {
            seen = {};
            now.reset();
        } else if (seen.Empty() || picture.Pixels != seen.Pixels) {
            std::swap(seen, picture);
            now = ReadBoardAt(seen, place);
        }
    };
    look();
    for (int step = 0;; ++step) {
        if (now && now->Cells[cell] == move.Digit) {
            if (!othersChanged(*now)) return {EntryOutcome::Kind::Landed, {}};
            // The last digit in its cell, and the game already covering its
            // board (a dialog over part of it, the cells recoloured): its
            // word that the puzzle is solved.
            if (move.LastCell) return {EntryOutcome::Kind::Solved, {}};
        }
        if (move.LastCell && now && covered(*now)) return {EntryOutcome::Kind::Solved, {}};
        if (step >= kPatientCheckSteps || (step >= kCheckSteps && !unchanged(now)))
            return {EntryOutcome::Kind::NotLanded, "Ход в игре не состоялся: в ячейку " +
                                                       CellName(move.Cell.X, move.Cell.Y) + " должна была встать цифра " +
                                                       std::to_string(move.Digit) + ", " +
                                                       WhatTheGameShows(now, move.Before, index, move.Digit) + "."};
        Desktop_->Wait(kCheckPollStep);
        look();
    }
}

}  // namespace devyatik
