#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "automatic_level.h"
#include "board_place.h"
#include "desktop.h"
#include "game_geometry.h"
#include "geometry.h"

namespace devyatik {

// The mouse work of one move, planned from the level, the board's place on
// the screen, the cell and the digit; a desktop backend only carries it out.
struct MouseStep {
    enum class Action { SavePointer, MoveTo, LeftDown, LeftUp, Wait, RestorePointer };
    Action action;
    TPoint point{};       // MoveTo
    int milliseconds = 0;  // Wait
    friend bool operator==(const MouseStep&, const MouseStep&) = default;
};

class MovePlan {
public:
    static constexpr std::size_t kMaxSteps = 11;

    void Add(MouseStep step) { steps_.at(size_++) = step; }
    const MouseStep* begin() const { return steps_.data(); }
    const MouseStep* end() const { return steps_.data() + size_; }
    std::size_t size() const { return size_; }

private:
    std::array<MouseStep, kMaxSteps> steps_{};
    std::size_t size_ = 0;
};

// On-screen geometry of the 53-px game's picker, in pixels.
inline constexpr int kPickerStep = 30;
inline constexpr int kTopRowShift = 30;     // picker centre below a row-0 cell
inline constexpr int kBottomRowShift = 45;  // picker centre above a row-8 cell
inline constexpr int kPickerWait = 400;     // ms, after each of the two steps

// The cell's centre comes from the board's own lines, wherever they were
// found; a rectangle alone stands for a board of 53-px cells from its corner.
MovePlan PlanMove(TAutomaticLevel level, const BoardPlace& board, TPoint cell, int digit);

// Where the plan clicks the digit in the picker it expects beside the cell.
TPoint PickerPoint(const BoardPlace& board, TPoint cell, int digit);
MovePlan PlanMove(TAutomaticLevel level, TRect mapRect, TPoint cell, int digit);

// Runs the plan's steps in order, up to the first the desktop refuses
// (false then); what the game made of them is not checked here.
bool CarryOut(const MovePlan& plan, Desktop& desktop);

// One line per step ("move 679,326", "wait 400", ...), for tests and logs.
std::string Describe(const MovePlan& plan);

}  // namespace devyatik
