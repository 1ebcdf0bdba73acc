#include "image_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "file_names.h"
#include "png_codec.h"

namespace devyatik {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ImageError SystemError(const char* what, int error) { return ImageError(std::string(what) + ": " + std::strerror(error)); }

std::string SizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMebibyte = 1 << 20;
    if (bytes < kMebibyte) return std::to_string(bytes) + " bytes";
    return std::to_string((bytes + kMebibyte - 1) / kMebibyte) + " MiB";
}

ImageError TooLarge(std::uintmax_t bytes, std::size_t limit) {
    return ImageError("file too large: " + SizeText(bytes) + ", above the limit of " + SizeText(limit));
}

ImageError ReadBeyondLimit(std::size_t limit) {
    return ImageError("file too large: more than the limit of " + SizeText(limit));
}

// A regular file's size is known before reading; a pipe or a device (say
// /dev/zero) is read only until it passes the limit.
std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t limit) {
    const std::filesystem::path name = PathFromUtf8(path);
    errno = 0;
    const File file(OpenFile(name, "rb"));
    // Linux opens a folder and then cannot read it; Windows cannot open it.
    // Either way the user reads the same words.
    if (!file) throw SystemError(errno == EISDIR ? "cannot read" : "cannot open", errno);
    std::error_code error;
    const std::uintmax_t declared = std::filesystem::file_size(name, error);
    if (!error && declared > limit) throw TooLarge(declared, limit);

    constexpr std::size_t kChunk = 1 << 16;
    std::vector<std::uint8_t> bytes;
    if (!error) bytes.reserve(static_cast<std::size_t>(declared) + kChunk);
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kChunk);
        const std::size_t got = std::fread(bytes.data() + before, 1, kChunk, file.get());
        if (got < kChunk && std::ferror(file.get())) throw SystemError("cannot read", errno);
        bytes.resize(before + got);
        if (bytes.size() > limit) throw ReadBeyondLimit(limit);
        if (got < kChunk) return bytes;
    }
}

}  // namespace

Bitmap LoadImageFile(const std::string& path, const ImageLimits& limits) {
    return DecodePng(ReadAll(path, limits.maxFileBytes), limits);
}

}  // namespace devyatik
