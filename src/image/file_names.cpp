#include "file_names.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace devyatik {

#ifdef _WIN32

// Bytes that are not UTF-8 become U+FFFD, as everywhere else in the programs;
// such a name then matches no file, and the user is told it cannot be opened.
std::filesystem::path PathFromUtf8(std::string_view name) {
    if (name.empty()) return {};
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), length);
    return std::filesystem::path(std::move(wide));
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    std::FILE* file = _wfopen(path.c_str(), wideMode.c_str());
    if (file != nullptr) return file;
    // Windows refuses to open a folder at all, with EACCES; Linux opens it
    // and then cannot read it. Either way the user learns what it is.
    const int error = errno;
    std::error_code ignored;
    errno = error == EACCES && std::filesystem::is_directory(path, ignored) ? EISDIR : error;
    return nullptr;
}

#else

// A Linux file name is bytes; UTF-8 or not, they are used as they are.
std::filesystem::path PathFromUtf8(std::string_view name) { return std::filesystem::path(std::string(name)); }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

#endif

}  // namespace devyatik
