#pragma once

#include <cstdint>

#include "bitmap.h"
#include "image_limits.h"

namespace devyatik {

// What every PNG decoder (libpng on Linux, the Windows Imaging Component on
// Windows) does around its own work, so that both give the same pixels and
// the same messages.

// Throws ImageError when a picture of `width` x `height` is beyond `limits`;
// called with the declared size, before anything is allocated for it.
void CheckImageSize(std::uint32_t width, std::uint32_t height, const ImageLimits& limits);

// Pixels with transparency as a capture of the screen would have them: over
// white. The colour channels must be unmultiplied by alpha.
void MakeOpaque(Bitmap& bitmap);

}  // namespace devyatik
