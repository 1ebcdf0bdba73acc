#include "helper.h"

#include <stdexcept>

#include "move_plan.h"
#include "text.h"
#include "units.h"

namespace devyatik {
namespace {

void CheckCoordinates(TPoint p) {
    if (p.X < 0 || p.X > 8 || p.Y < 0 || p.Y > 8)
        throw std::out_of_range("cell (" + std::to_string(p.X) + ", " + std::to_string(p.Y) +
                                ") is not on the board");
}

Desktop& NoDesktop() {
    static UnavailableDesktop none("нет рабочего стола");
    return none;
}

constexpr int kCaptureSize = 9 * kCellPitch;  // 477: nine cells each way
constexpr int kReferenceOffset = kCellPitch;  // the pointer rests one cell right of the corner

}  // namespace

THelper::THelper() : THelper(NoDesktop()) {}

THelper::THelper(Desktop& desktop) : FDesktop(&desktop) { ClearMap(); }

bool THelper::Prepare() { return GrabScreenArea(); }

bool THelper::GrabScreenArea() {
    TPoint p = FDesktop->PointerPosition();
    p.X -= kReferenceOffset;
    if (FBMP.Width != kCaptureSize || FBMP.Height != kCaptureSize)
        FBMP.Resize(kCaptureSize, kCaptureSize);
    FMapRect = {p.X, p.Y, p.X + FBMP.Width, p.Y + FBMP.Height};
    return FDesktop->CopyScreen(p, FBMP);
}

void THelper::ClearMap() {
    FMap.fill(0);
    RebuildUnits();
}

void THelper::RebuildUnits() {
    for (int u = 0; u < 27; ++u) RebuildUnit(u);
}

void THelper::RebuildUnit(int unit) {
    Mask present = 0;
    Mask empty = 0;
    for (int i = 0; i < 9; ++i) {
        const int v = FMap[kUnitCells[unit][i]];
        if (v == 0)
            empty |= static_cast<Mask>(1u << i);
        else
            present |= static_cast<Mask>(1u << (v - 1));
    }
    FPresent[unit] = present;
    FEmpty[unit] = empty;
}

void THelper::SetDigitMap(std::u16string_view value) {
    ClearMap();
    if (value.size() != 81) return;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c < u'0' || c > u'9') {
            // The cells already read stay on the board, as a partial load.
            RebuildUnits();
            throw InvalidIntegerError(value, i);
        }
        FMap[i] = static_cast<std::uint8_t>(c - u'0');
    }
    RebuildUnits();
}

void THelper::SetCells(const std::array<std::uint8_t, 81>& cells) {
    ClearMap();
    for (const auto v : cells)
        if (v > 9) throw std::out_of_range("cell value " + std::to_string(v) + " is not a digit 0-9");
    FMap = cells;
    RebuildUnits();
}

void THelper::SetDigitMap(std::string_view utf8) { SetDigitMap(Utf8ToUtf16(utf8)); }

std::uint8_t THelper::GetCellValue(TPoint value) const {
    CheckCoordinates(value);
    return FMap[CellIndex(value.X, value.Y)];
}

void THelper::SetCellValue(TPoint mapPoint, std::uint8_t value) {
    CheckCoordinates(mapPoint);
    if (value > 9)
        throw std::out_of_range("cell value " + std::to_string(value) + " is not a digit 0-9");
    const int cell = CellIndex(mapPoint.X, mapPoint.Y);
    FMap[cell] = value;
    // A cleared digit may still stand elsewhere in the unit, so the unit's
    // masks are recounted rather than patched.
    for (const int unit : kCellUnits[cell].unit) RebuildUnit(unit);
}

std::string THelper::MapToString() const {
    std::string out;
    out.reserve(180);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            out.push_back(static_cast<char>('0' + FMap[CellIndex(x, y)]));
            out.push_back('|');
        }
        out += "\r\n";
    }
    return out;
}

void THelper::SetAutomaticLevel(std::uint8_t value) {
    FAutomaticLevel = AutomaticLevelFromByte(value);
}

bool THelper::Solved() const {
    for (int row = 0; row < 9; ++row)
        if (FEmpty[row] != 0) return false;
    return true;
}

void THelper::Run() {
    using Finder = void (THelper::*)(TPoint&);
    static constexpr std::array<Finder, 7> kFinders{
        &THelper::FindLoneCellInRow,   &THelper::FindLoneCellInColumn,
        &THelper::FindLoneCellInBlock, &THelper::FindBlockPlacement,
        &THelper::FindRowPlacement,    &THelper::FindColumnPlacement,
        &THelper::FindSingleCandidate,
    };
    static_assert(kFinders.size() == kSearchOrder.size());

    TPoint result = cEMPTY_POINT;
    FStepDeduction = Deduction::None;
    for (std::size_t k = 0; k < kFinders.size() && result.X == -1; ++k) {
        (this->*kFinders[k])(result);
        if (result.X != -1) FStepDeduction = kSearchOrder[k];
    }
    if (result.X == -1) {
        FCellInfo = cNO_MOVE;
        return;
    }
    FCellInfo.Point = {static_cast<std::int16_t>(result.X), static_cast<std::int16_t>(result.Y)};
    FCellInfo.Value = FMap[CellIndex(result.X, result.Y)];
    if (FAutomaticLevel != TAutomaticLevel::alNone)
        CarryOut(PlanMove(FAutomaticLevel, FMapRect, result, FCellInfo.Value), *FDesktop);
}

}  // namespace devyatik
