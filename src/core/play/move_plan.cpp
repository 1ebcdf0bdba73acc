/*
 * Turns a move into a short list of mouse steps, then either runs the list on a desktop or prints
 * it as text. Planning touches no desktop, so the same arguments give the same steps wherever the
 * pointer is. Each level's plan is the beginning of the next level's, cut off by an early return.
 * The pointer's position is read only while the plan runs.
 */
#include "move_plan.h"

namespace devyatik {
namespace {

// The picker shows 1 2 3 / 4 5 6 / 7 8 9 around its centre; a digit outside
// 1-9 has no offset.
TPoint DigitOffset(int digit) {
    if (digit < 1 || digit > 9) return {0, 0};
    // Column and row run from -1 to 1: digit 6 gives 5 % 3 - 1 = 1 and 5 / 3 - 1 = 0, so 30 px
    // right and none down.
    return {((digit - 1) % 3 - 1) * kPickerStep, ((digit - 1) / 3 - 1) * kPickerStep};
}

}  // namespace

MovePlan PlanMove(TAutomaticLevel level, TRect mapRect, TPoint cell, int digit) {
    // Only the rectangle's top left corner counts; its right and bottom are not read.
    return PlanMove(level, BoardPlace::Lattice({mapRect.Left, mapRect.Top}, kGameCellPitch), cell, digit);
}

MovePlan PlanMove(TAutomaticLevel level, const BoardPlace& board, TPoint cell, int digit) {
    using A = MouseStep::Action;
    MovePlan plan;
    if (level == TAutomaticLevel::alNone) return plan;

    // Halfway between the cell's lines: on 53-px cells from the corner, the
    // corner + 53 per cell + 26.
    plan.Add({A::SavePointer});
    plan.Add({A::MoveTo, board.CellCentre(cell.X, cell.Y)});
    if (level == TAutomaticLevel::alLevel1) return plan;

    plan.Add({A::LeftDown});
    plan.Add({A::LeftUp});
    plan.Add({A::Wait, {}, kPickerWait});
    plan.Add({A::MoveTo, PickerPoint(board, cell, digit)});
    plan.Add({A::Wait, {}, kPickerWait});
    if (level == TAutomaticLevel::alLevel2) return plan;

    plan.Add({A::LeftDown});
    plan.Add({A::LeftUp});
    plan.Add({A::RestorePointer});
    return plan;
}

TPoint PickerPoint(const BoardPlace& board, TPoint cell, int digit) {
    // Digit 1 in a row-8 cell lands 30 px left of the cell's centre and 45 + 30 = 75 px above it.
    TPoint target = board.CellCentre(cell.X, cell.Y);
    if (cell.Y == 0)
        target.Y += kTopRowShift;
    else if (cell.Y == 8)
        target.Y -= kBottomRowShift;
    const TPoint offset = DigitOffset(digit);
    return {target.X + offset.X, target.Y + offset.Y};
}

bool CarryOut(const MovePlan& plan, Desktop& desktop) {
    // Filled by SavePointer, which must therefore come before RestorePointer in a plan.
    TPoint saved{};
    for (const MouseStep& step : plan) {
        bool done = true;
        switch (step.action) {
            case MouseStep::Action::SavePointer: saved = desktop.PointerPosition(); break;
            case MouseStep::Action::MoveTo: done = desktop.MovePointer(step.point); break;
            case MouseStep::Action::LeftDown: done = desktop.LeftDown(); break;
            case MouseStep::Action::LeftUp: done = desktop.LeftUp(); break;
            case MouseStep::Action::Wait: desktop.Wait(step.milliseconds); break;
            case MouseStep::Action::RestorePointer: done = desktop.MovePointer(saved); break;
        }
        if (!done) return false;
    }
    return true;
}

std::string Describe(const MovePlan& plan) {
    std::string out;
    for (const MouseStep& step : plan) {
        switch (step.action) {
            case MouseStep::Action::SavePointer: out += "save"; break;
            case MouseStep::Action::MoveTo:
                out += "move " + std::to_string(step.point.X) + "," + std::to_string(step.point.Y);
                break;
            case MouseStep::Action::LeftDown: out += "down"; break;
            case MouseStep::Action::LeftUp: out += "up"; break;
            case MouseStep::Action::Wait: out += "wait " + std::to_string(step.milliseconds); break;
            case MouseStep::Action::RestorePointer: out += "restore"; break;
        }
        // The last step ends in a newline too, and an empty plan gives an empty string.
        out += '\n';
    }
    return out;
}

}  // namespace devyatik
