/*
 * Draws a Sudoku board in a given style, on its own or inside a square capture. DrawCapture fills
 * an image, adds the textured backdrop if the palette has one, moves the origin to the board's
 * corner and hands over to PaintBoard. That resolves the fonts once, paints the grid, then goes
 * through the 81 cells: a non-zero cell gets its digit, a zero one its pencil marks.
 */
#include "draw_capture.h"

#include <QPainter>

#include "backdrop.h"
#include "grid_painter.h"

namespace devyatik::drawing {
namespace {

// Pencil marks are drawn in the face's regular weight whatever the big
// digits' weight, as games keep them light.
constexpr Weight kPencilWeight = Weight::Normal;

struct Inks {
    DigitPainter Given;
    DigitPainter Entered;
    DigitPainter Pencil;
};

Inks MakeInks(const CaptureStyle& style) {
    const QFont given = ResolveFont(style.Face.Source, style.Face.FaceWeight);
    // Only the pencil lookup below tolerates a missing weight: a set EnteredWeight that the face
    // lacks throws MissingFace out to the caller.
    const QFont entered = style.EnteredWeight ? ResolveFont(style.Face.Source, *style.EnteredWeight) : given;
    QFont pencil = given;
    try {
        pencil = ResolveFont(style.Face.Source, kPencilWeight);
    } catch (const MissingFace&) {
        // A face with a single weight (Lato Black, say) writes its marks in it.
    }
    return {DigitPainter(given, style.DigitHeight, style.DigitFigures, style.DigitCentring),
            DigitPainter(entered, style.DigitHeight, style.DigitFigures, style.DigitCentring),
            DigitPainter(pencil, style.PencilHeight, Figures::Lining, Centring::Ink)};
}

// Works from left and width because QRect::right() is left + width - 1; a cell from 10 with width
// 53 has its centre at 36.5, not at a whole pixel.
QPointF Centre(const QRect& r) { return {r.left() + r.width() / 2.0, r.top() + r.height() / 2.0}; }

void PaintDigit(QPainter& painter, const CaptureStyle& style, const Inks& inks, const BoardPicture& picture,
                int cell) {
    const bool selected = picture.Selected == cell;
    const bool given = picture.Given[cell];
    // Also guards the dereference of WrongInk below; a palette without that ink shows mistakes as
    // ordinary entered digits.
    const bool wrong = !given && picture.Wrong[cell] && style.Colours.WrongInk;
    const QColor ink = selected ? style.Colours.SelectedInk
                       : given  ? style.Colours.Given
                       : wrong  ? *style.Colours.WrongInk
                                : style.Colours.Entered;
    const QPointF centre = Centre(CellInterior(style.Lines, cell % 9, cell / 9));
    (given ? inks.Given : inks.Entered).Draw(painter, centre, picture.Cells[cell], ink);
}

// Candidate d sits at sub-position d of a 3 x 3 keypad laid over the cell:
// 1 top-left, 5 in the middle, 9 bottom-right.
void PaintPencilMarks(QPainter& painter, const CaptureStyle& style, const Inks& inks, const BoardPicture& picture,
                      int cell) {
    const QRect inside = CellInterior(style.Lines, cell % 9, cell / 9);
    const QColor ink = picture.Selected == cell ? style.Colours.SelectedInk : style.Colours.Pencil;
    const double stepX = inside.width() / 3.0, stepY = inside.height() / 3.0;
    for (int d = 1; d <= 9; ++d) {
        // Bit d - 1 stands for candidate d, so a mask of binary 10001 draws 1 and 5.
        if ((picture.PencilMarks[cell] >> (d - 1) & 1) == 0) continue;
        // Integer division picks the row: d = 6 gives column 2 and row 1, a centre 2.5 steps
        // across and 1.5 down.
        const QPointF centre(inside.left() + stepX * ((d - 1) % 3 + 0.5), inside.top() + stepY * ((d - 1) / 3 + 0.5));
        inks.Pencil.Draw(painter, centre, d, ink);
    }
}

}  // namespace

void PaintBoard(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture) {
    // Comes before save(), so a MissingFace leaves the caller's painter state as it was.
    const Inks inks = MakeInks(style);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintGrid(painter, style, picture);
    for (int cell = 0; cell < 81; ++cell) {
        if (picture.Cells[cell] != 0)
            PaintDigit(painter, style, inks, picture, cell);
        else
            PaintPencilMarks(painter, style, inks, picture, cell);
    }
    painter.restore();
}

void PaintGameArea(QPainter& painter, const QRect& area, const CaptureStyle& style) {
    if (style.Colours.TextureBase)
        PaintBackdrop(painter, area, *style.Colours.TextureBase);
    else
        painter.fillRect(area, QColor(style.Colours.Surround));
}

QImage DrawCapture(const CaptureStyle& style, const BoardPicture& picture) {
    QImage image(style.CaptureSize, style.CaptureSize, QImage::Format_ARGB32);
    image.fill(style.Colours.Surround);
    QPainter painter(&image);
    // Must precede translate(), as image.rect() is in the image's own coordinates.
    if (style.Colours.TextureBase) PaintGameArea(painter, image.rect(), style);
    painter.translate(style.Dx, style.Dy);
    PaintBoard(painter, style, picture);
    return image;
}

}  // namespace devyatik::drawing
