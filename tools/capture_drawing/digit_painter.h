#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>

#include <array>

class QPainter;

namespace devyatik::drawing {

// Where a game puts the digits in a cell.
enum class Centring {
    FontBox,  // the font's ascent-to-descent box centred, as a text label does
    Ink,      // the digits' drawn extent centred
};

enum class Figures {
    Lining,    // every digit on the baseline at one height
    OldStyle,  // 0 1 2 at x-height, 6 8 rising to full height, 3 4 5 7 9 hanging below
};

// Draws single digits of one face with a drawn "8" exactly the height asked
// for. Old-style figures come from the font where its default digits already
// are old-style, and are made from its lining ones where not.
class DigitPainter {
public:
    DigitPainter(QFont face, int digitHeight, Figures figures, Centring centring);

    void Draw(QPainter& painter, QPointF centre, int digit, const QColor& ink) const;

    int PixelSize() const { return font_.pixelSize(); }
    bool OldStyleInFont() const { return oldStyleInFont_; }

private:
    // A digit's drawn extent from its pen position on the baseline, in pixels
    // (y grows downwards), after any old-style reshaping.
    struct Shape {
        double Left = 0, Right = 0, Top = 0, Bottom = 0;
        double Advance = 0;
        double ScaleX = 1, ScaleY = 1;  // a small figure made from a lining one
        double Drop = 0;                // a hanging figure made from a lining one
    };

    void MeasureShapes(Figures figures);
    QPointF PenPosition(QPointF centre, const Shape& shape) const;

    QFont font_;
    Centring centring_;
    bool oldStyleInFont_ = false;
    std::array<Shape, 10> shapes_{};
    double baselineBelowCentre_ = 0;
};

}  // namespace devyatik::drawing
