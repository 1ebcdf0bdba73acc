#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace devyatik {

// File names travel through the programs as UTF-8 on every system. On
// Windows only the wide functions reach a name outside the ANSI code page
// (a Cyrillic one on an English system), so a name becomes a path, and a
// file is opened, here only.
std::filesystem::path PathFromUtf8(std::string_view name);

// std::fopen for such a path; `mode` is "rb" or "wb". Sets errno as fopen does.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace devyatik
