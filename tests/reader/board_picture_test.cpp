// The boards drawn for the reader are positions a game could show: no digit
// twice in a row, column or block, pencil marks only in empty cells, and the
// marks the reader must tell from digits present.
#include <gtest/gtest.h>

#include <random>

#include "random_board.h"

using namespace devyatik::drawing;

namespace {

constexpr int kBoards = 200;

bool Clashes(const BoardPicture& picture) {
    for (int unit = 0; unit < 27; ++unit) {
        unsigned seen = 0;
        for (int i = 0; i < 9; ++i) {
            const int cell = unit < 9    ? unit * 9 + i
                             : unit < 18 ? i * 9 + (unit - 9)
                                         : ((unit - 18) / 3 * 3 + i / 3) * 9 + (unit - 18) % 3 * 3 + i % 3;
            const int digit = picture.Cells[cell];
            if (digit == 0) continue;
            if (seen >> digit & 1) return true;
            seen |= 1u << digit;
        }
    }
    return false;
}

TEST(RandomBoardPicture, DrawsPositionsAGameCouldShow) {
    std::mt19937 rng(42);
    int selected = 0, entered = 0, given = 0;
    for (int b = 0; b < kBoards; ++b) {
        const BoardPicture picture = RandomBoardPicture(rng);
        EXPECT_FALSE(Clashes(picture)) << "board " << b;
        bool loneFive = false, allNine = false;
        for (int cell = 0; cell < 81; ++cell) {
            const auto marks = picture.PencilMarks[cell];
            if (picture.Cells[cell] != 0) {
                EXPECT_EQ(marks, 0) << "board " << b << ": marks in filled cell " << cell;
                (picture.Given[cell] ? given : entered) += 1;
            }
            EXPECT_LE(marks, 0x1FF);
            loneFive |= marks == 1 << 4;
            allNine |= marks == 0x1FF;
        }
        EXPECT_TRUE(loneFive && allNine) << "board " << b;
        if (picture.Selected) {
            ++selected;
            EXPECT_TRUE(*picture.Selected >= 0 && *picture.Selected < 81);
        }
    }
    // Both inks and both kinds of board appear in fair shares.
    EXPECT_NEAR(double(entered) / (entered + given), 0.5, 0.1);
    EXPECT_NEAR(double(selected) / kBoards, 0.5, 0.15);
}

}  // namespace
