#include "helper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "board_finder.h"
#include "canonical_board.h"
#include "game_geometry.h"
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

// A board read at the pointer's corner is read at the reader's own pitch.
static_assert(kGameCellPitch == reader::kCanonicalPitch);
constexpr int kCaptureSize = 9 * kGameCellPitch;  // 477: nine cells each way
constexpr int kReferenceOffset = kGameCellPitch;  // the pointer rests one cell right of the corner
// The pointer may rest anywhere on the largest board, so the screen is
// searched this far from it each way (and a little more, for its lines).
constexpr int kSearchReach = 9 * kLargestPitch + 8;

// The area around the pointer that can hold the largest board under it, on
// the monitor that shows the pointer.
TRect SearchArea(Desktop& desktop, TPoint pointer) {
    TRect area{pointer.X - kSearchReach, pointer.Y - kSearchReach, pointer.X + kSearchReach + 1,
               pointer.Y + kSearchReach + 1};
    if (const auto monitor = desktop.MonitorAt(pointer)) {
        area = {std::max(area.Left, monitor->Left), std::max(area.Top, monitor->Top),
                std::min(area.Right, monitor->Right), std::min(area.Bottom, monitor->Bottom)};
        if (area.Right <= area.Left || area.Bottom <= area.Top) area = {pointer.X, pointer.Y, pointer.X + 1, pointer.Y + 1};
    }
    return area;
}

// The part of `from` (whose corner lies at `origin`) that falls in a
// `width` x `height` picture cornered at `corner`; the rest is off the screen.
Bitmap Cut(const Bitmap& from, TPoint origin, TPoint corner, int width, int height) {
    Bitmap cut;
    cut.Resize(width, height, Desktop::kOffScreenColour);
    for (int y = 0; y < height; ++y) {
        const int sy = corner.Y - origin.Y + y;
        if (sy < 0 || sy >= from.Height) continue;
        for (int x = 0; x < width; ++x) {
            const int sx = corner.X - origin.X + x;
            if (sx < 0 || sx >= from.Width) continue;
            cut.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                from.Pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.Width) + static_cast<std::size_t>(sx)];
        }
    }
    return cut;
}

}  // namespace

THelper::THelper() : THelper(NoDesktop()) {}

THelper::THelper(Desktop& desktop)
    : FDesktop(&desktop), FEntry(desktop), FBoardPlace(BoardPlace::Lattice({0, 0}, kGameCellPitch)) {
    ClearMap();
}

bool THelper::Prepare() { return GrabScreenArea(); }

bool THelper::GrabScreenArea() {
    const TPoint pointer = FDesktop->PointerPosition();
    const TPoint corner{pointer.X - kReferenceOffset, pointer.Y};
    // Until a board is found, the board is the 53-px one the pointer names.
    FMapRect = {corner.X, corner.Y, corner.X + kCaptureSize, corner.Y + kCaptureSize};
    FBoardPlace = BoardPlace::Lattice(corner, kGameCellPitch);
    FReading.reset();
    FBoardSource = BoardSource::None;

    const TRect area = SearchArea(*FDesktop, pointer);
    const TPoint origin{area.Left, area.Top};
    Bitmap screen;
    screen.Resize(area.Right - area.Left, area.Bottom - area.Top);
    if (!FDesktop->CopyScreen(origin, screen)) return false;
    FPrepared = true;

    if (const auto found = FindBoard(screen, TPoint{pointer.X - origin.X, pointer.Y - origin.Y})) {
        FBoardPlace = found->Place.Shifted(origin);
        FMapRect = FBoardPlace.Rect();
        FBMP = Cut(screen, origin, {FMapRect.Left, FMapRect.Top}, FMapRect.Right - FMapRect.Left + 1,
                   FMapRect.Bottom - FMapRect.Top + 1);
        FReading = found->Reading;
        const TRect rect = FBoardPlace.Rect();
        const bool onLattice = std::abs(FBoardPlace.Pitch() - kGameCellPitch) < 0.5 &&
                               std::abs(rect.Left - corner.X) <= 1 && std::abs(rect.Top - corner.Y) <= 1;
        FBoardSource = onLattice ? BoardSource::Lattice : BoardSource::Found;
        FEntry.SetBoard(FBoardPlace, onLattice ? PlaceSource::Lattice : PlaceSource::Found);
        return true;
    }
    FBMP = Cut(screen, origin, corner, kCaptureSize, kCaptureSize);
    FReading = ReadBoard(FBMP);
    if (FReading) {
        FBoardSource = BoardSource::Corner;
        FEntry.SetBoard(FBoardPlace, PlaceSource::Corner);
    }
    return true;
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

// The index is built once, for the new board: building it for the cleared
// board first as well doubled the cost of every load.
void THelper::SetCells(const std::array<std::uint8_t, 81>& cells) {
    for (const auto v : cells) {
        if (v <= 9) continue;
        ClearMap();
        throw std::out_of_range("cell value " + std::to_string(v) + " is not a digit 0-9");
    }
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

std::optional<BoardReading> THelper::FollowGame() {
    std::optional<BoardReading> game = FEntry.ReadGame();
    // A doubtful reading is no reason to drop this board; the move's check
    // passes over the doubtful cells.
    if (game && game->DoubtfulCount() == 0 && game->Cells != FMap) {
        SetCells(game->Cells);
        FFollowedGame = true;
    }
    return game;
}

void THelper::CarryOutMove(TPoint cell, const std::optional<BoardReading>& gameBefore,
                           std::optional<TPoint> returnTo) {
    const GameMove move{cell, FCellInfo.Value, gameBefore, Solved(), returnTo};
    const EntryOutcome outcome = FEntry.Enter(FAutomaticLevel, move);
    if (outcome.Counts()) return;
    SetCellValue(cell, 0);
    FMoveProblem = outcome.Problem;
    FAutomaticLevel = TAutomaticLevel::alNone;
}

void THelper::Run() {
    // The place is the press's: it serves this move only.
    const std::optional<TPoint> returnTo = std::exchange(FReturnPoint, std::nullopt);
    // Most moves are the seven's and leave no deep move to clear; one that
    // does has its cell.
    if (FDeepMove.cell >= 0) FDeepMove = {};
    FNoMove.Reason = NoMoveReason::None;
    FMoveProblem.reset();
    FFollowedGame = false;
    // Without the mouse a move is the search alone, and it returns before
    // the game's board is declared: g++ zeroes all 250 bytes of an empty
    // optional's storage, which cost the seven's moves a tenth of their time.
    if (FAutomaticLevel == TAutomaticLevel::alNone) {
        FindMove();
        return;
    }
    // Clicks at a place no capture has shown to hold a board would land
    // on whatever is there.
    if (FBoardSource == BoardSource::None) {
        FMoveProblem = FPrepared ? "На последнем снимке «Координаты» не найдено поле игры, поэтому ход не "
                                   "сделан. Поставьте указатель на поле игры и нажмите «Координаты» снова."
                                 : "Сначала поставьте указатель на поле игры и нажмите «Координаты»: без "
                                   "этого неизвестно, где делать ход.";
        FAutomaticLevel = TAutomaticLevel::alNone;
        FCellInfo = cNO_MOVE;
        FStepDeduction = Deduction::None;
        return;
    }
    std::optional<BoardReading> gameBefore;
    if (FBoardSource != BoardSource::Corner) gameBefore = FollowGame();
    const TPoint result = FindMove();
    if (result.X != -1) CarryOutMove(result, gameBefore, returnTo);
}

}  // namespace devyatik
