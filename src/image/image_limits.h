#pragma once

#include <cstddef>
#include <cstdint>

namespace devyatik {

// What an image may declare before anything is allocated for it. A capture
// is 477 x 477; the limits are set by whole screenshots, the largest picture
// anyone has a reason to hand over.
struct ImageLimits {
    // Twice the width of an 8K screen (7680 px).
    int maxSide = 16384;
    // An 8K screen is 33.2 megapixels; 64 bounds the decoded bitmap at 256 MB.
    std::int64_t maxPixels = 64'000'000;
    // Measured: a photo-like 8K picture (ImageMagick's plasma fractal, 7680 x
    // 4320) is 52 MB as PNG, and 8K of incompressible noise would be 100 MB.
    std::size_t maxFileBytes = std::size_t{128} << 20;
};

}  // namespace devyatik
