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
    FixedPicker,   // the 53-px game's picker, clicked where it always
                   // stands, as no other way of entry showed itself
};

// Where the board's place came from, which sets what the entry may take
// for granted.
enum class PlaceSource {
    Found,    // its lines were found on the screen
    Lattice,  // found, and lying on the 53-px cells the pointer named
    Corner,   // read at the pointer's corner only: the game cannot be read
              // back there, so a move is not checked
};

struct EntryOutcome {
    enum class Kind {
        Done,       // carried out as far as the level goes, nothing to check
        Landed,     // the game shows the digit in the cell, and nothing else changed
        Solved,     // the digit went into the board's last cell and the game
                    // answered with its end of the puzzle: the digit shown
                    // with a dialog over other cells, or digits of the board
                    // hidden (dimmed, or under a dialog) and none changed
        NotLanded,  // Problem says what the game shows instead
        NotSent,    // the desktop refused an input call; Problem says which and why
    };
    Kind Result = Kind::Done;
    std::string Problem;

    bool Counts() const { return Result != Kind::NotLanded && Result != Kind::NotSent; }
};

// One move for the game: its cell, its digit and what is known around it.
struct GameMove {
    TPoint Cell;
    int Digit = 0;
    // The game's board before the move; without it only the cell is checked.
    std::optional<BoardReading> Before;
    // The move fills the board's last empty cell: the game may answer with
    // its end-of-puzzle dialog or colours.
    bool LastCell = false;
    // Where the pointer goes back to; without it, where the move found it.
    std::optional<TPoint> ReturnTo;
};

// Enters moves into a game whose board was found on the screen, the way
// the game takes them, and at the highest level checks each one in the
// game. Waits are the desktop's, in short steps until what is awaited is on
// the screen or a step count runs out, so a fast game costs little. Every
// board gets the same learning, entry and check; the 53-px board at the
// pointer's corner falls back on the fixed picker clicks only when nothing
// else shows.
class MoveEntry {
public:
    explicit MoveEntry(Desktop& desktop) : Desktop_(&desktop) {}

    // The board the moves go to; what was seen of another board is forgotten.
    void SetBoard(const BoardPlace& place, PlaceSource source = PlaceSource::Found);
    DigitEntry Entry() const { return Entry_; }
    // This program's own window, in screen pixels: left out of every look
    // at the game, as it changes on its own (its title, its focus) while a
    // move is made beside it.
    void SetOwnWindow(std::optional<TRect> window) { OwnWindow_ = window; }

    // The board as the game shows it now; empty when it cannot be read.
    std::optional<BoardReading> ReadGame();

    // Level 1 points at the cell; level 2 clicks it (points at the digit's
    // button where a picker opens; leaves the cell selected where none
    // does); level 3 enters the digit, puts the pointer back and checks
    // the game against the board before the move. The first input call the
    // desktop refuses ends the move (NotSent), the pointer put back where
    // the desktop still lets it.
    EntryOutcome Enter(TAutomaticLevel level, const GameMove& move);
    // Whether the game came to show the digit in the cell (and nothing else
    // changed against the board before), looking again until a deadline.
    EntryOutcome Check(const GameMove& move);

private:
    TRect GameArea() const;
    TRect PickerArea(TPoint cell) const;
    bool CopyArea(TRect area, Bitmap& into);
    bool HoverMarksOtherCells(TPoint cell, const Bitmap& away, const Bitmap& over, TRect area) const;
    std::optional<TPoint> FindPickerButton(TPoint cell, int digit, const Bitmap& before, TRect area);
    void WaitForTheClickToShow(TPoint cell, const Bitmap& before, TRect area);
    EntryOutcome Refused(const std::string& what, TPoint returnTo);
    EntryOutcome TypeInto(TAutomaticLevel level, const GameMove& move, TPoint returnTo);
    // Waits `settleMs` with the pointer on the button before clicking it.
    EntryOutcome ClickPicker(TAutomaticLevel level, const GameMove& move, TPoint button, TPoint returnTo,
                             int settleMs = 0);
    EntryOutcome Finish(const GameMove& move, TPoint returnTo);

    Desktop* Desktop_;
    BoardPlace Place_;
    PlaceSource Source_ = PlaceSource::Found;
    DigitEntry Entry_ = DigitEntry::Unknown;
    std::optional<TRect> OwnWindow_;
};

}  // namespace devyatik
