#include "png_chunks.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "decoded_image.h"
#include "image_error.h"

namespace devyatik {
namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kHeaderDataSize = 13;
// A chunk's length and every size in the header are 31-bit numbers.
constexpr std::uint32_t kLargestNumber = 0x7FFFFFFFu;
// libpng's default user limit: a wider or taller header is refused as
// damaged on Linux, before the size limit is asked.
constexpr std::uint32_t kLargestSide = 1'000'000;

std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// CRC-32 as PNG defines it (ISO 3309), over a chunk's type and data.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The bit that tells critical from ancillary chunks is that of upper case.
bool IsCritical(std::string_view type) { return (type[0] & 0x20) == 0; }

struct Chunk {
    std::string_view type;
    std::uint32_t length = 0;
    std::span<const std::uint8_t> data;  // with the type just before it in the file
    std::uint32_t crc = 0;
};

// The ancillary chunks libpng 1.6 knows: before the header it refuses them,
// any other it skips.
constexpr std::string_view kKnownAncillary[] = {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "iCCP", "iTXt",
                                                "oFFs", "pCAL", "pHYs", "sBIT", "sCAL", "sPLT", "sRGB",
                                                "tEXt", "tIME", "tRNS", "zTXt"};

bool IsKnownAncillary(std::string_view type) {
    for (const std::string_view known : kKnownAncillary)
        if (type == known) return true;
    return false;
}

ImageError Damaged(const std::string& reason) { return ImageError("damaged PNG image: " + reason); }

// As libpng names a chunk in its messages: letters as they are, any other
// byte in hex between brackets.
std::string ChunkName(std::span<const std::uint8_t> type) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (const std::uint8_t c : type) {
        if (IsLetter(c)) {
            name += static_cast<char>(c);
        } else {
            name += '[';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
            name += ']';
        }
    }
    return name;
}

ImageError ChunkError(std::string_view type, std::string_view reason) {
    return Damaged(std::string(type) + ": " + std::string(reason));
}

ImageError EndOfData() { return Damaged("read beyond end of data"); }
ImageError OutOfRange() { return Damaged("PNG unsigned integer out of range"); }

// The length and type of the chunk at `at`. libpng reads these first and
// judges a chunk's place by them before reading its data, which decides
// which fault of a file is named.
Chunk ReadChunkHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (bytes.size() - at < 8) throw EndOfData();
    const std::uint32_t length = BigEndian(bytes, at);
    if (length > kLargestNumber) throw OutOfRange();
    const auto type = bytes.subspan(at + 4, 4);
    for (const std::uint8_t c : type)
        if (!IsLetter(c)) throw ChunkError(ChunkName(type), "invalid chunk type");
    return {std::string_view(reinterpret_cast<const char*>(type.data()), 4), length, {}, 0};
}

Chunk ReadChunkData(std::span<const std::uint8_t> bytes, std::size_t at, Chunk chunk) {
    if (bytes.size() - at - 8 < std::size_t{chunk.length} + 4) throw EndOfData();
    chunk.data = bytes.subspan(at + 8, chunk.length);
    chunk.crc = BigEndian(bytes, at + 8 + chunk.length);
    return chunk;
}

// Chunks before the header and a second header or an early end.
void CheckPlace(const Chunk& chunk, bool afterHeader) {
    if (chunk.type == "IHDR") {
        if (afterHeader) throw ChunkError("IHDR", "out of place");
        if (chunk.length != kHeaderDataSize) throw ChunkError("IHDR", "invalid");
    } else if (chunk.type == "IEND") {
        throw ChunkError("IEND", "out of place");  // after the image data the walk has already stopped
    } else if (!afterHeader) {
        if (chunk.type == "IDAT") throw ChunkError("IDAT", "Missing IHDR before IDAT");
        if (chunk.type == "PLTE" || IsKnownAncillary(chunk.type)) throw ChunkError(chunk.type, "missing IHDR");
    }
}

bool StartsChunk(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view type) {
    return bytes.size() - at >= 8 && std::string_view(reinterpret_cast<const char*>(&bytes[at + 4]), 4) == type;
}

