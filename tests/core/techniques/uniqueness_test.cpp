#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pattern_case.h"
#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using namespace testing;


// 9x5, 5x6 and 9x6 hold just 7 and 8, on two rows, two columns and two
// blocks; 5x5 taking 7 or 8 would let the four swap them, so it is 5.
constexpr Fixture kTypeOne{R"(
=2  =3  =7  56  =9  14  16  =8  45
=6  =4  =5  =8  37  17  13  =2  =9
=8  =9  =1  256 35  24  36  =7  45
=7  =5  =8  =3  =4  =9  =2  =6  =1
=1  =6  =3  25  578 27  =4  =9  78
=9  =2  =4  =1  78  =6  =5  =3  78
=5  =8  =2  =7  =1  =3  =9  =4  =6
=4  =7  =6  =9  =2  =5  =8  =1  =3
=3  =1  =9  =4  =6  =8  =7  =5  =2
)", "237694185645871329891532674758349261163257498924186537582713946476925813319468752"};

// 4x3 and 6x3 hold 1 and 7, 4x4 and 6x4 the same and 3: one of the latter
// is 3, so 9x4 and 4x5, which see both, are not.
constexpr Fixture kTypeTwo{R"(
=7   =2   =4   =9   =3   =5   18   18   =6
=9   =8   =1   26   =4   26   =5   =3   =7
=5   =6   =3   17   =8   17   =9   =4   =2
=2   =9   =8   137  =6   137  47   157  345
=1   =4   =5   378  =2   =9   =6   78   38
=3   =7   =6   =4   =5   18   18   =2   =9
=6   =3   =7   258  =1   28   24   =9   458
=4   =1   =2   3568 =9   368  37   578  58
=8   =5   =9   23   =7   =4   23   =6   =1
)", "724935186981642537563187942298763415145829673376451829637518294412396758859274361"};

// 6x3 and 9x3 hold 3 and 9; row 1 has 3 only in 6x1 and 9x1, so one of
// them is 3, and the other taking 9 would close the swappable rectangle:
// neither is 9.
constexpr Fixture kTypeFour{R"(
=8   49   =2   =5   =1   379  =6   47   3479
=3   =5   49   =6   =8   79   =2   =1   479
=7   =1   =6   =4   =2   39   =8   =5   39
=5   =2   =3   =7   =9   =1   =4   =8   =6
=9   =8   =1   =2   =6   =4   =7   =3   =5
=6   47   47   =3   =5   =8   =1   =9   =2
=2   79   =5   =1   34   =6   39   47   =8
=1   =6   79   =8   34   =5   39   =2   47
=4   =3   =8   =9   =7   =2   =5   =6   =1
)", "892513674354687219716429853523791486981264735647358192275136948169845327438972561"};

// 5x2, 1x9 and 5x9 hold 6 and 9 with 1x2 as the fourth corner, but the four
// lie in four blocks, where swapping would repeat a digit in a block: 1x2
// is in fact 6.
constexpr Fixture kFourBlocks{R"(
=1  49  =8  =2  =7  49  =3  =6  =5
679 679 =3  =8  69  =5  =2  =4  =1
46  =2  =5  =1  =3  46  =7  =9  =8
47  47  =9  =6  =5  =2  =8  =1  =3
=8  =5  =6  =9  =1  =3  =4  =2  =7
=2  =3  =1  =7  =4  =8  =9  =5  =6
=5  =8  =7  =4  =2  =1  =6  =3  =9
=3  69  =4  =5  =8  69  =1  =7  =2
69  =1  =2  =3  69  =7  =5  =8  =4
)", "198274365673895241425136798749652813856913427231748956587421639364589172912367584"};

