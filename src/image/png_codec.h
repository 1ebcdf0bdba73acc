#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bitmap.h"
#include "image_error.h"
#include "image_limits.h"

namespace devyatik {

// A PNG file's bytes as an opaque Bitmap: pixels with transparency are
// shown over white, as a capture of the screen would have them. Throws
// ImageError when the bytes are not a PNG image, are damaged, or declare
// more pixels than `limits` allow (checked before anything is allocated).
Bitmap DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// Writes the bitmap, alpha included, as a PNG file. Throws ImageError.
void SavePng(const Bitmap& bitmap, const std::string& path);

}  // namespace devyatik
