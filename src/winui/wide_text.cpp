#include "wide_text.h"

#include "text.h"

namespace devyatik {

std::wstring Wide(std::string_view utf8) {
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());  // wchar_t is 16 bits on Windows
}

}  // namespace devyatik