bool CrcMatches(const Chunk& chunk) {
    const auto* typeBytes = reinterpret_cast<const std::uint8_t*>(chunk.type.data());
    // The type and the data are adjacent in the file.
    return Crc32(std::span(typeBytes, 4 + chunk.data.size())) == chunk.crc;
}

// Bit depths allowed for each colour type; anything else is refused.
bool DepthFits(std::uint8_t colourType, std::uint8_t depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                // palette
        case 2: case 4: case 6: return depth == 8 || depth == 16;  // RGB, grey + alpha, RGBA
        default: return false;
    }
}

struct Header {
    PngHeader size;
    std::uint8_t colourType = 0;
};

Header ReadHeader(const Chunk& ihdr) {
    const PngHeader size{BigEndian(ihdr.data, 0), BigEndian(ihdr.data, 4)};
    if (size.width > kLargestNumber || size.height > kLargestNumber) throw OutOfRange();
    const std::uint8_t depth = ihdr.data[8], colourType = ihdr.data[9];
    const std::uint8_t compression = ihdr.data[10], filter = ihdr.data[11], interlace = ihdr.data[12];
    if (size.width == 0 || size.height == 0 || size.width > kLargestSide || size.height > kLargestSide ||
        !DepthFits(colourType, depth) || compression != 0 || filter != 0 || interlace > 1)
        throw Damaged("Invalid IHDR data");
    return {size, colourType};
}

constexpr std::uint8_t kIndexed = 3;

// Whole RGB entries, at most 256 of them, where the picture is indexed; a
// grey picture's palette, or a colour one's that does not fit, libpng
// ignores, but an empty one it refuses in a colour picture of any kind.
void CheckPalette(const Chunk& plte, std::uint8_t colourType) {
    constexpr std::uint8_t kColour = 2;
    constexpr std::size_t kMostEntries = 256;
    if ((colourType & kColour) == 0) return;
    if (plte.length % 3 != 0 || plte.length > 3 * kMostEntries) {
        if (colourType == kIndexed) throw ChunkError("PLTE", "invalid");
        return;
    }
    if (plte.length == 0) throw Damaged("Invalid palette");
}

}  // namespace

PngStart CheckPngStart(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    std::optional<Header> header;
    bool palette = false;
    for (std::size_t at = kSignatureSize;;) {
        Chunk chunk = ReadChunkHeader(bytes, at);
        CheckPlace(chunk, header.has_value());
        if (chunk.type == "PLTE" && palette) throw ChunkError("PLTE", "duplicate");
        if (chunk.type == "IDAT") {
            if (header->colourType == kIndexed && !palette) throw ChunkError("IDAT", "Missing PLTE before IDAT");
            CheckImageSize(header->size.width, header->size.height, limits);
            return {header->size, at};
        }
        chunk = ReadChunkData(bytes, at, chunk);
        const bool critical = IsCritical(chunk.type);
        // A damaged ancillary chunk is left out, as libpng leaves it out.
        if (critical && !CrcMatches(chunk)) throw ChunkError(chunk.type, "CRC error");
        if (chunk.type == "IHDR") {
            header = ReadHeader(chunk);
        } else if (chunk.type == "PLTE") {
            CheckPalette(chunk, header->colourType);
            palette = true;
        } else if (critical) {
            throw ChunkError(chunk.type, "unhandled critical chunk");
        }
        at += 12 + chunk.length;
    }
}

PngHeader CheckPngChunks(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    const PngStart start = CheckPngStart(bytes, limits);
    // libpng stops at the end of the image data: what follows it, even a
    // damaged IEND or nothing at all, does not spoil the picture.
    for (std::size_t at = start.imageData; StartsChunk(bytes, at, "IDAT");) {
        const Chunk chunk = ReadChunkData(bytes, at, ReadChunkHeader(bytes, at));
        if (!CrcMatches(chunk)) throw ChunkError("IDAT", "CRC error");
        at += 12 + chunk.length;
    }
    return start.header;
}

}  // namespace devyatik
