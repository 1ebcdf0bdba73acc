#include "image_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace devyatik {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Formats a screenshot tool may have saved instead, by the bytes at `offset`.
struct Magic {
    std::string_view kind;
    std::size_t offset;
    std::string_view bytes;
};

constexpr Magic kOtherImages[] = {
    {"JPEG", 0, "\xFF\xD8\xFF"},
    {"GIF", 0, "GIF87a"},
    {"GIF", 0, "GIF89a"},
    {"TIFF", 0, std::string_view("II*\0", 4)},
    {"TIFF", 0, std::string_view("MM\0*", 4)},
    {"WebP", 8, "WEBPVP8"},
    {"AVIF", 4, "ftypavif"},
    {"HEIF", 4, "ftypheic"},
    {"HEIF", 4, "ftypmif1"},
    {"QOI", 0, "qoif"},
    {"JPEG XL", 0, "\xFF\x0A"},
    {"JPEG XL", 0, std::string_view("\0\0\0\x0CJXL ", 8)},
};

bool HasAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view magic) {
    if (bytes.size() < offset + magic.size()) return false;
    return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// "BM" alone starts too many texts; a bitmap file also has its four
// reserved header bytes at zero.
bool IsBmp(std::span<const std::uint8_t> bytes) {
    return HasAt(bytes, 0, "BM") && HasAt(bytes, 6, std::string_view("\0\0\0\0", 4));
}

// Netpbm: "P1" to "P7" and a blank, as ImageMagick writes them.
bool IsNetpbm(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
           (bytes[2] == '\n' || bytes[2] == ' ' || bytes[2] == '\r' || bytes[2] == '\t');
}

std::string_view OtherImageKind(std::span<const std::uint8_t> bytes) {
    for (const Magic& m : kOtherImages)
        if (HasAt(bytes, m.offset, m.bytes)) return m.kind;
    if (IsBmp(bytes)) return "BMP";
    if (IsNetpbm(bytes)) return "Netpbm";
    return {};
}

// Text in any ASCII-based encoding: no control characters but the usual
// blanks in the first kilobyte.
bool LooksLikeText(std::span<const std::uint8_t> bytes) {
    const auto head = bytes.first(std::min<std::size_t>(bytes.size(), 1024));
    return std::all_of(head.begin(), head.end(), [](std::uint8_t b) {
        return (b >= 0x20 && b != 0x7F) || b == '\t' || b == '\n' || b == '\r' || b == '\f';
    });
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::string NotPngMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return "empty file, not an image";
    if (bytes.size() < kPngSignature.size() && std::equal(bytes.begin(), bytes.end(), kPngSignature.begin()))
        return "damaged PNG image: the file ends inside its signature";
    if (HasAt(bytes, 0, "%PDF")) return "a PDF document, not an image; save the capture as PNG";
    if (const std::string_view kind = OtherImageKind(bytes); !kind.empty())
        return std::string(kind) + " images are not read; save the capture as PNG";
    if (LooksLikeText(bytes)) return "a text file, not an image";
    return "not a PNG image";
}

}  // namespace devyatik
