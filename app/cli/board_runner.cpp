/*
 * Turns one line of text into a board, lets the helper make moves on it until it finds none, and
 * prints the outcome as text or JSON. Process leaves its findings in moves_, deepSteps_ and
 * helper_, and WriteJson and WriteText read them from there, so the search has to be over before a
 * result is written. A line that cannot be parsed still takes a board number, and its message
 * carries that number.
 */
#include "board_runner.h"

#include "board_line.h"
#include "json_report.h"
#include "move_text.h"

namespace devyatik::cli {
namespace {

void Put(std::FILE* f, std::string_view s) { std::fwrite(s.data(), 1, s.size(), f); }

char DigitChar(std::uint8_t v) { return static_cast<char>('0' + v); }

}  // namespace

BoardRunner::BoardRunner(Options options, std::FILE* out, std::FILE* err)
    : options_(options), out_(out), err_(err) {
    moves_.reserve(81);
    helper_.SetMoveSearch(options.singles ? THelper::MoveSearch::Singles : THelper::MoveSearch::Deep);
}

bool BoardRunner::Process(std::string_view line) {
    ++boardNumber_;
    const BoardLine board = ParseBoardLine(TrimBlanks(line));
    if (!board.ok) {
        if (options_.json) WriteJson(line, &board.error);
        Put(err_, "devyatik-cli: board " + std::to_string(boardNumber_) + ": " + board.error + "\n");
        return false;
    }
    helper_.SetCells(board.cells);
    moves_.clear();
    // The spans in moves_ point into these vectors, so both lists are emptied together.
    deepSteps_.clear();
    do {
        helper_.Run();
        // Tested before a record is made, so a board without any move leaves moves_ empty.
        if (helper_.StepDeduction() == Deduction::None) break;
        moves_.push_back({helper_.Step(), helper_.StepDeduction()});
        // The record views the copy in deepSteps_, not the helper's own list, which need not
        // outlast the next Run.
        if (!helper_.DeepStep().steps.empty()) moves_.back().steps = deepSteps_.emplace_back(helper_.DeepStep().steps);
    } while (!options_.singleMove);

    if (options_.json)
        WriteJson(line, nullptr);
    else
        WriteText(TrimBlanks(line));
    return true;
}

void BoardRunner::WriteJson(std::string_view input, const std::string* error) {
    json_.Clear();
    if (error != nullptr)
        WriteErrorJson(json_, input, *error);
    else
        WriteBoardJson(json_, input, moves_, helper_.Cells());
    Put(out_, std::string_view(json_.GetString(), json_.GetSize()));
    Put(out_, "\n");
}

void BoardRunner::WriteText(std::string_view input) {
    text_.clear();
    if (!options_.singleMove) {
        text_ += "Board " + std::to_string(boardNumber_) + ": ";
        text_ += input;
        text_ += '\n';
    }
    int n = 0;
    for (const MoveRecord& m : moves_) {
        if (!options_.singleMove) {
            ++n;
            // Move 9 gets three spaces and move 10 two, so the dots line up.
            text_ += (n < 10 ? "   " : "  ") + std::to_string(n) + ". ";
        }
        text_ += MoveText(m.step);
        text_ += "  (";
        text_ += DeductionName(m.by);
        text_ += ")\n";
    }
    if (options_.singleMove) {
        if (moves_.empty()) text_ += "No move found.\n";
        Put(out_, text_);
        return;
    }
    if (moves_.empty()) text_ += "   No move found.\n";
    text_ += "Final:   ";
    for (const auto v : helper_.Cells()) text_ += DigitChar(v);
    int empty = 0;
    for (const auto v : helper_.Cells()) empty += v == 0;
    text_ += empty == 0 ? "  (solved)\n\n" : "  (" + std::to_string(empty) + " cells left)\n\n";
    Put(out_, text_);
}

}  // namespace devyatik::cli
