#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automatic_level.h"
#include "bitmap.h"
#include "board_place.h"
#include "board_reader.h"
#include "deduction.h"
#include "desktop.h"
#include "geometry.h"
#include "deep_search.h"
#include "move_entry.h"
#include "no_move.h"
#include "search_index.h"
#include "units.h"

namespace devyatik {

// The one object behind the window: the board, its text forms, the move
// search, and the state the screen and mouse work share.
//
// Beside the board it keeps a SearchIndex, updated on every write, that the
// deductions read instead of rescanning the board.
class THelper {
public:
    // Without a desktop the helper finds moves but cannot see the screen or
    // move the mouse (the command-line tool, most tests).
    THelper();
    explicit THelper(Desktop& desktop);

    // Clears the board, then loads it from exactly 81 characters "0"-"9",
    // row after row. Another length leaves the board empty and says nothing;
    // a non-digit throws ConversionError and keeps the cells before it.
    void SetDigitMap(std::u16string_view value);
    void SetDigitMap(std::string_view utf8);

    // Loads 81 cell values at once; throws std::out_of_range for a value
    // above 9 and leaves the board empty then.
    void SetCells(const std::array<std::uint8_t, 81>& cells);

    // Takes the board's place on the screen from the pointer: the board
    // under it, of any size, found in a copy of the screen around it; where
    // none is found, a board of 53-px cells whose top edge the pointer rests
    // on one cell right of its corner. BMP() gets the board's picture from
    // its top-left corner (477 x 477 for the 53-px board) and Reading() what
    // it shows. False when the desktop could not copy the screen; MapRect()
    // is then the 53-px board's all the same.
    bool Prepare();

    // Makes one move: the first find of the seven deductions in their fixed
    // order is written into the board and recorded as Step(); then the move
    // is carried out with the mouse as far as AutomaticLevel() says.
    //
    // When none of the seven places a digit, a deep search (the default)
    // goes on with pencil marks and the ladder of techniques on a board with
    // exactly one solution (DeepStep() says how); on any other board it
    // makes no move and NoMoveFound() says why.
    //
    // With automation on, a board the capture found in a game is read first,
    // and taken when it differs from this one (FollowedGame()); at level 3
    // the move is checked in the game. A move that cannot be carried out
    // (no board was captured, the desktop refused its input) or did not
    // land is taken back out of the board: MoveProblem() then says why and
    // the level is back to none. The move that fills the board counts when
    // the game showed its digit, even as it went on to cover its board.
    void Run();
    const std::optional<std::string>& MoveProblem() const { return FMoveProblem; }
    // Where the pointer goes back to after the next move: where it was when
    // the player pressed for it, as the window saw it. Without it, the
    // desktop's word for where the pointer is when the move begins.
    void SetReturnPoint(std::optional<TPoint> point) { FReturnPoint = point; }
    // This program's own window on the screen, left out of every look at
    // the game while a move is made.
    void SetOwnWindow(std::optional<TRect> window) { FEntry.SetOwnWindow(window); }
    bool FollowedGame() const { return FFollowedGame; }
    // Whether "Координаты" has copied the screen at least once.
    bool Prepared() const { return FPrepared; }

    // Throw std::out_of_range for a coordinate outside 0-8 or a value above 9.
    std::uint8_t GetCellValue(TPoint value) const;
    void SetCellValue(TPoint mapPoint, std::uint8_t value);

    // Nine lines of "d|" x9 + "\r\n", 180 characters.
    std::string MapToString() const;
    std::string Map() const { return MapToString(); }

    TAutomaticLevel AutomaticLevel() const { return FAutomaticLevel; }
    void SetAutomaticLevel(std::uint8_t value);

    TRect MapRect() const { return FMapRect; }
    // Where every cell lies on the screen, for the mouse.
    const devyatik::BoardPlace& BoardPlace() const { return FBoardPlace; }
    // The board read from the last capture; empty when none was read.
    const std::optional<BoardReading>& Reading() const { return FReading; }
    const Bitmap& BMP() const { return FBMP; }
    TCellInfo Step() const { return FCellInfo; }

    // Which deduction found the last move (None after a search without one);
    // for a deep move, the hardest technique among its steps.
    Deduction StepDeduction() const { return FStepDeduction; }
    // The steps of the last move when it came from the deep search; no
    // steps after a move of the seven.
    const DeepMove& DeepStep() const { return FDeepMove; }
    // Why the last search found no move (Reason None after a move, or when
    // only the seven were asked).
    const NoMove& NoMoveFound() const { return FNoMove; }

    // Singles: only the seven deductions, as the first version searched.
    enum class MoveSearch { Singles, Deep };
    void SetMoveSearch(MoveSearch search) { FMoveSearch = search; }

    // The board as 81 bytes, row after row.
    const std::array<std::uint8_t, 81>& Cells() const { return FMap; }
    bool Solved() const;

private:
    friend struct THelperProbe;  // lets the tests call single deductions

    // What the last capture gave the mouse to work with.
    enum class BoardSource {
        None,     // nothing: no move may be carried out
        Corner,   // a board of 53-px cells read from the pointer's corner
        Lattice,  // a board found, lying where the pointer said a 53-px board would
        Found,    // a board found elsewhere or of another size
    };

    void ClearMap();
    bool GrabScreenArea();
    std::optional<BoardReading> FollowGame();
    void CarryOutMove(TPoint cell, const std::optional<BoardReading>& gameBefore, std::optional<TPoint> returnTo);
    void Place(int cell, int digit);

    // The move search alone, no mouse: Run() without automation.
    TPoint FindMove();
    void FindDeeperMove(TPoint& result);

    void FindLoneCell(int firstUnit, TPoint& result);
    void FindLinePlacement(UnitKind kind, TPoint& result);

    void FindLoneCellInRow(TPoint& result);
    void FindLoneCellInColumn(TPoint& result);
    void FindLoneCellInBlock(TPoint& result);
    void FindBlockPlacement(TPoint& result);
    void FindRowPlacement(TPoint& result);
    void FindColumnPlacement(TPoint& result);
    void FindSingleCandidate(TPoint& result);

    Desktop* FDesktop;
    MoveEntry FEntry;
    BoardSource FBoardSource = BoardSource::None;
    bool FPrepared = false;
    std::optional<std::string> FMoveProblem;
    std::optional<TPoint> FReturnPoint;
    bool FFollowedGame = false;
    TAutomaticLevel FAutomaticLevel = TAutomaticLevel::alNone;
    TRect FMapRect = cEMPTY_RECT;
    devyatik::BoardPlace FBoardPlace;
    std::optional<BoardReading> FReading;
    std::array<std::uint8_t, 81> FMap{};
    Bitmap FBMP;
    TCellInfo FCellInfo{};
    Deduction FStepDeduction = Deduction::None;
    MoveSearch FMoveSearch = MoveSearch::Deep;
    DeepMove FDeepMove;
    NoMove FNoMove;
    // The pencil marks the deep search left, carried to its next move.
    std::optional<CandidateGrid> FMarks;

    SearchIndex FIndex;
};

}  // namespace devyatik
