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


// 9 goes in row 1 only at 4x1 and 9x1, in row 4 only at 4x4 and 8x4; both
// cannot be in column 4, so 9x1 or 8x4 holds it and 8x2 and 9x5, which see
// both, do not.
constexpr Fixture kSkyscraperOnRows{R"(
=4  =2  =7  89  =6  =3  18  =5  19
=3  =5  =6  189 19  =4  =2  89  =7
=1  =9  =8  =5  =7  =2  =4  =6  =3
=5  =4  =2  19  =3  =7  18  89  =6
=7  =8  =3  =2  19  =6  =5  =4  19
=6  =1  =9  =4  =5  =8  =3  =7  =2
=9  =7  =5  =3  =4  =1  =6  =2  =8
=2  =3  =4  =6  =8  =9  =7  =1  =5
=8  =6  =1  =7  =2  =5  =9  =3  =4
)", "427863159356914287198572463542137896783296541619458372975341628234689715861725934"};

// The same on columns: 5 in column 4 at 4x6 and 4x7, in column 7 at 7x6
// and 7x8, joined in row 6.
constexpr Fixture kSkyscraperOnColumns{R"(
=6  =3  =4  27  27  =1  =8  =5  =9
=5  =2  =1  =4  =8  =9  =3  =7  =6
=7  =8  =9  =3  =5  =6  =2  =1  =4
=8  57  =2  =6  =1  57  =9  =4  =3
=4  =6  57  =9  27  =3  =1  =8  257
=9  =1  =3  257 =4  =8  57  =6  257
=1  =9  =8  57  =3  =4  =6  =2  57
=2  =4  =6  =1  =9  57  57  =3  =8
=3  57  57  =8  =6  =2  =4  =9  =1
)", "634721859521489376789356214872615943465973182913248765198534627246197538357862491"};

// 8 in row 3 at 1x3 and 4x3, in column 2 at 2x2 and 2x6; 1x3 and 2x2 share
// block 1, so 4x3 or 2x6 holds 8 and 4x6 does not.
constexpr Fixture kTwoStringKite{R"(
=1  =9  =6  =7  58  25  =4  28  =3
258 58  =4  =6  =3  =1  =9  28  =7
28  =7  =3  28  =9  =4  =6  =1  =5
=3  =1  58  =4  58  =9  =2  =7  =6
=9  =4  =2  38  =6  =7  38  =5  =1
=6  58  =7  238 =1  25  38  =4  =9
=7  =3  =1  =9  =4  =8  =5  =6  =2
=4  =2  =9  =5  =7  =6  =1  =3  =8
58  =6  58  =1  =2  =3  =7  =9  =4
)", "196752483854631927273894615315489276942367851687215349731948562429576138568123794"};

// Row 9 holds 8 at 5x9 and 9x9, row 6 at 5x6 and 8x6 but also at 3x6. Taken
// for a link, 5x6-8x6 would make a skyscraper that removes 8 from 9x5, its
// solution.
constexpr Fixture kThreePlacesInARow{R"(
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

// Column 6 holds 8 at 6x2 and 6x9, row 3 at 4x3, 7x3 and 9x3. Taken for a
// link, 4x3-7x3 would make a kite through block 2 that removes 8 from 7x9,
// its solution.
constexpr Fixture kThreePlacesInARowOfAKite{R"(
=9  =8  =3  =4  =1  =7  =5  26  26
=4  =7  =5  289 =6  28  89  =3  =1
=2  =6  =1  89  =3  =5  489 =7  48
=6  =5  =4  =7  28  =1  =3  28  =9
=8  =2  =9  =3  =5  =6  =1  =4  =7
=1  =3  =7  28  =9  =4  26  268 =5
=3  =4  26  =1  28  =9  =7  =5  68
=5  =1  =8  =6  =7  =3  24  =9  24
=7  =9  26  =5  =4  28  68  =1  =3
)", "983417562475268931261935478654721389829356147137894625342189756518673294796542813"};



TEST(SingleDigitPatterns, SkyscraperAndKiteFindTheirPatternAndAllItRemoves) {
    const std::vector<PatternCase> cases{
        {"skyscraper on rows 1 and 4", &FindSkyscraper, Deduction::Skyscraper, kSkyscraperOnRows,
         "9x1 4x1 4x4 8x4 | 9 | row 1, row 4, column 4", Removed({"9@8x2", "9@9x5"})},
        {"skyscraper on columns 4 and 7", &FindSkyscraper, Deduction::Skyscraper, kSkyscraperOnColumns,
         "4x7 4x6 7x6 7x8 | 5 | column 4, column 7, row 6", Removed({"5@9x7", "5@6x8"})},
        {"two-string kite through block 1", &FindTwoStringKite, Deduction::TwoStringKite, kTwoStringKite,
         "4x3 1x3 2x2 2x6 | 8 | row 3, column 2, block 1", Removed({"8@4x6"})},
        {"a line with three places is no link for a skyscraper", &FindSkyscraper, Deduction::Skyscraper,
         kThreePlacesInARow, "", {}},
        {"a line with three places is no link for a kite", &FindTwoStringKite, Deduction::TwoStringKite,
         kThreePlacesInARowOfAKite, "", {}},
    };
    ExpectPatterns(cases);
}

}  // namespace
}  // namespace devyatik
