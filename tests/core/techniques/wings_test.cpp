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


// Pivot 5x4 {1,7}, pincers 5x2 {1,9} and 2x4 {7,9}: one pincer is 9, so
// 2x2, which sees both, is not.
constexpr Fixture kXYWing{R"(
=8  =5  =4  =6  =2  =3  =7  =1  =9
=3  169 69  =4  19  =7  =2  =8  =5
=7  129 29  =5  189 18  =3  =6  =4
=4  79  =8  19  17  =5  =6  =2  =3
=1  269 269 =3  =4  28  89  =5  =7
=5  279 =3  29  78  =6  89  =4  =1
=2  =3  =1  =7  =6  =4  =5  =9  =8
=9  =8  =5  12  =3  12  =4  =7  =6
=6  =4  =7  =8  =5  =9  =1  =3  =2
)", "854623719316497285729581364478915623162348957593276841231764598985132476647859132"};

// Pivot 7x5 {4,5,9}, pincers 7x2 {5,9} and 9x5 {4,5}: 5 is in one of the
// three, so 7x6 loses it. 9x1 sees both pincers but not the pivot, and is 5.
constexpr Fixture kXYZWing{R"(
25   =6   =9   =3   =1   =8   =7   245  245
125  =8   =3   25   =7   =4   59   269  126
125  =7   =4   25   =6   =9   =8   235  1235
=3   =2   =8   =4   =9   =5   =6   =1   =7
=6   59   =7   =1   =2   =3   459  =8   45
=4   59   =1   =7   =8   =6   359  2359 235
=7   =1   =6   =8   =5   =2   34   34   =9
=8   =4   =2   =9   =3   =7   =1   56   56
=9   =3   =5   =6   =4   =1   =2   =7   =8
)", "269318745583274961174569823328495617697123584451786392716852439842937156935641278"};

// 9x1 and 7x8 hold 2 and 4; row 6 has 4 only in 9x6 and 7x6, which see
// them: one of 9x1 and 7x8 is 2, so 7x1 is not.
constexpr Fixture kWWing{R"(
=7  =8  =6  =3  =9  =1  245 245 24
=1  =9  =4  =2  =5  =6  =3  =8  =7
=2  =5  =3  =4  =8  =7  =1  =6  =9
389 =6  =7  158 =4  =2  58  59  13
89  =4  =5  18  =7  =3  =6  29  12
38  =1  =2  58  =6  =9  458 =7  34
=5  =3  =8  =7  =2  =4  =9  =1  =6
=6  =7  =1  =9  =3  =8  24  24  =5
=4  =2  =9  =6  =1  =5  =7  =3  =8
)", "786391452194256387253487169867142593945873621312569874538724916671938245429615738"};

// 2x5 {5,9} and 7x5 {2,9} around 5x5 {2,3,5}: were 5x5 3, neither pincer
// would have to be 9, and 8x5, which sees both, is 9.
constexpr Fixture kPivotOfThree{R"(
=3  =6  =5  =1  =8  =2  =7  =4  =9
=2  =4  =9  =6  =7  =5  =8  =1  =3
=8  =7  =1  =4  =9  =3  =5  =6  =2
=6  =3  =2  =8  =4  =9  =1  =5  =7
=4  59  =8  =7  235 =1  29  239 =6
59  =1  =7  235 235 =6  =4  239 =8
59  =8  =6  235 235 =4  29  =7  =1
=1  =2  =4  =9  =6  =7  =3  =8  =5
=7  59  =3  25  =1  =8  =6  29  =4
)", "365182749249675813871493562632849157458731296917256438586324971124967385793518624"};

// 3x1 and 1x5 hold 4 and 6; column 3 and block 4 have 4 in 3x4 and 3x6,
// which see them, but each in a third cell too (3x1, 1x5): no strong link,
// and 1x3, which sees both cells, is 6.
constexpr Fixture kWeakLink{R"(
=2  =5  46  =9  =1  =8  46  =7  =3
=3  =1  =7  24  =5  =6  48  248 =9
46  =8  =9  24  =3  =7  =5  246 =1
=1  =7  468 468 468 =2  =9  =3  =5
46  =2  =3  =5  =9  =1  =7  468 68
=5  =9  468 =7  468 =3  =1  468 =2
=9  =3  =5  68  =2  =4  68  =1  =7
=8  =6  =2  =1  =7  =5  =3  =9  =4
=7  =4  =1  =3  68  =9  =2  =5  68
)", "254918673317256489689437521176842935423591768598763142935624817862175394741389256"};



// Wings list the pivot, then the pincers; a W-Wing its two cells with the
// link between them.
TEST(Wings, EachWingFindsItsPatternAndAllItRemoves) {
    const std::vector<PatternCase> cases{
        {"XY-Wing", &FindXYWing, Deduction::XYWing, kXYWing, "5x4 5x2 2x4 | 1 7 9 |", Removed({"9@2x2"})},
        {"XYZ-Wing, only where the pivot is seen too", &FindXYZWing, Deduction::XYZWing, kXYZWing,
         "7x5 7x2 9x5 | 4 5 9 |", Removed({"5@7x6"})},
        {"W-Wing", &FindWWing, Deduction::WWing, kWWing, "9x1 9x6 7x6 7x8 | 2 4 | row 6", Removed({"2@7x1"})},
        {"an XY-Wing needs a pivot of two digits", &FindXYWing, Deduction::XYWing, kPivotOfThree, "", {}},
        {"a W-Wing needs a strong link", &FindWWing, Deduction::WWing, kWeakLink, "", {}},
    };
    ExpectPatterns(cases);
}

}  // namespace
}  // namespace devyatik
