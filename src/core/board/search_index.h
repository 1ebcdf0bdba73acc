#pragma once

#include <array>
#include <cstdint>

#include "units.h"

namespace devyatik {

// What the move search asks of the board, kept up to date on every write so
// that a move reads a few words instead of rescanning 81 cells. Digit d is
// bit d-1 in every digit mask.
//   - per unit (27 rows/columns/blocks, see units.h): the digits standing in
//     it and its empty positions (bit i = the i-th cell in visiting order);
//   - the units that lack exactly one digit and still have an empty cell;
//   - per digit, the empty cells that can still take it, block after block
//     in block-walk order, and the blocks where exactly one cell can.
class SearchIndex {
public:
    using Mask = std::uint16_t;

    void Rebuild(const std::array<std::uint8_t, 81>& cells);
    // Records that `digit` now fills `cell`, which was empty.
    void Place(int cell, int digit);

    Mask Present(int unit) const { return present_[unit]; }
    Mask Empty(int unit) const { return empty_[unit]; }
    // The digits an empty cell can take (none for a filled cell).
    Mask Candidates(int cell) const {
        const auto& cu = kCellUnits[cell];
        if (((empty_[cu.unit[0]] >> cu.position[0]) & 1u) == 0) return 0;
        return static_cast<Mask>(~(present_[cu.unit[0]] | present_[cu.unit[1]] | present_[cu.unit[2]]) & 0x1FF);
    }
    // The same for a cell known to be empty, from its row, column and block
    // numbers: the scans of the last deductions need no table look-up.
    Mask CandidatesOfEmpty(int row, int column, int block) const {
        return static_cast<Mask>(~(present_[row] | present_[9 + column] | present_[18 + block]) & 0x1FF);
    }
    std::uint32_t LoneUnits() const { return lone_; }

    // The first block, in block order, with a digit that only one of its
    // empty cells can take; the smallest such digit and that cell's place in
    // the block walk. False when no block has one.
    struct BlockPlacement {
        int block;
        int digit;
        int position;
    };
    bool FirstBlockPlacement(BlockPlacement& found) const;

private:
    // Nine 9-bit fields, one per block, 10 bits apart (a spare bit each
    // keeps field-wise arithmetic from borrowing across): blocks 0-5 in
    // `low`, blocks 6-8 in `high`.
    struct BlockBits {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };

    void UpdateLone(int unit);
    void RefreshSingleBlocks(int digit);
    void RefreshSingleBlock(int digit, int block);

    std::array<Mask, 27> present_{};
    std::array<Mask, 27> empty_{};
    std::uint32_t lone_ = 0;                  // bit u: unit u lacks one digit and has an empty cell
    std::array<BlockBits, 9> possible_{};     // per digit: empty cells that can take it
    std::array<Mask, 9> singleBlocks_{};      // per digit: blocks where exactly one cell can
};

}  // namespace devyatik
