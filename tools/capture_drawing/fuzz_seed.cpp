/*
 * Packs a picture into a fuzz seed: a six-byte header, 48 bytes of palette, then one byte per
 * pixel from offset 54. The palette comes from counting the picture's colours, and each pixel is
 * written as the index of the nearest one kept.
 */
#include "fuzz_seed.h"

#include <algorithm>
#include <map>
#include <vector>

namespace devyatik::drawing {
namespace {

constexpr int kColours = 16;
constexpr int kMaxSide = 1200;  // as in fuzz/board_search_fuzz.cpp

std::vector<QRgb> CommonestColours(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [colour, count] : counts) byCount.emplace_back(count, colour);
    // Reverse iterators put the largest count first; equal counts fall back to the higher colour
    // value, so the order is repeatable.
    std::sort(byCount.rbegin(), byCount.rend());
    std::vector<QRgb> colours;
    // Short palettes are padded with black, because Nearest reads all sixteen entries.
    for (std::size_t i = 0; i < byCount.size() && colours.size() < kColours; ++i) colours.push_back(byCount[i].second);
    while (colours.size() < kColours) colours.push_back(0xFF000000u);
    return colours;
}

int Nearest(const std::vector<QRgb>& colours, QRgb pixel) {
    const auto distance = [pixel](QRgb c) {
        return std::abs(qRed(c) - qRed(pixel)) + std::abs(qGreen(c) - qGreen(pixel)) + std::abs(qBlue(c) - qBlue(pixel));
    };
    int best = 0;
    // The strict comparison leaves ties to the lower index, the commoner colour.
    for (int i = 1; i < kColours; ++i)
        if (distance(colours[i]) < distance(colours[best])) best = i;
    return best;
}

void AppendSide(QByteArray& bytes, int side) {
    // Stored less one: 420 becomes 419, written as A3 01.
    const int stored = std::clamp(side, 1, kMaxSide) - 1;
    bytes.append(static_cast<char>(stored & 0xFF));
    bytes.append(static_cast<char>(stored >> 8));
}

}  // namespace

QByteArray FuzzSeed(const QImage& pattern, int scale, QSize bitmap) {
    QByteArray bytes;
    AppendSide(bytes, bitmap.width());
    AppendSide(bytes, bitmap.height());
    // Scale must be 1 to 8; 9 would be read back as 1.
    bytes.append(static_cast<char>(scale - 1));
    bytes.append(static_cast<char>(pattern.width() & 0xFF));
    const std::vector<QRgb> colours = CommonestColours(pattern);
    for (const QRgb c : colours) {
        bytes.append(static_cast<char>(qRed(c)));
        bytes.append(static_cast<char>(qGreen(c)));
        bytes.append(static_cast<char>(qBlue(c)));
    }
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) bytes.append(static_cast<char>(Nearest(colours, pattern.pixel(x, y))));
    return bytes;
}

}  // namespace devyatik::drawing
