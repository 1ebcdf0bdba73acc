#pragma once

#include <cctype>
#include <ostream>
#include <string>

#include "capture_style.h"
#include "no_board_pictures.h"

namespace devyatik::drawing {

// GoogleTest shows a failing row by its name rather than its bytes.
inline void PrintTo(const CaptureStyle& style, std::ostream* out) { *out << style.Name; }
inline void PrintTo(const NoBoardPicture& picture, std::ostream* out) { *out << picture.Name; }

// A test name from a row's place and readable name: letters, digits and '_'.
inline std::string TestName(std::size_t index, const std::string& name) {
    std::string id = "row" + std::to_string(index) + "_";
    for (const char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

}  // namespace devyatik::drawing
