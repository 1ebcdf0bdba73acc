#pragma once

#include <optional>
#include <string>

#include "automatic_level.h"
#include "bitmap.h"
#include "board_place.h"
#include "board_reader.h"
#include "desktop.h"
#include "geometry.h"

namespace devyatik {

// How a game takes a digit into a cell, as seen on a board's first move.
enum class DigitEntry {
    Unknown,
    Picker,        // a click opens digit buttons beside the cell
    Typed,         // a click selects the cell, and it takes a typed digit
    TypedOnHover,  // the cell under the pointer takes a typed digit, and a
                   // click would enter a digit of the game's own choosing
};

struct EntryOutcome {
    enum class Kind {
        Done,       // carried out as far as the level goes, nothing to check
        Landed,     // the game shows the digit in the cell, and nothing else changed
        NotLanded,  // Problem says what the game shows instead
    };
    Kind Result = Kind::Done;
    std::string Problem;
};

// Enters moves into a game whose board was found on the screen, the way
// the game takes them, and at the highest level checks each one in the
// game. Waits are the desktop's, in short steps until what is awaited is on
// the screen or a step count runs out, so a fast game costs little.
class MoveEntry {
public:
    explicit MoveEntry(Desktop& desktop) : Desktop_(&desktop) {}

    // The board the moves go to; what was seen of another board is forgotten.
    void SetBoard(const BoardPlace& place);
    DigitEntry Entry() const { return Entry_; }

    // The board as the game shows it now; empty when it cannot be read.
    std::optional<BoardReading> ReadGame();

    // Level 1 points at the cell; level 2 clicks it (points at the digit's
    // button where a picker opens; leaves the cell selected where none
    // does); level 3 enters the digit, puts the pointer back and checks
    // the game against `before`, the game's board before the move (only
    // the cell is checked without it).
    EntryOutcome Enter(TAutomaticLevel level, TPoint cell, int digit, const std::optional<BoardReading>& before);
    // Whether the game came to show the digit in the cell (and nothing else
    // changed against `before`), looking again until a deadline.
    EntryOutcome Check(TPoint cell, int digit, const std::optional<BoardReading>& before);

private:
    TRect PickerArea(TPoint cell) const;
    bool CopyArea(TRect area, Bitmap& into);
    bool HoverMarksOtherCells(TPoint cell, const Bitmap& away, const Bitmap& over, TRect area) const;
    std::optional<TPoint> FindPickerButton(TPoint cell, int digit, const Bitmap& before, TRect area);
    void Click();
    void WaitForTheClickToShow(TPoint cell, const Bitmap& before, TRect area);

    Desktop* Desktop_;
    BoardPlace Place_;
    DigitEntry Entry_ = DigitEntry::Unknown;
};

}  // namespace devyatik
