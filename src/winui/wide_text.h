#pragma once

#include <string>
#include <string_view>

namespace devyatik {

// The window's texts are UTF-8; Win32's W functions take UTF-16.
std::wstring Wide(std::string_view utf8);

}  // namespace devyatik
