#pragma once

#include <string>

#include "bitmap.h"
#include "image_error.h"
#include "image_limits.h"

namespace devyatik {

// The image in the file at `path` (a PNG). Throws ImageError when the file
// cannot be opened or read (with the system's reason), is larger than
// `limits` allow (checked before it is read whole), or is not a PNG image
// that DecodePng can read.
Bitmap LoadImageFile(const std::string& path, const ImageLimits& limits = {});

}  // namespace devyatik
