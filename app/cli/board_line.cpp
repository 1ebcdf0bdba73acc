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
    if (IsAscii(trimmed)) {  // the common case, without any allocation
        if (trimmed.size() != 81) return LengthError(trimmed.size());
        BoardLine b;
        for (std::size_t i = 0; i < 81; ++i) {
            const int v = CellValue(static_cast<unsigned char>(trimmed[i]));
            if (v < 0) {
                const std::u16string wide(trimmed.begin(), trimmed.end());
                b.error = InvalidIntegerError(wide, i).Message();
                return b;
            }
            b.cells[i] = static_cast<std::uint8_t>(v);
        }
        b.ok = true;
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
