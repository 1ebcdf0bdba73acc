// Makes src/core/reader/digit_templates.cpp: the digits 1-9 drawn in a range
// of common faces, weights and sizes as a game draws them, then taken through
// the reader's own steps (grid, cell, glyph, shape), so that a template and a
// glyph read from a capture are measured alike.
//
//   make_templates OUTPUT.cpp       (QT_QPA_PLATFORM=offscreen)
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

#include "draw_capture.h"
#include "cell_glyph.h"
#include "glyph_shape.h"
#include "grid_finder.h"
#include "picture.h"

namespace {

using namespace devyatik;

struct Face {
    const char* family;
    int weight;  // QFont::Weight
};

// Faces games commonly draw digits in, or close kin of them: grotesque and
// humanist sans, serif, slab-like and monospace, from thin to bold (Debian's
// fonts-dejavu-core, fonts-dejavu-extra, fonts-urw-base35, fonts-wine,
// fonts-fanwood and fonts-goudybookletter).
constexpr Face kFaces[] = {
    {"DejaVu Sans", QFont::Normal},   {"DejaVu Sans", QFont::Bold},      {"DejaVu Sans", QFont::ExtraLight},
    {"DejaVu Serif", QFont::Normal},  {"DejaVu Sans Mono", QFont::Normal}, {"Nimbus Sans", QFont::Normal},
    {"Nimbus Sans", QFont::Bold},     {"Nimbus Roman", QFont::Normal},   {"Nimbus Mono PS", QFont::Normal},
    {"URW Bookman", QFont::Light},    {"P052", QFont::Normal},           {"C059", QFont::Normal},
    {"URW Gothic", QFont::Normal},    {"Tahoma", QFont::Normal},         {"Tahoma", QFont::Bold},
    // Old-style figures: short 1 and 2, 3 4 5 7 9 hanging below the line.
    {"Fanwood Text", QFont::Normal},  {"Goudy Bookletter 1911", QFont::Normal},
    // A script face, for games that write the player's digits by "hand".
    {"Z003", QFont::Normal},
};
// Font pixel sizes: digits from about 14 to 30 pixels high.
constexpr int kSizes[] = {20, 30, 40};

// A 477 x 477 board whose row r holds the digits 1-9 in turn from column r.
QImage DrawBoard(const QFont& font) {
    QImage image(477, 477, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int cell = 0; cell < 81; ++cell) {
        const int digit = (cell % 9 + cell / 9) % 9 + 1;
        p.drawText(QRect((cell % 9) * 53, (cell / 9) * 53, 53, 53), Qt::AlignCenter, QString::number(digit));
    }
    for (int k = 0; k <= 9; ++k) {
        p.setPen(QPen(QColor(60, 60, 60), k % 3 == 0 ? 3 : 1));
        p.drawLine(k * 53, 0, k * 53, 477);
        p.drawLine(0, k * 53, 477, k * 53);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates OUTPUT.cpp\n");
        return 2;
    }
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));

    QString out;
    QTextStream s(&out);
    s << "// Made by tools/glyph_templates/make_templates: do not edit by hand.\n"
         "#include \"digit_templates.h\"\n\nnamespace devyatik::reader {\nnamespace {\n\n"
         "// digit, {shape " << reader::kShapeWidth << " x " << reader::kShapeHeight
      << " row after row, width / height}\nconst DigitTemplate kTemplates[] = {\n";
    int count = 0;
    for (const Face& face : kFaces) {
        for (const int size : kSizes) {
            QFont font(QString::fromLatin1(face.family));
            font.setWeight(static_cast<QFont::Weight>(face.weight));
            font.setPixelSize(size);
            // The database names some faces with their foundry, "Nimbus Sans [urw]".
            const QString drawn = QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
            if (drawn != font.family()) {
                std::fprintf(stderr, "make_templates: face '%s' is not installed\n", face.family);
                return 1;
            }
            const reader::Picture picture = reader::TakePicture(drawing::ToBitmap(DrawBoard(font)), 477, 477);
            const auto grid = reader::FindGrid(picture);
            if (!grid) {
                std::fprintf(stderr, "make_templates: no grid found for '%s'\n", face.family);
                return 1;
            }
            // One glyph per digit: row 0 holds 1-9 in order.
            for (int digit = 1; digit <= 9; ++digit) {
                const auto glyph = reader::TakeGlyph(picture, reader::CellInside(*grid, picture, digit - 1, 0));
                const reader::Shape shape = reader::DescribeGlyph(glyph);
                s << "    {" << digit << ", {{{";
                for (std::size_t i = 0; i < shape.Ink.size(); ++i) s << (i ? "," : "") << shape.Ink[i];
                s << "}}, " << QString::number(static_cast<double>(shape.Aspect), 'f', 4) << "F}},  // "
                  << face.family << " " << face.weight << " " << size << "px\n";
                ++count;
            }
        }
    }
    s << "};\n\n}  // namespace\n\nstd::span<const DigitTemplate> DigitTemplates() { return kTemplates; }\n\n"
         "}  // namespace devyatik::reader\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "make_templates: cannot write %s\n", argv[1]);
        return 1;
    }
    file.write(out.toUtf8());
    std::printf("%d templates written to %s\n", count, argv[1]);
    return 0;
}
