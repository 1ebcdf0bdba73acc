/*
 * Takes PNG files apart and alters them as plain byte vectors. A chunk is named by the offset of
 * its length field, which FindChunk looks up and which ChunkLength and SignChunk work from.
 * Changes come first and signing last, because the CRC is computed from what the chunk holds at
 * that moment. Outside the two loops that walk the chunks, offsets are taken to be in range.
 */
#include "png_bytes.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace devyatik::test {
namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kIhdr = kSignatureSize;  // IHDR is always the first chunk

std::uint32_t ReadBigEndian(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void WriteBigEndian(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// CRC-32 as PNG defines it (ISO 3309), bit by bit: a few hundred bytes here.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of 32 ones or of none, so the polynomial
        // is applied just when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

Bytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::size_t FindChunk(const Bytes& png, std::string_view type) {
    for (std::size_t at = kSignatureSize; at + 12 <= png.size(); at += 12 + ChunkLength(png, at))
        if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == type) return at;
    throw std::logic_error("no " + std::string(type) + " chunk");
}

std::uint32_t ChunkLength(const Bytes& png, std::size_t chunk) { return ReadBigEndian(png, chunk); }

void SignChunk(Bytes& png, std::size_t chunk) {
    const std::size_t length = ChunkLength(png, chunk);
    // The CRC covers the type and the data but not the length, hence the start at 4 and the size
    // of 4 + length.
    WriteBigEndian(png, chunk + 8 + length, Crc32(&png[chunk + 4], 4 + length));
}

bool SignAllChunks(Bytes& png) {
    bool changed = false;
    // The first condition keeps the subtraction in the second from wrapping below zero. A chunk
    // that claims more data than is left ends the walk unsigned.
    for (std::size_t at = kSignatureSize; at + 12 <= png.size() && ChunkLength(png, at) <= png.size() - at - 12;
         at += 12 + ChunkLength(png, at)) {
        const std::size_t crc = at + 8 + ChunkLength(png, at);
        const std::uint32_t before = ReadBigEndian(png, crc);
        SignChunk(png, at);
        changed = changed || ReadBigEndian(png, crc) != before;
    }
    return changed;
}

Bytes WithDeclaredSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    WriteBigEndian(png, kIhdr + 8, width);
    WriteBigEndian(png, kIhdr + 12, height);
    SignChunk(png, kIhdr);
    return png;
}

}  // namespace devyatik::test
