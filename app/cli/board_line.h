#pragma once

#include <array>
#include <cstdint>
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

}  // namespace devyatik::cli
