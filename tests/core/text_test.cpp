/*
 * Checks how board text becomes cells, and the UTF-8/UTF-16 conversions beneath that. SetDigitMap
 * takes UTF-16 text or a UTF-8 view. Text that is not 81 UTF-16 units long leaves an empty board
 * without an error; text of the right length fills cells in row order until a non-digit throws
 * ConversionError. Whatever was loaded before is gone in both cases, so several tests load a full
 * board first to make leftovers visible.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "boards.h"
#include "helper.h"
#include "text.h"

namespace devyatik {
namespace {

const std::u16string kDigits81 =
    u"530070000600195000098000060800060003400803001700020006060000280000419005000080079";

struct BadCharacterCase {
    const char* name;
    std::u16string character;  // one character, one or two UTF-16 units
    std::string shown;         // how the message shows it, UTF-8
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const BadCharacterCase& c, std::ostream* os) { *os << c.name; }
};

class BadCharacter : public ::testing::TestWithParam<BadCharacterCase> {};

// The bad character sits in tenth place: row 0 stays loaded, the rest is 0.
TEST_P(BadCharacter, ReportsTheCharacterAndKeepsTheCellsBeforeIt) {
    const auto& c = GetParam();
    std::u16string text = kDigits81.substr(0, 9) + c.character;
    // Tops the text up to 81 units whatever the character's width: one unit makes 10 and adds 71,
    // a surrogate pair makes 11 and adds 70. At another length the text would be dropped silently
    // and nothing would throw.
    text += kDigits81.substr(text.size());
    ASSERT_EQ(text.size(), 81u);

    THelper helper;
    helper.SetDigitMap(kDigits81);  // a loaded board must be cleared first
    try {
        helper.SetDigitMap(text);
        FAIL() << "no error for " << c.name;
    } catch (const ConversionError& e) {
        // Compared as std::string, since a C string comparison would stop at the zero byte of the
        // "nul" case.
        EXPECT_EQ(e.Message(), std::string("''") + c.shown + "'' is not a valid integer value");
    }
    // Row 0 takes 20 characters: nine digits, each with its bar, then CR LF.
    EXPECT_EQ(helper.MapToString().substr(0, 20), "5|3|0|0|7|0|0|0|0|\r\n");
    EXPECT_EQ(helper.MapToString().substr(20), THelper().MapToString().substr(20));
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. The NUL is built by count because a bare literal would be read as empty.
INSTANTIATE_TEST_SUITE_P(
    Characters, BadCharacter,
    ::testing::Values(BadCharacterCase{"space", u" ", " "}, BadCharacterCase{"plus", u"+", "+"},
                      BadCharacterCase{"minus", u"-", "-"}, BadCharacterCase{"letter", u"a", "a"},
                      BadCharacterCase{"full_stop", u".", "."},
                      BadCharacterCase{"tab", u"\t", "\t"},
                      BadCharacterCase{"arabic_indic_five", u"\u0665", "\u0665"},
                      BadCharacterCase{"devanagari_five", u"\u096B", "\u096B"},
                      BadCharacterCase{"fullwidth_five", u"\uFF15", "\uFF15"},
                      // Two UTF-16 units: shown whole, never half a pair.
                      BadCharacterCase{"mathematical_bold_five", u"\U0001D7D3", "\U0001D7D3"},
                      BadCharacterCase{"lone_high_surrogate", std::u16string(1, char16_t(0xD835)),
                                       "\uFFFD"},
                      BadCharacterCase{"nul", std::u16string(1, u'\0'), std::string(1, '\0')}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(BoardLength, WrongLengthsLeaveAnEmptyBoardSilently) {
    // Lengths 0, 80, 82 and 162. The 82-unit text ends in a space, which would throw if conversion
    // came before the length check.
    const std::u16string cases[] = {u"", kDigits81.substr(0, 80), kDigits81 + u" ",
                                    kDigits81 + kDigits81};
    for (const auto& text : cases) {
        THelper helper;
        helper.SetDigitMap(kDigits81);
        EXPECT_NO_THROW(helper.SetDigitMap(text)) << text.size();
        EXPECT_EQ(helper.MapToString(), THelper().MapToString()) << text.size();
    }
}

// Length is counted in UTF-16 units: 80 digits and one two-byte UTF-8
// character make 81 units, so the character is converted (and rejected).
TEST(BoardLength, CountsUtf16UnitsNotBytes) {
    THelper helper;
    const std::string utf8 = std::string(80, '1') + "\u0665";
    EXPECT_THROW(helper.SetDigitMap(std::string_view(utf8)), ConversionError);
    // This is 81 characters but 82 units, so a count by characters would reach the last one and
    // throw.
    const std::string tooLong = std::string(80, '1') + "\U0001D7D3";  // 82 units
    EXPECT_NO_THROW(helper.SetDigitMap(std::string_view(tooLong)));
}

TEST(BoardText, InvalidUtf8IsReportedAsAReplacementCharacter) {
    THelper helper;
    // The bad byte decodes to one unit, 40 + 1 + 40 = 81, so the text passes the length check.
    const std::string text = std::string(40, '2') + "\xFF" + std::string(40, '3');
    try {
        helper.SetDigitMap(std::string_view(text));
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "''\uFFFD'' is not a valid integer value");
    }
    EXPECT_EQ(helper.GetCellValue({3, 4}), 2);  // cell 39, the last one before the bad byte
    // Cell 40 is the bad byte's own place.
    EXPECT_EQ(helper.GetCellValue({4, 4}), 0);
}

TEST(Utf8Decoding, FollowsTheMaximalSubpartRule) {
    EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9z"), u"a\u00E9z");
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9D\x9F\x93"), u"\U0001D7D3");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");          // truncated: one replacement
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong: two
    // A0 cannot follow ED, so no two bytes form a valid start and each is replaced alone.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(Utf16Encoding, PairsJoinAndLoneHalvesBecomeReplacements) {
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u0436z"), "a\xC3\xA9\xD0\xB6z");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // Only the half is replaced; the unit after it must survive.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), u'x'}), "\xEF\xBF\xBDx");  // lone high half
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', char16_t(0xDE00)}), "x\xEF\xBF\xBD");  // lone low half
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Ячейка: 3x5 \xF0\x9F\x98\x80")), "Ячейка: 3x5 \xF0\x9F\x98\x80");
}

// Any bytes of any length: never a crash, and the board keeps only 0-9.
TEST(BoardText, RandomBytesNeverBreakTheBoard) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 200);
    std::bernoulli_distribution digitsOnly(0.5);
    for (int i = 0; i < 20000; ++i) {
        // Every third text has exactly 81 bytes, because a random length would seldom get past the
        // length check.
        std::string text(static_cast<std::size_t>(i % 3 == 0 ? 81 : length(rng)), '\0');
        const bool mostlyDigits = digitsOnly(rng);
        // About 98% of the bytes are digits here, so roughly one 81-byte text in seven loads
        // completely and the others stop partway.
        for (char& c : text)
            c = static_cast<char>(mostlyDigits && byte(rng) < 250 ? '0' + byte(rng) % 10 : byte(rng));
        THelper helper;
        try {
            helper.SetDigitMap(std::string_view(text));
        } catch (const ConversionError&) {
        }
        for (const auto v : helper.Cells()) ASSERT_LE(v, 9);
        // Also runs on partly filled and contradictory boards; it only has to return.
        helper.Run();
    }
}

}  // namespace
}  // namespace devyatik
