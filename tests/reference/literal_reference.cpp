/*
 * Finds one next move on a sudoku board by simple searches and writes its digit into the board.
 * Run tries them in kSearchOrder and stops at the first that succeeds; they all report through the
 * same result point, where an X of -1 means nothing was found. The searches work on text masks: a
 * nine-character string has one place per digit, blanked when that digit is present. Cells must
 * hold 0 for empty or 1 to 9, since a filled value minus one indexes that string.
 */
#include "literal_reference.h"

#include <string>
#include <vector>

namespace devyatik::reference {
namespace {

// The centre comes first, then the ring clockwise from the top left, as x, y steps. Block cells
// are visited in this order, so it decides which of several solvable cells in a block
// FindSingleCandidate fills.
constexpr int kOffsets[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                {1, 1}, {0, 1},   {-1, 1}, {-1, 0}};
constexpr unsigned ukRow = 1, ukColumn = 2, ukBlock = 4;

// Removes characters of code 32 or less at both ends.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

}  // namespace

LiteralHelper::LiteralHelper(const std::array<std::uint8_t, 81>& cells) : map_(cells) {}

LiteralHelper::Point LiteralHelper::BlockCell(int block, int k) const {
    // For block 5 and k = 1 the centre is x = 3 * 2 + 1 = 7, y = 3 * 1 + 1 = 4, and the step (-1,
    // -1) gives cell (6, 3).
    return {3 * (block % 3) + 1 + kOffsets[k][0], 3 * (block / 3) + 1 + kOffsets[k][1]};
}

LiteralMove LiteralHelper::Run() {
    Point result{-1, -1};
    Deduction by = Deduction::None;
    for (const Deduction d : kSearchOrder) {
        if (result.X != -1) break;
        switch (d) {
            case Deduction::FindLoneCellInRow: FindLoneCellInUnits(0, result); break;
            case Deduction::FindLoneCellInColumn: FindLoneCellInUnits(1, result); break;
            case Deduction::FindLoneCellInBlock: FindLoneCellInUnits(2, result); break;
            case Deduction::FindBlockPlacement: FindBlockPlacement(result); break;
            case Deduction::FindRowPlacement: FindLinePlacement(true, result); break;
            case Deduction::FindColumnPlacement: FindLinePlacement(false, result); break;
            case Deduction::FindSingleCandidate: FindSingleCandidate(result); break;
            default: break;  // only the seven are searched here
        }
        if (result.X != -1) by = d;
    }
    if (result.X == -1) return {};
    // The search has already written the digit, so At reads it back from the found cell.
    return {result.X, result.Y, At(result.X, result.Y), by};
}

// Row / column / block test in that order; the block test walks every block
// and needs both marks in the same one.
bool LiteralHelper::IsDigitInUnits(Point cell, int digit, unsigned units) {
    // The cell itself is compared too, but cannot match: callers pass empty cells, which hold 0,
    // and digits from 1 to 9.
    if (units & ukRow)
        for (int x = 0; x < 9; ++x)
            if (map_[cell.Y * 9 + x] == digit) return true;
    if (units & ukColumn)
        for (int y = 0; y < 9; ++y)
            if (map_[y * 9 + cell.X] == digit) return true;
    if (units & ukBlock) {
        for (int b = 0; b < 9; ++b) {
            // Both flags start afresh for each block; carried over, a digit in block 0 and the
            // cell in block 4 would count as a match.
            bool cellInBlock = false, digitInBlock = false;
            for (int k = 0; k < 9; ++k) {
                const Point p = BlockCell(b, k);
                if (p.X == cell.X && p.Y == cell.Y) cellInBlock = true;
                if (At(p.X, p.Y) == digit) digitInBlock = true;
            }
            if (cellInBlock && digitInBlock) return true;
        }
    }
    return false;
}

// kind 0: rows, 1: columns, 2: blocks.
void LiteralHelper::FindLoneCellInUnits(int kind, Point& result) {
    for (int u = 0; u < 9; ++u) {
        std::string candidates = "000000000";
        Point remembered{-1, -1};
        for (int i = 0; i < 9; ++i) {
            Point p = kind == 0 ? Point{i, u} : kind == 1 ? Point{u, i} : BlockCell(u, i);
            const int v = At(p.X, p.Y);
            if (v == 0)
                remembered = p;
            else
                candidates[v - 1] = ' ';
        }
        const std::string trimmed = Trim(candidates);
        // With 3 and 7 missing the trimmed text is five long, since Trim cuts only the ends, so
        // length one means one missing digit. A full unit with a duplicate can also lack just one
        // digit; remembered.X is then still -1.
        if (trimmed.size() == 1 && remembered.X != -1) {
            // The untrimmed string is searched because its index gives the digit: a '0' at index 6
            // means 7.
            const int digit = static_cast<int>(candidates.find('0')) + 1;
            At(remembered.X, remembered.Y) = static_cast<std::uint8_t>(digit);
            result = remembered;
            return;
        }
    }
    result = {-1, -1};
}

void LiteralHelper::FindBlockPlacement(Point& result) {
    auto isDigitInRowOrColumn = [this](int x, int y, int digit) {
        for (int c = 0; c < 9; ++c)
            if (At(c, y) == digit) return true;
        for (int r = 0; r < 9; ++r)
            if (At(x, r) == digit) return true;
        return false;
    };
    for (int b = 0; b < 9; ++b) {
        std::vector<Point> empties;
        std::string candidates = "000000000";
        for (int k = 0; k < 9; ++k) {
            const Point p = BlockCell(b, k);
            const int v = At(p.X, p.Y);
            if (v == 0)
                empties.push_back(p);
            else
                candidates[v - 1] = ' ';
        }
        for (int j = 1; j <= 9; ++j) {
            result = {-1, -1};
            if (candidates[j - 1] == ' ') continue;
            for (const Point& p : empties) {
                if (isDigitInRowOrColumn(p.X, p.Y, j)) continue;
                if (result.X == -1) {
                    result = p;
                } else {
                    // A second fit rules the digit out. Without the break, a third open cell would
                    // find result cleared and be taken as the only one.
                    result = {-1, -1};
                    break;
                }
            }
            if (result.X != -1) {
                At(result.X, result.Y) = static_cast<std::uint8_t>(j);
                return;
            }
        }
    }
    result = {-1, -1};
}

void LiteralHelper::FindLinePlacement(bool rows, Point& result) {
    // The line's own unit is left out, because candidates already drops the digits it holds.
    const unsigned units = rows ? (ukColumn | ukBlock) : (ukRow | ukBlock);
    for (int u = 0; u < 9; ++u) {
        std::vector<Point> empties;
        std::string candidates = "000000000";
        for (int i = 0; i < 9; ++i) {
            const Point p = rows ? Point{i, u} : Point{u, i};
            const int v = At(p.X, p.Y);
            if (v == 0)
                empties.push_back(p);
            else
                candidates[v - 1] = ' ';
        }
        for (int j = 1; j <= 9; ++j) {
            result = {-1, -1};
            if (candidates[j - 1] == ' ') continue;
            for (const Point& p : empties) {
                if (IsDigitInUnits(p, j, units)) continue;
                if (result.X == -1) {
                    result = p;
                } else {
                    result = {-1, -1};
                    break;
                }
            }
            if (result.X != -1) {
                At(result.X, result.Y) = static_cast<std::uint8_t>(j);
                return;
            }
        }
    }
    result = {-1, -1};
}

void LiteralHelper::FindSingleCandidate(Point& result) {
    for (int b = 0; b < 9; ++b) {
        std::vector<Point> empties;
        std::string blockDigits = "123456789";
        for (int k = 0; k < 9; ++k) {
            const Point p = BlockCell(b, k);
            const int v = At(p.X, p.Y);
            if (v == 0)
                empties.push_back(p);
            else
                blockDigits[v - 1] = ' ';
        }
        // The blanks must go before the digits are parsed below, as std::stoi throws on a lone
        // space.
        std::string packed;
        for (char c : blockDigits)
            if (c != ' ') packed += c;
        blockDigits = packed;
        if (empties.empty()) continue;
        for (const Point& p : empties) {
            std::string cellDigits = blockDigits;
            for (char& c : cellDigits) {
                const int d = std::stoi(std::string(1, c));
                if (IsDigitInUnits(p, d, ukRow | ukColumn)) c = ' ';
            }
            cellDigits = Trim(cellDigits);
            // From 257, seeing 2 and 7 in the row or column leaves 5 alone once trimmed; seeing
            // only 5 leaves "2 7", three long, and the cell is passed over.
            if (cellDigits.size() == 1) {
                At(p.X, p.Y) = static_cast<std::uint8_t>(std::stoi(cellDigits));
                result = p;
                return;
            }
        }
    }
    result = {-1, -1};
}

}  // namespace devyatik::reference
