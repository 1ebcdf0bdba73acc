#include "search_index.h"

#include <bit>

#include "units.h"

namespace devyatik {
namespace {

constexpr unsigned kAllDigits = 0x1FF;

int BlockOfCell(int cell) { return kCellUnits[cell].unit[2] - UnitId(UnitKind::Block, 0); }

// Where a block's field starts within its word.
constexpr int FieldShift(int block) { return 10 * (block % 6); }

constexpr std::uint64_t FieldBits(int fields, int bit) {
    std::uint64_t bits = 0;
    for (int f = 0; f < fields; ++f) bits |= std::uint64_t{1} << (10 * f + bit);
    return bits;
}

// For each cell: its own bit and the bits of its 20 peers, in block layout.
struct CellBits {
    std::uint64_t low;
    std::uint64_t high;
};

constexpr std::array<CellBits, 81> MakeCellAndPeers(bool withPeers) {
    std::array<CellBits, 81> bits{};
    for (int cell = 0; cell < 81; ++cell) {
        for (int other = 0; other < 81; ++other) {
            const bool same = other == cell;
            const bool peer = CellX(other) == CellX(cell) || CellY(other) == CellY(cell) ||
                              BlockOf(CellX(other), CellY(other)) == BlockOf(CellX(cell), CellY(cell));
            if (!(same || (withPeers && peer))) continue;
            const int block = kCellUnits[other].unit[2] - 18;
            const std::uint64_t bit = std::uint64_t{1} << (FieldShift(block) + kCellUnits[other].position[2]);
            (block < 6 ? bits[cell].low : bits[cell].high) |= bit;
        }
    }
    return bits;
}

constexpr auto kCellBit = MakeCellAndPeers(false);
constexpr auto kCellAndPeers = MakeCellAndPeers(true);
constexpr CellBits kAllBlockBits{FieldBits(6, 0) * 0x1FF, FieldBits(3, 0) * 0x1FF};

// The cell behind each bit of the block layout (low word, then high word).
constexpr std::array<std::array<std::uint8_t, 64>, 2> MakeCellAtBit() {
    std::array<std::array<std::uint8_t, 64>, 2> cells{};
    for (int cell = 0; cell < 81; ++cell) {
        const int block = kCellUnits[cell].unit[2] - 18;
        cells[block < 6 ? 0 : 1][FieldShift(block) + kCellUnits[cell].position[2]] = static_cast<std::uint8_t>(cell);
    }
    return cells;
}

constexpr auto kCellAtBit = MakeCellAtBit();

// Fields holding exactly one bit, marked in their spare bit: with the spare
// bits set, subtracting 1 per field cannot borrow across fields; the spare
// bit survives exactly where the field was not zero, and `t & word` is each
// field with its lowest bit cleared.
template <int Fields>
std::uint64_t SingleBitFields(std::uint64_t word) {
    constexpr std::uint64_t spare = FieldBits(Fields, 9);
    constexpr std::uint64_t ones = FieldBits(Fields, 0);
    const std::uint64_t t = (word | spare) - ones;
    const std::uint64_t lowestCleared = t & word;
    const std::uint64_t twoOrMore = ((lowestCleared | spare) - ones) & spare;
    return t & spare & ~twoOrMore;
}

// Gathers the spare bits of `Fields` fields (10 apart) into the low bits: a
// multiply sends bit 10i to 64 - Fields + i, and no two partial products
// share a bit, so nothing carries.
template <int Fields>
unsigned GatherFields(std::uint64_t marks) {
    constexpr int top = 64 - Fields;
    std::uint64_t magic = 0;
    for (int i = 0; i < Fields; ++i) magic |= std::uint64_t{1} << (top + i - 10 * i);
    return static_cast<unsigned>(((marks >> 9) * magic) >> top);
}

// Eight of nine digits present: the missing ones form a single bit. Written
// without popcount, which baseline x86-64 lacks as an instruction.
bool LacksExactlyOne(unsigned present) {
    const unsigned missing = ~present & kAllDigits;
    return missing != 0 && (missing & (missing - 1)) == 0;
}

}  // namespace

void SearchIndex::UpdateLone(int unit) {
    const std::uint32_t lone = static_cast<std::uint32_t>(empty_[unit] != 0) & static_cast<std::uint32_t>(LacksExactlyOne(present_[unit]));
    lone_ = (lone_ & ~(1u << unit)) | (lone << unit);
}

void SearchIndex::RefreshSingleBlocks(int digit) {
    const BlockBits& b = possible_[digit - 1];
    singleBlocks_[digit - 1] = static_cast<Mask>(GatherFields<6>(SingleBitFields<6>(b.low)) |
                                                 GatherFields<3>(SingleBitFields<3>(b.high)) << 6);
}

void SearchIndex::RefreshSingleBlock(int digit, int block) {
    const BlockBits& b = possible_[digit - 1];
    const unsigned field = static_cast<unsigned>(((block < 6 ? b.low : b.high) >> FieldShift(block)) & 0x1FF);
    const unsigned single = (field != 0) & ((field & (field - 1)) == 0);
    Mask& blocks = singleBlocks_[digit - 1];
    blocks = static_cast<Mask>((blocks & ~(1u << block)) | (single << block));
}

void SearchIndex::Rebuild(const std::array<std::uint8_t, 81>& cells) {
    // One pass, row by row, branch-free (a board's empty cells fall at
    // random); a row is summed in registers, columns and blocks in arrays.
    std::array<Mask, 9> columnPresent{}, columnEmpty{}, blockPresent{}, blockEmpty{};
    for (int y = 0; y < 9; ++y) {
        unsigned rowPresent = 0;
        unsigned rowEmpty = 0;
        for (int x = 0; x < 9; ++x) {
            const int cell = CellIndex(x, y);
            const unsigned v = cells[cell];
            const unsigned digitBit = (1u << v) >> 1;  // 0 for an empty cell
            const unsigned isEmpty = v == 0;
            const int block = BlockOf(x, y);
            rowPresent |= digitBit;
            rowEmpty |= isEmpty << x;
            columnPresent[x] |= static_cast<Mask>(digitBit);
            columnEmpty[x] |= static_cast<Mask>(isEmpty << y);
            blockPresent[block] |= static_cast<Mask>(digitBit);
            blockEmpty[block] |= static_cast<Mask>(isEmpty << kCellUnits[cell].position[2]);
        }
        present_[UnitId(UnitKind::Row, y)] = static_cast<Mask>(rowPresent);
        empty_[UnitId(UnitKind::Row, y)] = static_cast<Mask>(rowEmpty);
    }
    BlockBits empty{};
    for (int n = 0; n < 9; ++n) {
        present_[UnitId(UnitKind::Column, n)] = columnPresent[n];
        empty_[UnitId(UnitKind::Column, n)] = columnEmpty[n];
        present_[UnitId(UnitKind::Block, n)] = blockPresent[n];
        empty_[UnitId(UnitKind::Block, n)] = blockEmpty[n];
        // A block's empty mask is its field of the block layout as it stands.
        (n < 6 ? empty.low : empty.high) |= std::uint64_t{blockEmpty[n]} << FieldShift(n);
    }
    lone_ = 0;
    for (int u = 0; u < 27; ++u) UpdateLone(u);

    // An empty cell can take a digit unless a cell holding it is a peer:
    // each filled cell shuts its digit out of its peers.
    std::array<BlockBits, 10> shut{};
    const std::uint64_t filled[2] = {kAllBlockBits.low & ~empty.low, kAllBlockBits.high & ~empty.high};
    for (int word = 0; word < 2; ++word) {
        for (std::uint64_t bits = filled[word]; bits != 0; bits &= bits - 1) {
            const int cell = kCellAtBit[word][std::countr_zero(bits)];
            BlockBits& s = shut[cells[cell]];
            s.low |= kCellAndPeers[cell].low;
            s.high |= kCellAndPeers[cell].high;
        }
    }
    for (int digit = 1; digit <= 9; ++digit) {
        possible_[digit - 1] = {empty.low & ~shut[digit].low, empty.high & ~shut[digit].high};
        RefreshSingleBlocks(digit);
    }
}

void SearchIndex::Place(int cell, int digit) {
    const unsigned candidates = Candidates(cell);
    const Mask bit = static_cast<Mask>(1u << (digit - 1));
    const auto& units = kCellUnits[cell];
    for (int kind = 0; kind < 3; ++kind) {
        const int u = units.unit[kind];
        present_[u] |= bit;
        empty_[u] &= static_cast<Mask>(~(1u << units.position[kind]));
        UpdateLone(u);
    }
    // The cell can take no digit any more: only its own block's fields change.
    const int block = BlockOfCell(cell);
    for (unsigned c = candidates & ~static_cast<unsigned>(bit); c != 0; c &= c - 1) {
        const int other = std::countr_zero(c) + 1;
        possible_[other - 1].low &= ~kCellBit[cell].low;
        possible_[other - 1].high &= ~kCellBit[cell].high;
        RefreshSingleBlock(other, block);
    }
    // No peer can take the placed digit: its fields change in several blocks.
    possible_[digit - 1].low &= ~kCellAndPeers[cell].low;
    possible_[digit - 1].high &= ~kCellAndPeers[cell].high;
    RefreshSingleBlocks(digit);
}

bool SearchIndex::FirstBlockPlacement(BlockPlacement& found) const {
    unsigned any = 0;
    for (const Mask blocks : singleBlocks_) any |= blocks;
    if (any == 0) return false;
    const int block = std::countr_zero(any);
    unsigned digits = 0;  // of that block, gathered without a branch per digit
    for (int d = 0; d < 9; ++d) digits |= ((singleBlocks_[d] >> block) & 1u) << d;
    const int d = std::countr_zero(digits);
    const BlockBits& b = possible_[d];
    const std::uint64_t field = ((block < 6 ? b.low : b.high) >> FieldShift(block)) & 0x1FF;
    found = {block, d + 1, std::countr_zero(field)};
    return true;
}

}  // namespace devyatik
