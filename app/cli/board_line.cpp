#include "board_line.h"

#include "text.h"

namespace devyatik::cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int CellValue(char32_t c) {
    if (c == '.') return 0;
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    return -1;
}

BoardLine LengthError(std::size_t found) {
    BoardLine b;
    b.error = "expected 81 characters, found " + std::to_string(found);
    return b;
}

// Each byte's cell value, -1 for a byte that is not a cell.
constexpr std::array<std::int8_t, 256> kCellValues = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    t['.'] = 0;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    return t;
}();

bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string_view TrimBlanks(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Characters are counted as a reader counts them (code points), and the
// first one that is not a cell gets the same message the window shows.
BoardLine ParseBoardLine(std::string_view trimmed) {
    // A board as it should be, each byte looked up without a branch on it:
    // whether a cell holds a digit or a dot is a coin toss to the branch
    // predictor. Anything else is read again below, for its message.
    if (trimmed.size() == 81) {
        BoardLine b;
        int bad = 0;
        for (std::size_t i = 0; i < 81; ++i) {
            const int v = kCellValues[static_cast<unsigned char>(trimmed[i])];
            b.cells[i] = static_cast<std::uint8_t>(v);
            bad |= v;
        }
        if (bad >= 0) {
            b.ok = true;
            return b;
        }
    }
    if (IsAscii(trimmed)) {  // one character a byte
        if (trimmed.size() != 81) return LengthError(trimmed.size());
        // 81 of them that did not pass above: one is not a cell.
        std::size_t i = 0;
        while (CellValue(static_cast<unsigned char>(trimmed[i])) >= 0) ++i;
        BoardLine b;
        b.error = InvalidIntegerError(std::u16string(trimmed.begin(), trimmed.end()), i).Message();
        return b;
    }
    const std::size_t count = CodePointCount(trimmed);
    if (count != 81) return LengthError(count);
    const std::u16string wide = Utf8ToUtf16(trimmed);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (CellValue(wide[i]) < 0) {
            BoardLine b;
            b.error = InvalidIntegerError(wide, i).Message();
            return b;
        }
    }
    return LengthError(count);  // unreachable: a non-ASCII text has a non-cell
}

}  // namespace devyatik::cli
