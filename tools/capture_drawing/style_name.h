#pragma once

#include <string>

#include "capture_style.h"

namespace devyatik::drawing {

// A readable name made from every field that changes the picture, e.g.
// "dark-navy Roboto Bold 30px, lines 1px blocks 3px, box-centred, offset(-6,+4)",
// so that a failing row says what it looks like.
std::string DescribeStyle(const CaptureStyle& style);

}  // namespace devyatik::drawing
