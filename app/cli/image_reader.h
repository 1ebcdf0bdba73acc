#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "geometry.h"

namespace devyatik::cli {

// `devyatik-cli read`: the board in each image file, in the order given,
// as a line of 81 digits or one JSON object: the board that holds `at`, or
// without it the largest. An image without a readable
// board gets a line on `err` (and with --json an object with its error),
// and the next one is read all the same; doubtful cells are named on `err`.
// Returns whether every image gave a board.
bool ReadImages(std::span<const std::string_view> paths, std::optional<TPoint> at, bool json, std::FILE* out,
                std::FILE* err);

// "640,400" as a point; empty for anything else.
std::optional<TPoint> ParsePoint(std::string_view text);

}  // namespace devyatik::cli
