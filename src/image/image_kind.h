#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace devyatik {

// PNG is the one kind of image read. The first bytes of anything else are
// looked at only to tell the user what was handed over instead.
bool HasPngSignature(std::span<const std::uint8_t> bytes);

// Why `bytes`, which do not start with the PNG signature, are not read: the
// kind of file when its first bytes give it away, e.g. "JPEG images are not
// read; save the capture as PNG".
std::string NotPngMessage(std::span<const std::uint8_t> bytes);

}  // namespace devyatik
