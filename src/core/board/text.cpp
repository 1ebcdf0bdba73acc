/*
 * Converts board text between UTF-8 and UTF-16, replacing malformed input with U+FFFD on the way.
 * The functions that take UTF-8 loop over DecodeOne, which moves the caller's position on by at
 * least one byte, so the loops end on any input. Each decoded code point is then re-encoded by an
 * Append helper or merely counted. The functions that take UTF-16 join surrogate halves themselves
 * before encoding. Nothing is kept between calls.
 */
#include "text.h"

namespace devyatik {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Twenty bits remain after the subtraction, ten for each half: U+1F600 leaves 0xF600,
        // which gives 0xD83D and 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Checks nothing itself: callers pass at most 0x10FFFF, with lone surrogates already replaced. The
// lead byte's high bits tell the length and each later byte carries six bits, so U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at `pos`, advancing it. A malformed sequence yields
// U+FFFD and consumes only its valid prefix (at least one byte), the rule
// that browsers and Qt follow, so each bad byte run counts the same here.
char32_t DecodeOne(std::string_view s, std::size_t& pos) {
    // The caller must ensure that `pos` is inside the text. Without the cast, a signed char would
    // make bytes from 0x80 up negative and pass them as ASCII.
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;

    int extra = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1; cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2; cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3; cp = lead & 0x07;
        // A lower second byte would encode a value under 0x10000, which has a shorter form; after
        // F4, one above 0x8F would exceed 0x10FFFF.
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[pos]);
        const bool ok = i == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
        // The offending byte is not consumed, so it starts the next call: E2 82 41 gives U+FFFD,
        // then "A".
        if (!ok) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf16(out, DecodeOne(utf8, pos));
    return out;
}

std::string ValidUtf8(std::string_view utf8) {
    std::string out;
    // Only a first estimate, since a single bad byte grows into the three bytes of U+FFFD.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf8(out, DecodeOne(utf8, pos));
    return out;
}

std::size_t CodePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) DecodeOne(utf8, pos);
    return count;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (IsHighSurrogate(cp) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string CharacterAt(std::u16string_view text, std::size_t index) {
    // An index past the end, or any index into an empty text, throws std::out_of_range here.
    char32_t cp = text.at(index);
    if (IsHighSurrogate(cp)) {
        const bool paired = index + 1 < text.size() && IsLowSurrogate(text[index + 1]);
        cp = paired ? 0x10000 + ((cp - 0xD800) << 10) + (text[index + 1] - 0xDC00) : kReplacement;
    } else if (IsLowSurrogate(cp)) {
        // Either a stray low half or the second half of a pair: both would
        // show as garbage on their own.
        const bool paired = index > 0 && IsHighSurrogate(text[index - 1]);
        // Steps back to the high half, so either index of a pair gives the same character.
        cp = paired ? 0x10000 + ((text[index - 1] - 0xD800) << 10) + (cp - 0xDC00) : kReplacement;
    }
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

ConversionError InvalidIntegerError(std::u16string_view text, std::size_t index) {
    return ConversionError("''" + CharacterAt(text, index) + "'' is not a valid integer value");
}

}  // namespace devyatik