// 9x3 and 9x5 hold 4 and 7, 8x3 and 8x5 also 1, but column 8 has 4 and 7 in
// 8x8 too: without a strong link neither digit leaves the roof (8x5 is 4).
constexpr Fixture kWeakLinkInRoof{R"(
=2  =4  =1  =5  =9  =7  =6  =3  =8
=8  =7  =6  14  14  =3  =2  =9  =5
=3  =9  =5  =6  =8  =2  147 147 47
=4  =5  =8  =9  17  =6  17  =2  =3
=6  =3  =2  17  =5  =8  =9  147 47
=7  =1  =9  =2  =3  =4  =8  =5  =6
=9  =8  47  =3  47  =1  =5  =6  =2
=5  =6  47  =8  =2  =9  =3  47  =1
=1  =2  =3  47  =6  =5  47  =8  =9
)", "241597638876413295395682714458976123632158947719234856987341562564829371123765489"};

// Every empty cell holds two digits but 8x8, with 4, 5 and 9; 4 is the
// digit with three places in its row, column and block, so 8x8 is 4.
constexpr Fixture kBugPlusOne{R"(
=6  =5  =2  =1  =9  =4  =7  =8  =3
=1  =3  =4  =5  =7  =8  =9  =2  =6
=7  =8  =9  =3  =2  =6  14  14  =5
=9  =1  =5  =8  =3  =2  =6  47  47
=4  =6  =8  =7  =1  =9  35  35  =2
=3  =2  =7  =6  =4  =5  18  19  89
=2  =4  =6  =9  =5  =1  38  37  78
=8  =7  =1  =2  =6  =3  45  459 49
=5  =9  =3  =4  =8  =7  =2  =6  =1
)", "652194783134578926789326415915832674468719352327645198246951837871263549593487261"};

// Every empty cell holds two digits but 7x3, with 2, 3 and 4, yet the
// digits are not paired in their units (3 has four places in row 3): no
// grave, and 7x3 is 4, not the 2 or 3 that column 7 holds three times.
constexpr Fixture kOneTrivalueCell{R"(
=3  =5  =2  =9  =4  =7  =1  =6  =8
=1  =4  =9  =8  23  =6  23  =7  =5
=6  =7  =8  13  =5  13  234 =9  23
=5  =2  16  =7  =9  13  =8  =4  36
=4  =9  =3  =6  =8  =2  =5  =1  =7
=7  =8  16  =5  13  =4  23  23  =9
=2  =6  =7  13  13  =5  =9  =8  =4
=8  =3  =4  =2  =7  =9  =6  =5  =1
=9  =1  =5  =4  =6  =8  =7  23  23
)", "352947168149826375678351492521793846493682517786514239267135984834279651915468723"};



// A unique rectangle lists the corners with just the pair first, then the
// others, each in reading order.
TEST(Uniqueness, UniqueRectangleAndBugFindTheirPatternAndAllItRemoves) {
    const std::vector<PatternCase> cases{
        {"unique rectangle, type 1", &FindUniqueRectangle, Deduction::UniqueRectangle, kTypeOne,
         "9x5 5x6 9x6 5x5 | 7 8 |", Removed({"7@5x5", "8@5x5"})},
        {"unique rectangle, type 2", &FindUniqueRectangle, Deduction::UniqueRectangle, kTypeTwo,
         "4x3 6x3 4x4 6x4 | 1 7 |", Removed({"3@9x4", "3@4x5"})},
        {"unique rectangle, type 4", &FindUniqueRectangle, Deduction::UniqueRectangle, kTypeFour,
         "6x3 9x3 6x1 9x1 | 3 9 | row 1", Removed({"9@6x1", "9@9x1"})},
        {"a rectangle over four blocks is no deadly pattern", &FindUniqueRectangle, Deduction::UniqueRectangle,
         kFourBlocks, "", {}},
        {"type 4 needs a strong link in the roof", &FindUniqueRectangle, Deduction::UniqueRectangle,
         kWeakLinkInRoof, "", {}},
        {"BUG+1", &FindBugPlusOne, Deduction::BugPlusOne, kBugPlusOne, "8x8 | 4 | row 8, column 8, block 9",
         Removed({"5@8x8", "9@8x8"})},
        {"one cell of three candidates alone is no BUG+1", &FindBugPlusOne, Deduction::BugPlusOne,
         kOneTrivalueCell, "", {}},
    };
    ExpectPatterns(cases);
}

}  // namespace
}  // namespace devyatik
