#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace devyatik::cli {

// One board as the command line takes it: 81 characters, "0"-"9" or "." for
// an empty cell, surrounding blanks ignored.
struct BoardLine {
    bool ok = false;
    std::array<std::uint8_t, 81> cells{};
    std::string error;  // set when !ok
};

std::string_view TrimBlanks(std::string_view line);
BoardLine ParseBoardLine(std::string_view trimmed);

// Feeds every line of `in` that is not blank to runner.Process, a trailing
// CR removed (files from Windows). Returns whether every call returned true.
// Lines are read into one string that grows to the longest line, so a long
// input costs no allocation per board.
template <typename Runner>
bool ProcessLines(std::istream& in, Runner& runner) {
    bool allAccepted = true;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text(line);
        if (TrimBlanks(text).empty()) continue;
        if (text.back() == '\r') text.remove_suffix(1);
        allAccepted = runner.Process(text) && allAccepted;
    }
    return allAccepted;
}

}  // namespace devyatik::cli
