#include "backdrop.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <random>

namespace devyatik::drawing {
namespace {

// The tile repeats at sizes prime to every pitch tested, so that its
// repetition never lines up with a board's cells.
constexpr int kTileWidth = 97;
constexpr int kTileHeight = 89;
// Grain of +-18 per channel and streaks 24 levels darker: as busy as a
// felt or wood texture in a game, still far from the board's own colours.
constexpr int kGrain = 18;
constexpr int kStreakDarker = 24;
constexpr int kStreakPeriod = 11;

QRgb Shifted(QRgb base, int by) {
    const auto channel = [by](int v) { return std::clamp(v + by, 0, 255); };
    return qRgb(channel(qRed(base)), channel(qGreen(base)), channel(qBlue(base)));
}

QImage BackdropTile(QRgb base) {
    QImage tile(kTileWidth, kTileHeight, QImage::Format_ARGB32);
    std::mt19937 rng(base);
    std::uniform_int_distribution<int> grain(-kGrain, kGrain);
    for (int y = 0; y < kTileHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kTileWidth; ++x) {
            const bool streak = (x + 2 * y) % kStreakPeriod < 2;
            row[x] = Shifted(base, grain(rng) - (streak ? kStreakDarker : 0));
        }
    }
    return tile;
}

}  // namespace

void PaintBackdrop(QPainter& painter, const QRect& area, QRgb base) {
    painter.save();
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, QBrush(BackdropTile(base)));
    painter.restore();
}

}  // namespace devyatik::drawing
