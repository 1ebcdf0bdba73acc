#include "file_names.h"

#include <cerrno>
#include <string>

#include "text.h"

namespace devyatik {

#ifdef _WIN32

// Bytes that are not UTF-8 become U+FFFD, as everywhere else in the programs;
// such a name then matches no file, and the user is told it cannot be opened.
std::filesystem::path PathFromUtf8(std::string_view name) {
    const std::u16string wide = Utf8ToUtf16(name);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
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
