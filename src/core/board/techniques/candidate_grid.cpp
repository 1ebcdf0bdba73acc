/*
 * Keeps the digits still open to each empty cell and answers where a digit can go. The constructor
 * derives the marks from the filled peers; after that Place and CatchUp only ever clear bits. A
 * board that lost or changed a digit therefore needs a new grid.
 */
#include "candidate_grid.h"

namespace devyatik {

CandidateGrid::CandidateGrid(const std::array<std::uint8_t, 81>& cells) : values_(cells) {
    for (int cell = 0; cell < 81; ++cell) {
        if (cells[cell] != 0) continue;
        DigitMask seen = 0;
        for (const std::uint8_t peer : kPeerTable[cell])
            if (cells[peer] != 0) seen |= DigitBit(cells[peer]);
        candidates_[cell] = static_cast<DigitMask>(kAllDigitsMask & ~seen);
    }
}

void CandidateGrid::Place(int cell, int digit) {
    values_[cell] = static_cast<std::uint8_t>(digit);
    candidates_[cell] = 0;
    for (const std::uint8_t peer : kPeerTable[cell]) Remove(peer, digit);
}

bool CandidateGrid::CatchUp(const std::array<std::uint8_t, 81>& cells) {
    for (int cell = 0; cell < 81; ++cell) {
        if (cells[cell] == values_[cell]) continue;
        // The range tests come before Has, whose shift by digit - 1 needs a digit of at least 1.
        // Has sees the marks as already narrowed by this loop, so two new 5s in one row fail at
        // the second.
        if (values_[cell] != 0 || cells[cell] == 0 || cells[cell] > 9 || !Has(cell, cells[cell])) return false;
        Place(cell, cells[cell]);
    }
    return true;
}

unsigned CandidateGrid::PlacesIn(int unit, int digit) const {
    unsigned places = 0;
    for (int i = 0; i < 9; ++i)
        if (Has(kUnitCells[unit][i], digit)) places |= 1u << i;
    return places;
}

UnitPlaces CandidateGrid::PlacesOfAll() const {
    UnitPlaces places{};
    for (int u = 0; u < 27; ++u)
        for (int i = 0; i < 9; ++i)
            for (unsigned m = candidates_[kUnitCells[u][i]]; m != 0; m &= m - 1)
                places[u][std::countr_zero(m)] |= static_cast<std::uint16_t>(1u << i);
    return places;
}

CellSet CandidateGrid::CellsWith(int digit) const {
    CellSet set;
    for (int cell = 0; cell < 81; ++cell)
        if (Has(cell, digit)) set.Add(cell);
    return set;
}

CellSet CandidateGrid::SeeingAll(CellSet cells, int digit) const {
    CellSet result = CellsWith(digit);
    // No cell is its own peer, so the cells asked about drop out themselves. An empty set filters
    // nothing and yields every cell with the digit.
    cells.ForEach([&](int cell) { result = result & kPeerSets[cell]; });
    return result;
}

}  // namespace devyatik
