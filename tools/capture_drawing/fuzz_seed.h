#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace devyatik::drawing {

// A picture as the board search's fuzz target (fuzz/board_search_fuzz.cpp)
// reads its input: the bitmap's width and height (two bytes each, little
// endian, taken modulo its largest side, plus one), a scale byte (s % 8 + 1),
// the pattern's width in pixels (a byte, 0 for 256), sixteen colours of
// three bytes (red, green, blue), then the pattern's pixels, a colour's
// index in the low four bits of each byte. The pattern, blown up by the
// scale, repeats over the whole bitmap. `pattern` is reduced to its sixteen
// commonest colours.
QByteArray FuzzSeed(const QImage& pattern, int scale, QSize bitmap);

}  // namespace devyatik::drawing
