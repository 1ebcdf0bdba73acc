// The seven deductions of the move search. Each keeps one contract: on a find
// it has written the digit into an empty cell and returns that cell in
// `result`; otherwise it returns (-1, -1) with the board unchanged.
//
// The order of units, cells and digits decides which move is found first, and
// that order is fixed: units in kUnitCells order, cells in visiting order
// (bit i of an empty mask is the i-th visited cell), digits ascending (bit d-1
// is the digit d).
#include <bit>
#include <utility>

#include "helper.h"
#include "solution_count.h"
#include "units.h"

namespace devyatik {
namespace {

constexpr std::uint16_t kAllDigits = 0x1FF;

int LowestBit(unsigned mask) { return std::countr_zero(mask); }
int HighestBit(unsigned mask) { return std::bit_width(mask) - 1; }

}  // namespace

void THelper::Place(int cell, int digit) {
    FMap[cell] = static_cast<std::uint8_t>(digit);
    FIndex.Place(cell, digit);
}

// A unit qualifies when exactly one digit is missing from it and it has an
// empty cell; eight distinct digits then fill all but that one cell. A full
// unit with a digit twice lacks a digit too, but has no cell to put it in.
void THelper::FindLoneCell(int firstUnit, TPoint& result) {
    const unsigned lone = (FIndex.LoneUnits() >> firstUnit) & 0x1FF;
    if (lone == 0) {
        result = cEMPTY_POINT;
        return;
    }
    const int u = firstUnit + LowestBit(lone);
    const int cell = kUnitCells[u][HighestBit(FIndex.Empty(u))];
    Place(cell, LowestBit(~FIndex.Present(u) & kAllDigits) + 1);
    result = {CellX(cell), CellY(cell)};
}

// A digit missing from a row (or column) that only one of its empty cells
// can take, the others seeing it in their column (row) or block. Within a
// line the smallest such digit wins; the cells' order never chooses, since
// the digit has a single cell.
void THelper::FindLinePlacement(UnitKind kind, TPoint& result) {
    const bool rows = kind == UnitKind::Row;
    for (int n = 0; n < 9; ++n) {
        const int u = UnitId(kind, n);
        const auto candidates = [&](int i) {
            const int x = rows ? i : n, y = rows ? n : i;
            return static_cast<unsigned>(FIndex.CandidatesOfEmpty(y, x, BlockOf(x, y)));
        };
        unsigned once = 0;
        unsigned twice = 0;
        for (unsigned empty = FIndex.Empty(u); empty != 0; empty &= empty - 1) {
            const unsigned cand = candidates(LowestBit(empty));
            twice |= once & cand;
            once |= cand;
        }
        const unsigned single = once & ~twice;
        if (single == 0) continue;
        const unsigned digitBit = single & (0u - single);
        for (unsigned empty = FIndex.Empty(u); empty != 0; empty &= empty - 1) {
            const int i = LowestBit(empty);
            if ((candidates(i) & digitBit) == 0) continue;
            const int cell = kUnitCells[u][i];
            Place(cell, LowestBit(digitBit) + 1);
            result = {CellX(cell), CellY(cell)};
            return;
        }
    }
    result = cEMPTY_POINT;
}

void THelper::FindLoneCellInRow(TPoint& result) { FindLoneCell(UnitId(UnitKind::Row, 0), result); }

void THelper::FindLoneCellInColumn(TPoint& result) {
    FindLoneCell(UnitId(UnitKind::Column, 0), result);
}

void THelper::FindLoneCellInBlock(TPoint& result) {
    FindLoneCell(UnitId(UnitKind::Block, 0), result);
}

// Blocks come first in the search and find most moves, so the index keeps
// their answer ready rather than scanning.
void THelper::FindBlockPlacement(TPoint& result) {
    SearchIndex::BlockPlacement found{};
    if (!FIndex.FirstBlockPlacement(found)) {
        result = cEMPTY_POINT;
        return;
    }
    const int cell = kUnitCells[UnitId(UnitKind::Block, found.block)][found.position];
    Place(cell, found.digit);
    result = {CellX(cell), CellY(cell)};
}

void THelper::FindRowPlacement(TPoint& result) { FindLinePlacement(UnitKind::Row, result); }

void THelper::FindColumnPlacement(TPoint& result) {
    FindLinePlacement(UnitKind::Column, result);
}

// Blocks in order, and within a block its empty cells along aOffsetRange: the
// first empty cell with one digit left gets it.
void THelper::FindSingleCandidate(TPoint& result) {
    for (int block = 0; block < 9; ++block) {
        const int u = UnitId(UnitKind::Block, block);
        for (unsigned empty = FIndex.Empty(u); empty != 0; empty &= empty - 1) {
            const int cell = kUnitCells[u][LowestBit(empty)];
            const unsigned cand = FIndex.CandidatesOfEmpty(CellY(cell), CellX(cell), block);
            if (cand == 0 || (cand & (cand - 1)) != 0) continue;  // not exactly one digit
            Place(cell, LowestBit(cand) + 1);
            result = {CellX(cell), CellY(cell)};
            return;
        }
    }
    result = cEMPTY_POINT;
}

// The seven deductions in their fixed order (kSearchOrder), each only while
// all before it found nothing, then the search past them. Direct calls, so
// that the hot path inlines.
TPoint THelper::FindMove() {
    TPoint result = cEMPTY_POINT;
    FStepDeduction = Deduction::None;
    const auto tryNext = [&](void (THelper::*find)(TPoint&), Deduction deduction) {
        if (result.X != -1) return;
        (this->*find)(result);
        if (result.X != -1) FStepDeduction = deduction;
    };
    tryNext(&THelper::FindLoneCellInRow, Deduction::FindLoneCellInRow);
    tryNext(&THelper::FindLoneCellInColumn, Deduction::FindLoneCellInColumn);
    tryNext(&THelper::FindLoneCellInBlock, Deduction::FindLoneCellInBlock);
    tryNext(&THelper::FindBlockPlacement, Deduction::FindBlockPlacement);
    tryNext(&THelper::FindRowPlacement, Deduction::FindRowPlacement);
    tryNext(&THelper::FindColumnPlacement, Deduction::FindColumnPlacement);
    tryNext(&THelper::FindSingleCandidate, Deduction::FindSingleCandidate);
    if (result.X == -1 && FMoveSearch == MoveSearch::Deep) FindDeeperMove(result);
    if (result.X == -1) {
        FCellInfo = cNO_MOVE;
        return result;
    }
    FCellInfo.Point = {static_cast<std::int16_t>(result.X), static_cast<std::int16_t>(result.Y)};
    FCellInfo.Value = FMap[CellIndex(result.X, result.Y)];
    return result;
}

// Past the seven only a board with exactly one solution gets a move: on any
// other no digit is forced, and a move taken from one of several solutions
// would pass for a deduction.
void THelper::FindDeeperMove(TPoint& result) {
    result = cEMPTY_POINT;
    FNoMove.Conflicts = FindConflicts(FMap);
    if (!FNoMove.Conflicts.empty()) {
        FNoMove.Reason = NoMoveReason::Conflicts;
        return;
    }
    if (Solved()) {
        FNoMove.Reason = NoMoveReason::Solved;
        return;
    }
    std::array<std::uint8_t, 81> solution{};
    switch (CountSolutions(FMap, &solution)) {
        case SolutionCount::None: FNoMove.Reason = NoMoveReason::NoSolution; return;
        case SolutionCount::Several: FNoMove.Reason = NoMoveReason::SeveralSolutions; return;
        case SolutionCount::One: break;
    }
    // The seven's moves since the last deep one only added the solution's
    // digits; any other change (an edit, a board taken from the game)
    // starts the marks afresh.
    if (!FMarks || !FMarks->CatchUp(FMap)) FMarks.emplace(FMap);
    // Kept only when it is a move: Run() clears a deep move by its cell.
    DeepMove found = FindDeepMove(*FMarks, solution);
    if (found.cell < 0) return;
    FDeepMove = std::move(found);
    Place(FDeepMove.cell, FDeepMove.digit);
    FStepDeduction = FDeepMove.by;
    result = {CellX(FDeepMove.cell), CellY(FDeepMove.cell)};
}

}  // namespace devyatik
