#include "board_finder.h"

#include <algorithm>
#include <cmath>

#include "board_candidates.h"
#include "canonical_board.h"
#include "edge_chains.h"
#include "grid_finder.h"
#include "read_cells.h"

namespace devyatik {
namespace {

using namespace reader;

// The shortest edge worth following: a cell and a half of the smallest
// board. A line's edge is broken where a tinted row or column crosses it,
// and its pieces are put together again.
constexpr int kShortestEdge = 3 * kSmallestPitch / 2;
// A busy screen shows a few boards at most; beyond this many places the
// rest are not looked at, so that no picture costs much.
constexpr std::size_t kMostCandidates = 16;
// The lines are looked for this share of a pitch round the rough board.
constexpr double kFitMargin = 0.4;
// A line is seen in every eighth of a cell along it: enough to tell it from
// a digit's stroke, and a large board costs no more than a small one.
constexpr double kFitSampling = 1.0 / 8;
// Cells are square: the two pitches agree within this share...
constexpr double kSquareness = 0.06;
// ...and every cell is within this share of the pitch (games round each
// line to a pixel: 52.5-53.5 measured, and 16-px cells are 15-17).
constexpr double kEvenness = 0.1;

bool Even(const std::array<double, 10>& lines, double pitch) {
    for (std::size_t k = 1; k < 10; ++k)
        if (std::abs(lines[k] - lines[k - 1] - pitch) > std::max(1.5, kEvenness * pitch)) return false;
    return true;
}

std::optional<BoardPlace> FitBoard(const Bitmap& picture, const RoughBoard& rough) {
    const double pitchX = (rough.Right - rough.Left) / 9, pitchY = (rough.Bottom - rough.Top) / 9;
    const int margin = std::max(8, static_cast<int>(std::ceil(kFitMargin * std::max(pitchX, pitchY))));
    const int left = std::max(0, static_cast<int>(std::floor(rough.Left)) - margin);
    const int top = std::max(0, static_cast<int>(std::floor(rough.Top)) - margin);
    const Picture area = TakePicture(picture, left, top, static_cast<int>(rough.Right) + margin - left + 1,
                                     static_cast<int>(rough.Bottom) + margin - top + 1);
    const int step = std::max(2, static_cast<int>(pitchX * kFitSampling));
    const auto columns = FitLines(ColumnProfile(area, step), rough.Left - left, pitchX);
    if (!columns) return std::nullopt;
    const auto rows = FitLines(RowProfile(area, step), rough.Top - top, pitchY);
    if (!rows) return std::nullopt;

    BoardPlace place;
    for (std::size_t k = 0; k < 10; ++k) {
        place.Columns[k] = columns->At[k] + left;
        place.Rows[k] = rows->At[k] + top;
    }
    const double across = (place.Columns[9] - place.Columns[0]) / 9, down = (place.Rows[9] - place.Rows[0]) / 9;
    const double pitch = place.Pitch();
    if (pitch < kSmallestPitch * 0.97 || pitch > kLargestPitch * 1.03) return std::nullopt;
    if (std::abs(across - down) > kSquareness * pitch) return std::nullopt;
    if (!Even(place.Columns, across) || !Even(place.Rows, down)) return std::nullopt;
    return place;
}

double Area(const TRect& r) { return static_cast<double>(r.Right - r.Left) * (r.Bottom - r.Top); }

bool SameBoard(const BoardPlace& a, const BoardPlace& b) {
    const TRect ra = a.Rect(), rb = b.Rect();
    const double w = std::min(ra.Right, rb.Right) - std::max(ra.Left, rb.Left);
    const double h = std::min(ra.Bottom, rb.Bottom) - std::max(ra.Top, rb.Top);
    return w > 0 && h > 0 && w * h > 0.5 * std::min(Area(ra), Area(rb));
}

// The grid of the redrawn board: where it was put, each line as thick as
// it shows there (enlarged or shrunk with the board, and softened).
Lines CanonicalLines(const std::vector<int>& profile) {
    const auto seen = FitLines(profile, kCanonicalMargin, kCanonicalPitch);
    Lines lines;
    for (std::size_t k = 0; k < 10; ++k) {
        lines.At[k] = kCanonicalMargin + static_cast<int>(k) * kCanonicalPitch;
        lines.Width[k] = seen ? seen->Width[k] : 1;
    }
    return lines;
}

Grid CanonicalGrid(const Picture& canonical) {
    constexpr int kStep = 4;  // a line crosses every fourth row as surely as every second
    return {CanonicalLines(ColumnProfile(canonical, kStep)), CanonicalLines(RowProfile(canonical, kStep))};
}

}  // namespace

std::vector<BoardPlace> FindBoards(const Bitmap& picture) {
    std::vector<RoughBoard> rough = FindRoughBoards(FindEdgeChains(picture, kShortestEdge), kSmallestPitch, kLargestPitch);
    if (rough.size() > kMostCandidates) rough.resize(kMostCandidates);
    std::vector<BoardPlace> boards;
    for (const RoughBoard& r : rough) {
        const auto place = FitBoard(picture, r);
        if (!place) continue;
        if (std::none_of(boards.begin(), boards.end(), [&](const BoardPlace& b) { return SameBoard(b, *place); }))
            boards.push_back(*place);
    }
    std::stable_sort(boards.begin(), boards.end(),
                     [](const BoardPlace& a, const BoardPlace& b) { return Area(a.Rect()) > Area(b.Rect()); });
    return boards;
}

std::optional<BoardReading> ReadBoardAt(const Bitmap& picture, const BoardPlace& place) {
    if (picture.Empty()) return std::nullopt;
    const Picture canonical = CanonicalBoard(picture, place.Columns, place.Rows);
    if (canonical.Width == 0) return std::nullopt;
    BoardReading reading = ReadCells(canonical, CanonicalGrid(canonical));
    for (std::size_t k = 0; k < 10; ++k) {
        reading.ColumnLines[k] = LinePixel(place.Columns[k]);
        reading.RowLines[k] = LinePixel(place.Rows[k]);
    }
    return reading;
}

std::optional<FoundBoard> FindBoard(const Bitmap& picture, std::optional<TPoint> at) {
    const std::vector<BoardPlace> boards = FindBoards(picture);
    for (const BoardPlace& place : boards) {
        if (at && !place.Holds(*at)) continue;
        auto reading = ReadBoardAt(picture, place);
        if (!reading) continue;
        return FoundBoard{place, *reading, static_cast<int>(boards.size())};
    }
    return std::nullopt;
}

}  // namespace devyatik
