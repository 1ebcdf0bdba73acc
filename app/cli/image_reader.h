#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace devyatik::cli {

// `devyatik-cli read`: the board in each image file, in the order given,
// as a line of 81 digits or one JSON object. An image without a readable
// board gets a line on `err` (and with --json an object with its error),
// and the next one is read all the same; doubtful cells are named on `err`.
// Returns whether every image gave a board.
bool ReadImages(std::span<const std::string_view> paths, bool json, std::FILE* out, std::FILE* err);

}  // namespace devyatik::cli
