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
    FIndex.Rebuild(FMap);
}

void THelper::SetDigitMap(std::u16string_view value) {
    ClearMap();
    if (value.size() != 81) return;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c < u'0' || c > u'9') {
            // The cells already read stay on the board, as a partial load.
            FIndex.Rebuild(FMap);
            throw InvalidIntegerError(value, i);
        }
        FMap[i] = static_cast<std::uint8_t>(c - u'0');
    }
    FIndex.Rebuild(FMap);
}

void THelper::SetCells(const std::array<std::uint8_t, 81>& cells) {
    ClearMap();
    for (const auto v : cells)
        if (v > 9) throw std::out_of_range("cell value " + std::to_string(v) + " is not a digit 0-9");
    FMap = cells;
    FIndex.Rebuild(FMap);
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
    // An edit may clear a digit that still stands elsewhere in a unit: the
    // index is recounted rather than patched (edits come from the grid, by hand).
    FIndex.Rebuild(FMap);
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
        if (FIndex.Empty(row) != 0) return false;
    return true;
}

void THelper::Run() {
    // The seven deductions in their fixed order (kSearchOrder); each runs
    // only while all before it found nothing. Direct calls, so that the hot
    // path inlines.
    TPoint result = cEMPTY_POINT;
    FStepDeduction = Deduction::None;
    const auto tryNext = [&](void (THelper::*find)(TPoint&), Deduction deduction) {
        if (result.X != -1) return;
        (this->*find)(result);
        if (result.X != -1) FStepDeduction = deduction;
    };
    tryNext(&THelper::FindLoneCellInRow, Deduction::FindLoneCellInRow);
    tryNext(&THelper::FindLoneCellInColumn, Deduction::FindLoneCellInColumn);
    tryNext(&THelper::FindLoneCellInBlock, Deduction::FindLoneCellInBlock);
    tryNext(&THelper::FindBlockPlacement, Deduction::FindBlockPlacement);
    tryNext(&THelper::FindRowPlacement, Deduction::FindRowPlacement);
    tryNext(&THelper::FindColumnPlacement, Deduction::FindColumnPlacement);
    tryNext(&THelper::FindSingleCandidate, Deduction::FindSingleCandidate);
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
