/*
 * Makes a mid-game board from a random generator: SolvedGrid builds a full solution,
 * RandomBoardPicture copies part of it into the picture, and AddPencilMarks marks some of the
 * cells left empty. The digits shown agree with that solution, but nothing checks that it is the
 * sole one. Results depend on the order of the draws, so adding or moving one changes what comes
 * after it.
 */
#include "random_board.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace devyatik::drawing {
namespace {

using Grid = std::array<std::uint8_t, 81>;

// How many cells stay filled: from an expert puzzle's 24 givens to a game
// nearly finished at 60.
constexpr int kFewestFilled = 24;
constexpr int kMostFilled = 60;
constexpr double kEnteredShare = 0.5;
constexpr double kPencilShare = 1.0 / 3;
constexpr double kSelectedShare = 0.5;
constexpr double kMistakeShare = 0.25;
// Bit d - 1 stands for digit d.
constexpr std::uint16_t kAllMarks = 0x1FF;

// Any valid solution is the pattern below with its digits relabelled, rows
// shuffled within bands, bands shuffled, and the same for columns; enough
// variety for pictures.
Grid SolvedGrid(std::mt19937& rng) {
    auto shuffledIndex = [&rng] {
        std::array<int, 9> order{};
        std::array<int, 3> bands{0, 1, 2};
        std::shuffle(bands.begin(), bands.end(), rng);
        for (int b = 0; b < 3; ++b) {
            std::array<int, 3> lines{0, 1, 2};
            std::shuffle(lines.begin(), lines.end(), rng);
            for (int i = 0; i < 3; ++i) order[b * 3 + i] = bands[b] * 3 + lines[i];
        }
        return order;
    };
    const auto rows = shuffledIndex(), columns = shuffledIndex();
    std::array<int, 9> digits{};
    std::iota(digits.begin(), digits.end(), 1);
    std::shuffle(digits.begin(), digits.end(), rng);
    Grid grid{};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int r = rows[y], c = columns[x];
            // Rows of a band start 3 apart and the next band 1 further, so no row, column or block
            // repeats a digit: r = 4, c = 2 gives index 15 % 9 = 6.
            grid[y * 9 + x] = static_cast<std::uint8_t>(digits[(r * 3 + r / 3 + c) % 9]);
        }
    return grid;
}

std::uint16_t Candidates(const Grid& cells, int cell) {
    const int x = cell % 9, y = cell / 9;
    std::uint16_t taken = 0;
    for (int i = 0; i < 9; ++i) {
        const int bx = x / 3 * 3 + i % 3, by = y / 3 * 3 + i / 3;
        for (const int other : {y * 9 + i, i * 9 + x, by * 9 + bx})
            if (cells[other] != 0) taken |= static_cast<std::uint16_t>(1u << (cells[other] - 1));
    }
    return static_cast<std::uint16_t>(kAllMarks & ~taken);
}

void AddPencilMarks(BoardPicture& picture, std::mt19937& rng) {
    std::bernoulli_distribution marked(kPencilShare);
    std::vector<int> markedCells;
    for (int cell = 0; cell < 81; ++cell) {
        if (picture.Cells[cell] != 0 || !marked(rng)) continue;
        picture.PencilMarks[cell] = Candidates(picture.Cells, cell);
        markedCells.push_back(cell);
    }
    // A lone 5 sits where a big digit would: the mark the reader must not take for one.
    if (!markedCells.empty()) picture.PencilMarks[markedCells[0]] = 1u << 4;
    // Both special marks replace the computed candidates, whether or not those digits fit the
    // cell.
    if (markedCells.size() > 1) picture.PencilMarks[markedCells[1]] = kAllMarks;
}

}  // namespace

BoardPicture RandomBoardPicture(std::mt19937& rng) {
    const Grid solution = SolvedGrid(rng);
    std::array<int, 81> order{};
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    const int filled = std::uniform_int_distribution<int>(kFewestFilled, kMostFilled)(rng);
    std::bernoulli_distribution entered(kEnteredShare);
    BoardPicture picture;
    // Takes the front of a shuffled list of cells, so no cell is filled twice; at least 21 stay
    // empty.
    for (int i = 0; i < filled; ++i) {
        const int cell = order[i];
        picture.Cells[cell] = solution[cell];
        picture.Given[cell] = !entered(rng);
    }
    // Has to follow the filling, since candidates depend on the digits in view.
    AddPencilMarks(picture, rng);
    if (std::bernoulli_distribution(kSelectedShare)(rng))
        picture.Selected = std::uniform_int_distribution<int>(0, 80)(rng);
    return picture;
}

// Replaces the flags of the whole board and leaves the digits as they are. The generator advances
// just for entered digits, as the condition stops early at other cells.
void MarkMistakes(BoardPicture& picture, std::mt19937& rng) {
    std::bernoulli_distribution wrong(kMistakeShare);
    for (int cell = 0; cell < 81; ++cell)
        picture.Wrong[cell] = picture.Cells[cell] != 0 && !picture.Given[cell] && wrong(rng);
}

}  // namespace devyatik::drawing
