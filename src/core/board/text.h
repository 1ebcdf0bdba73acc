#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace devyatik {

// The one error that ordinary input can raise: a board character that is not
// a decimal digit. Its message is shown to the user as it stands.
// Message() keeps the whole text, even a NUL character typed into a board;
// what() stops at it, as every C string does.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// Board texts are measured in UTF-16 code units, as the window's edit line
// counts them. Invalid UTF-8 decodes to U+FFFD per maximal bad subsequence.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 (Windows' wide strings) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The text with every malformed sequence replaced by U+FFFD, so that it can
// be echoed in JSON or a terminal safely.
std::string ValidUtf8(std::string_view utf8);

// Number of code points, each malformed sequence counting as one.
std::size_t CodePointCount(std::string_view utf8);

// The whole character that starts at `index` (a surrogate pair is one
// character, a lone surrogate becomes U+FFFD), encoded as UTF-8.
std::string CharacterAt(std::u16string_view text, std::size_t index);

// "''x'' is not a valid integer value" for the character at `index`.
ConversionError InvalidIntegerError(std::u16string_view text, std::size_t index);

}  // namespace devyatik
