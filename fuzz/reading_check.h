#pragma once

// What must hold of every board the reader returns, whatever the picture.
#include <array>
#include <cstddef>
#include <string>

#include "bitmap.h"
#include "board_reader.h"
#include "fuzz_check.h"

namespace devyatik::fuzz {

inline void CheckLinesStrictlyIncrease(const std::array<int, 10>& lines) {
    for (std::size_t k = 1; k < lines.size(); ++k) FUZZ_CHECK(lines[k - 1] < lines[k]);
}

inline void CheckReading(const BoardReading& reading, const Bitmap& capture) {
    int doubtful = 0;
    for (std::size_t i = 0; i < 81; ++i) {
        FUZZ_CHECK(reading.Cells[i] <= 9);
        doubtful += reading.Doubtful[i];
    }
    FUZZ_CHECK(reading.DoubtfulCount() == doubtful);
    const std::string text = reading.Text();
    FUZZ_CHECK(text.size() == 81);
    for (std::size_t i = 0; i < 81; ++i) FUZZ_CHECK(text[i] == '0' + reading.Cells[i]);

    CheckLinesStrictlyIncrease(reading.ColumnLines);
    CheckLinesStrictlyIncrease(reading.RowLines);
    // Lines cut off by the edge may lie outside the capture, but a board
    // that was found lies at least partly inside it.
    FUZZ_CHECK(reading.ColumnLines[0] < capture.Width && reading.ColumnLines[9] > 0);
    FUZZ_CHECK(reading.RowLines[0] < capture.Height && reading.RowLines[9] > 0);
    FUZZ_CHECK(reading.Offset() == (TPoint{reading.ColumnLines[0], reading.RowLines[0]}));
}

}  // namespace devyatik::fuzz
