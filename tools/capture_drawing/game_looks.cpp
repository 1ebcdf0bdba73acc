#include "game_looks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "face_lists.h"
#include "palettes.h"
#include "style_name.h"

namespace devyatik::drawing {
namespace {

// Games draw their digits at 0.5 to 0.6 of the pitch (the stand-in game's
// 28 px in 53-px cells is 0.53) and pencil marks at about a fifth of it (10
// px in 53); marks below 4 px are no longer drawn as digits at all.
constexpr double kDigitShare = 0.55;
constexpr double kPencilShare = 0.19;
constexpr int kSmallestPencil = 4;

FontFace Face(const std::string& name) {
    for (const auto& list : {TemplateFaces(), UnseenFaces()})
        for (const FontFace& face : list)
            if (face.Name == name) return face;
    throw std::logic_error("no face named " + name + " in the face lists");
}

Palette ListedPalette(const std::string& name) {
    for (const auto& list : {LightPalettes(), DarkPalettes()})
        for (const Palette& palette : list)
            if (palette.Name == name) return palette;
    throw std::logic_error("no palette named " + name);
}

CaptureStyle Look(const std::string& face, Palette colours, const Grid& grid, int digitHeight) {
    CaptureStyle style;
    style.Face = Face(face);
    style.Colours = std::move(colours);
    style.Lines = grid;
    style.DigitHeight = digitHeight;
    style.PencilHeight = static_cast<int>(std::lround(kPencilShare * kCellPixels));
    style.DigitCentring = Centring::Ink;
    style.Name = DescribeStyle(style);
    return style;
}

CaptureStyle LightGreyGivens() {
    //                 name                 surround    cell        shaded      cell line   block line  given       entered     pencil      tint        selected    selected ink
    Palette colours{"light-grey-givens", 0xFFF4F4F4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF999999, 0xFF333333, 0xFF000000,
                    0xFF000000, 0xFF6A6A6A, 0xFFE4ECF7, 0xFFBBD6F5, 0xFF000000};
    colours.GivenCell = 0xFFDCDCDC;
    colours.WrongInk = 0xFFD32F2F;
    return Look("Liberation Sans", colours, Grid{GridKind::Lines, 1, 2, 0}, 29);
}

CaptureStyle GoldTiles() {
    // The tile under the pointer and its row, column and block in a darker
    // gold that keeps the white digits legible.
    Palette colours{"gold-tiles", 0xFF2A2118, 0xFF8FA38A, 0xFF8FA38A, 0xFF2A2118, 0xFF2A2118, 0xFFFFFFFF,
                    0xFFFFFFFF, 0xFFF2F5EE, 0xFF9C8030, 0xFF7A6220, 0xFFFFFFFF};
    colours.GivenCell = 0xFFD4A537;
    colours.EnteredCell = 0xFFE0B54A;
    colours.TextureBase = 0xFF5B4A36;
    return Look("Roboto Bold", colours, Grid{GridKind::Tiles, 4, 6, 8}, 29);
}

CaptureStyle GreenEntries() {
    Palette colours{"green-entries", 0xFFFFFFFF, 0xFFE6E6E6, 0xFFE6E6E6, 0xFF000000, 0xFF000000, 0xFF000000,
                    0xFF1B8A2F, 0xFF555555, 0xFFE6E6E6, 0xFF9ECBFF, 0xFF000000};
    return Look("Nimbus Sans", colours, Grid{GridKind::Lines, 1, 3, 0}, 30);
}

}  // namespace

std::vector<CaptureStyle> GameLooks() {
    return {
        LightGreyGivens(),
        GoldTiles(),
        GreenEntries(),
        Look("DejaVu Sans", ListedPalette("light-classic"), Grid{GridKind::Lines, 1, 3, 0}, 28),
        Look("FreeSans", ListedPalette("dark-navy"), Grid{GridKind::Lines, 2, 4, 0}, 28),
        Look("Open Sans", ListedPalette("light-pastel"), Grid{GridKind::Tiles, 4, 4, 9}, 28),
    };
}

CaptureStyle GameLook(const std::string& palette) {
    for (CaptureStyle& look : GameLooks())
        if (look.Colours.Name == palette) return look;
    throw std::logic_error("no game look with the palette " + palette);
}

CaptureStyle AtPitch(CaptureStyle style, double pitch) {
    const double scale = pitch / kCellPixels;
    style.Lines.Pitch = pitch;
    style.Lines.Steps = {};
    style.Lines.TileRadius = static_cast<int>(std::lround(style.Lines.TileRadius * scale));
    style.DigitHeight = static_cast<int>(std::lround(kDigitShare * pitch));
    style.PencilHeight = std::max(kSmallestPencil, static_cast<int>(std::lround(kPencilShare * pitch)));
    style.Name = DescribeStyle(style);
    return style;
}

CaptureStyle WithSteps(CaptureStyle style, const std::array<int, 9>& steps) {
    int sum = 0;
    for (const int step : steps) sum += step;
    style = AtPitch(std::move(style), sum / 9.0);
    style.Lines.Steps = steps;
    style.Name = DescribeStyle(style);
    return style;
}

}  // namespace devyatik::drawing
