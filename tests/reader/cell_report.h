/*
 * Compares two 81-cell boards, giving the number of differing cells or a line of text naming them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

namespace devyatik {

using Cells = std::array<std::uint8_t, 81>;

inline int CountWrong(const Cells& expected, const Cells& read) {
    int wrong = 0;
    for (std::size_t i = 0; i < 81; ++i) wrong += expected[i] != read[i];
    return wrong;
}

// "r3c5 expected 7 read 1; ..." for every cell read wrongly.
inline std::string WrongCells(const Cells& expected, const Cells& read) {
    std::ostringstream out;
    for (std::size_t i = 0; i < 81; ++i) {
        if (expected[i] == read[i]) continue;
        // Index 22 prints as r3c5: 22 / 9 + 1 is 3 and 22 % 9 + 1 is 5.
        out << "r" << i / 9 + 1 << "c" << i % 9 + 1 << " expected " << int(expected[i]) << " read " << int(read[i])
            << "; ";
    }
    return out.str();
}

}  // namespace devyatik
