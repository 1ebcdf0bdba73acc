#include "digit_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace devyatik::drawing {
namespace {

// A pixel belongs to a drawn glyph when the glyph covers at least half of it:
// the same cut the eye makes on an anti-aliased edge.
constexpr int kInkAlpha = 128;

// A face draws old-style figures by default when its "0" is shorter than this
// share of its "8": EB Garamond's 0 is 0.78 of its 8, while in every lining
// face installed here the two differ by a pixel of overshoot at most.
constexpr double kOldStyleSmallShare = 0.85;

// The size the pixel-size estimate is measured at, large enough for the
// outline's proportions to show through the rasteriser's rounding.
constexpr int kMeasureSize = 200;

// How many pixel sizes either side of the estimate are rendered to find the
// one whose drawn "8" is closest to the height asked for; hinting moves a
// digit's height by a pixel or two at most.
constexpr int kSizeSearch = 3;

struct InkBox {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    double Height() const { return Bottom - Top; }
};

// The extent of `text` drawn at an integer pen position, relative to it.
InkBox MeasureInk(const QFont& font, const QString& text) {
    const int size = font.pixelSize();
    const QPoint pen(size, 2 * size);
    QImage image(4 * size, 4 * size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(pen, text);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < kInkAlpha) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {double(left - pen.x()), double(right + 1 - pen.x()), double(top - pen.y()), double(bottom + 1 - pen.y())};
}

QFont AtPixelSize(QFont font, int pixels) {
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// The pixel size whose drawn "8" is `height` pixels tall, or the closest.
QFont FittedFont(const QFont& face, int height) {
    const QFont large = AtPixelSize(face, kMeasureSize);
    const double largeHeight = QFontMetricsF(large).tightBoundingRect(QStringLiteral("8")).height();
    const int estimate = int(std::lround(height * kMeasureSize / std::max(1.0, largeHeight)));
    QFont best = AtPixelSize(face, estimate);
    double bestMiss = std::numeric_limits<double>::max();
    for (int size = estimate - kSizeSearch; size <= estimate + kSizeSearch; ++size) {
        const QFont candidate = AtPixelSize(face, size);
        const double miss = std::abs(MeasureInk(candidate, QStringLiteral("8")).Height() - height);
        if (miss < bestMiss) bestMiss = miss, best = candidate;
    }
    return best;
}

bool IsSmallFigure(int digit) { return digit <= 2; }
bool IsHangingFigure(int digit) { return digit == 3 || digit == 4 || digit == 5 || digit == 7 || digit == 9; }

}  // namespace

DigitPainter::DigitPainter(QFont face, int digitHeight, Figures figures, Centring centring)
    : font_(FittedFont(face, digitHeight)), centring_(centring) {
    MeasureShapes(figures);
    double top = 0, bottom = 0;
    for (int d = 1; d <= 9; ++d) top = std::min(top, shapes_[d].Top), bottom = std::max(bottom, shapes_[d].Bottom);
    const QFontMetricsF metrics(font_);
    baselineBelowCentre_ = centring_ == Centring::Ink ? -(top + bottom) / 2
                                                      : (metrics.ascent() - metrics.descent()) / 2;
}

void DigitPainter::MeasureShapes(Figures figures) {
    const QFontMetricsF metrics(font_);
    const InkBox eight = MeasureInk(font_, QStringLiteral("8"));
    oldStyleInFont_ = MeasureInk(font_, QStringLiteral("0")).Height() < kOldStyleSmallShare * eight.Height();
    const bool emulate = figures == Figures::OldStyle && !oldStyleInFont_;
    // Made-up old-style figures: the small ones shrink to the x-height (and
    // less in width, as real ones stay round), the hanging ones drop so that
    // their tops sit at the x-height.
    const double xHeight = MeasureInk(font_, QStringLiteral("x")).Height();
    const double small = std::clamp(xHeight / std::max(1.0, eight.Height()), 0.0, 1.0);
    for (int d = 0; d <= 9; ++d) {
        const QString text = QString::number(d);
        const InkBox ink = MeasureInk(font_, text);
        Shape s{ink.Left, ink.Right, ink.Top, ink.Bottom, metrics.horizontalAdvance(text)};
        if (emulate && IsSmallFigure(d)) {
            s.ScaleY = small, s.ScaleX = (1 + small) / 2;
            s.Top *= s.ScaleY, s.Bottom *= s.ScaleY;
        } else if (emulate && IsHangingFigure(d)) {
            s.Drop = eight.Height() - xHeight;
            s.Top += s.Drop, s.Bottom += s.Drop;
        }
        shapes_[d] = s;
    }
}

QPointF DigitPainter::PenPosition(QPointF centre, const Shape& shape) const {
    const double x = centring_ == Centring::Ink ? centre.x() - (shape.Left + shape.Right) / 2
                                                : centre.x() - shape.Advance / 2;
    return {std::round(x), std::round(centre.y() + baselineBelowCentre_)};
}

void DigitPainter::Draw(QPainter& painter, QPointF centre, int digit, const QColor& ink) const {
    const Shape& shape = shapes_[std::clamp(digit, 0, 9)];
    const QPointF pen = PenPosition(centre, shape);
    const QString text = QString::number(digit);
    painter.save();
    painter.setFont(font_);
    painter.setPen(ink);
    if (shape.ScaleY != 1.0) {
        // Shrink about the glyph's middle on the baseline, so it stays centred.
        const double middle = (shape.Left + shape.Right) / 2;
        painter.translate(pen.x() + middle, pen.y());
        painter.scale(shape.ScaleX, shape.ScaleY);
        painter.drawText(QPointF(-middle, 0), text);
    } else {
        painter.drawText(pen + QPointF(0, std::round(shape.Drop)), text);
    }
    painter.restore();
}

}  // namespace devyatik::drawing
