#include "board_reader.h"

namespace devyatik {

std::string BoardReading::Text() const {
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + Cells[static_cast<std::size_t>(i)]);
    return text;
}

int BoardReading::DoubtfulCount() const {
    int n = 0;
    for (const bool d : Doubtful) n += d;
    return n;
}

std::optional<BoardReading> ReadBoard(const Bitmap&) { return std::nullopt; }

}  // namespace devyatik
