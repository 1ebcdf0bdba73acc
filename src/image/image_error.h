#pragma once

#include <stdexcept>
#include <string>

namespace devyatik {

// An image file that cannot be turned into a Bitmap. The message is meant
// for the user as it stands; the caller adds which file it was.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace devyatik
