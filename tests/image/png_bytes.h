#pragma once

// Small PNG files made and taken apart in the tests themselves, so that each
// damaged file shows exactly the fault it is named after.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devyatik::test {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes BytesOf(std::string_view text);

// Offset of the named chunk's length field; throws when there is none.
std::size_t FindChunk(const Bytes& png, std::string_view type);
std::uint32_t ChunkLength(const Bytes& png, std::size_t chunk);
// Recomputes the chunk's CRC after its data was changed on purpose.
void SignChunk(Bytes& png, std::size_t chunk);
// Signs every whole chunk after the signature, so that a changed byte
// reaches the decoder instead of its CRC check. Returns whether any CRC
// was wrong.
bool SignAllChunks(Bytes& png);
// The same PNG with another width and height in its header, correctly signed.
Bytes WithDeclaredSize(Bytes png, std::uint32_t width, std::uint32_t height);

}  // namespace devyatik::test
