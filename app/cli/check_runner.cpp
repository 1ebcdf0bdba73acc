/*
 * Checks boards one at a time: finds clashing digits, counts solutions, plays the moves to their
 * end and prints the findings. Process parses a line, has Check fill check_ and then calls one
 * writer, so check_ has to be filled before it is read. One helper and one check_ serve all
 * boards, which is why Check resets the counters for each.
 */
#include "check_runner.h"

#include <algorithm>

#include "json_report.h"
#include "move_text.h"

namespace devyatik::cli {
namespace {

void Put(std::FILE* f, std::string_view s) { std::fwrite(s.data(), 1, s.size(), f); }

// Only 1 takes the singular, so 0 gives "0 cells".
std::string Count(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A digit stands at most nine times in a unit.
std::string_view Times(std::size_t n) {
    constexpr std::string_view kTimes[] = {"twice",      "three times", "four times", "five times",
                                           "six times",  "seven times", "eight times", "nine times"};
    // The table starts at "twice", so 3 cells read entry 1, "three times". The clamp keeps the
    // index inside the eight entries whatever n is.
    return kTimes[std::clamp<std::size_t>(n, 2, 9) - 2];
}

std::string ConflictText(const Conflict& c) {
    // The index counts from 0 inside and from 1 in print: a row with index 4 reads "row 5".
    std::string text = std::to_string(c.digit) + " " + std::string(Times(c.cells.size())) + " in " +
                       std::string(UnitName(c.unit)) + " " + std::to_string(c.index + 1) + ":";
    for (const TPoint p : c.cells) {
        text += ' ';
        text += CellName(p.X, p.Y);
    }
    return text;
}

std::string SolutionsText(SolutionCount solutions) {
    switch (solutions) {
        case SolutionCount::None: return "none";
        case SolutionCount::One: return "exactly one";
        case SolutionCount::Several: return "more than one";
    }
    return "none";
}

// "solve it in 51 moves (FindLoneCellInRow 12, FindBlockPlacement 39)"
std::string DeductionsText(const BoardCheck& c) {
    const std::string moves = Count(c.moves, "move", "moves");
    const std::string left = Count(c.left, "cell", "cells") + " left";
    // Returns before the bracketed list, which would be empty here and leave a ")" without its
    // "(".
    if (c.moves == 0) return c.left == 0 ? "nothing to do, the board is full" : "find no move, " + left;
    // Cells left are tested first because solved is false for an unfinished board too; the last
    // branch is then left with full boards that hold a clash.
    std::string text = c.left != 0 ? "stop after " + moves + ", " + left
                       : c.solved  ? "solve it in " + moves
                                   : "fill every cell in " + moves + ", but digits clash";
    // Opens the bracket before the first name and becomes a comma after it. Check raises moves and
    // movesBy together, so with moves above 0 at least one name is printed.
    std::string_view separator = " (";
    for (std::size_t i = 1; i < kDeductionCount; ++i) {
        if (c.movesBy[i] == 0) continue;
        text += separator;
        text += DeductionName(static_cast<Deduction>(i));
        text += ' ';
        text += std::to_string(c.movesBy[i]);
        separator = ", ";
    }
    text += ")";
    // When the seven sufficed, hardest holds one of them, and the line then ends without this
    // part.
    if (IsTechnique(c.hardest)) text += "; hardest: " + std::string(DeductionName(c.hardest));
    return text;
}

}  // namespace

CheckRunner::CheckRunner(bool json, bool singles, std::FILE* out, std::FILE* err)
    : json_(json), out_(out), err_(err) {
    // Set once for all boards: Check leaves it alone, and WriteCheckJson reads it to decide
    // whether techniques are listed.
    check_.deep = !singles;
    helper_.SetMoveSearch(singles ? THelper::MoveSearch::Singles : THelper::MoveSearch::Deep);
}

bool CheckRunner::Process(std::string_view line) {
    ++boardNumber_;
    const BoardLine board = ParseBoardLine(TrimBlanks(line));
    if (board.ok) Check(board);
    // With JSON an unreadable board gets an object on out as well as the message on err; in text
    // mode it gets the message alone.
    if (json_)
        WriteJson(line, board);
    else if (board.ok)
        WriteText(TrimBlanks(line));
    if (!board.ok) {
        Put(err_, "devyatik-cli: board " + std::to_string(boardNumber_) + ": " + board.error + "\n");
        return false;
    }
    // Depends on the number of solutions only, so a board the deductions cannot finish is still
    // accepted if it has exactly one.
    return check_.solutions == SolutionCount::One;
}

void CheckRunner::Check(const BoardLine& board) {
    check_.conflicts = FindConflicts(board.cells);
    // A clash rules out every solution without a search.
    check_.solutions = check_.conflicts.empty() ? CountSolutions(board.cells) : SolutionCount::None;

    check_.movesBy.fill(0);
    check_.moves = 0;
    check_.hardest = Deduction::None;
    helper_.SetCells(board.cells);
    // Run is called once before the first test and again after each counted move, so the move
    // being counted is the one just made.
    for (helper_.Run(); helper_.StepDeduction() != Deduction::None; helper_.Run()) {
        ++check_.movesBy[static_cast<std::size_t>(helper_.StepDeduction())];
        ++check_.moves;
        // Compares the enumeration's values, so their order has to run from the easiest deduction
        // to the hardest.
        check_.hardest = std::max(check_.hardest, helper_.StepDeduction());
    }
    check_.left = 0;
    for (const auto v : helper_.Cells()) check_.left += v == 0;
    // The deductions write a unit's last missing digit without asking the
    // cell's other units, so on a board without solution they can fill
    // every cell and still leave a clash.
    check_.solved = check_.left == 0 && FindConflicts(helper_.Cells()).empty();
}

void CheckRunner::WriteJson(std::string_view input, const BoardLine& board) {
    jsonText_.Clear();
    if (board.ok)
        WriteCheckJson(jsonText_, input, check_);
    else
        WriteErrorJson(jsonText_, input, board.error);
    Put(out_, std::string_view(jsonText_.GetString(), jsonText_.GetSize()));
    Put(out_, "\n");
}

void CheckRunner::WriteText(std::string_view input) {
    text_ = "Board " + std::to_string(boardNumber_) + ": ";
    text_ += input;
    text_ += '\n';
    if (check_.conflicts.empty()) text_ += "  Conflicts:  none\n";
    for (const Conflict& c : check_.conflicts) text_ += "  Conflict:   " + ConflictText(c) + "\n";
    text_ += "  Solutions:  " + SolutionsText(check_.solutions) + "\n";
    text_ += "  Deductions: " + DeductionsText(check_) + "\n\n";
    Put(out_, text_);
}

}  // namespace devyatik::cli
