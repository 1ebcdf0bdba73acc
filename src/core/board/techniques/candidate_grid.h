#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "units.h"

namespace devyatik {

// Digit masks: bit d-1 stands for the digit d.
using DigitMask = std::uint16_t;
inline constexpr DigitMask kAllDigitsMask = 0x1FF;
constexpr DigitMask DigitBit(int digit) { return static_cast<DigitMask>(1u << (digit - 1)); }
constexpr int DigitCount(unsigned mask) { return std::popcount(mask); }
// The digit of a mask's lowest bit.
constexpr int FirstDigit(unsigned mask) { return std::countr_zero(mask) + 1; }
// Exactly one or two bits, without std::popcount: that is a library call on
// the baseline x86-64 target, and these tests run in the searches' inner loops.
constexpr bool OneBit(unsigned mask) { return mask != 0 && (mask & (mask - 1)) == 0; }
constexpr bool TwoBits(unsigned mask) { return mask != 0 && OneBit(mask & (mask - 1)); }

// The first and the last cell of a unit's places mask (bit i for the unit's
// i-th cell): for a mask of two bits, the two places one of which holds the digit.
constexpr std::array<int, 2> EndsOf(int unit, unsigned places) {
    return {kUnitCells[unit][std::countr_zero(places)], kUnitCells[unit][31 - std::countl_zero(places)]};
}

constexpr bool SeesEachOther(int a, int b) {
    const auto& ua = kCellUnits[a].unit;
    const auto& ub = kCellUnits[b].unit;
    return a != b && (ua[0] == ub[0] || ua[1] == ub[1] || ua[2] == ub[2]);
}

// The 20 cells that share a row, column or block with each cell.
using PeerTable = std::array<std::array<std::uint8_t, 20>, 81>;

constexpr PeerTable MakePeerTable() {
    PeerTable t{};
    for (int cell = 0; cell < 81; ++cell) {
        int n = 0;
        for (int other = 0; other < 81; ++other)
            if (SeesEachOther(cell, other)) t[cell][n++] = static_cast<std::uint8_t>(other);
    }
    return t;
}

inline constexpr PeerTable kPeerTable = MakePeerTable();

// A set of cells as 81 bits, for the "cells that see all of these" questions
// the techniques ask.
struct CellSet {
    std::uint64_t low = 0;   // cells 0-63
    std::uint32_t high = 0;  // cells 64-80

    constexpr void Add(int cell) {
        if (cell < 64) low |= std::uint64_t{1} << cell;
        else high |= 1u << (cell - 64);
    }
    constexpr bool Has(int cell) const {
        return cell < 64 ? ((low >> cell) & 1) != 0 : ((high >> (cell - 64)) & 1) != 0;
    }
    constexpr bool Empty() const { return low == 0 && high == 0; }
    constexpr int Count() const { return std::popcount(low) + std::popcount(high); }
    constexpr CellSet operator&(CellSet o) const { return {low & o.low, high & o.high}; }
    constexpr CellSet operator|(CellSet o) const { return {low | o.low, high | o.high}; }
    constexpr CellSet Without(CellSet o) const { return {low & ~o.low, high & ~o.high}; }
    // Calls f(cell) for each cell, in index order.
    template <typename F> constexpr void ForEach(F&& f) const {
        for (std::uint64_t m = low; m != 0; m &= m - 1) f(std::countr_zero(m));
        for (std::uint32_t m = high; m != 0; m &= m - 1) f(64 + std::countr_zero(m));
    }
    friend constexpr bool operator==(CellSet, CellSet) = default;
};

constexpr std::array<CellSet, 81> MakePeerSets() {
    std::array<CellSet, 81> t{};
    for (int cell = 0; cell < 81; ++cell)
        for (const std::uint8_t peer : kPeerTable[cell]) t[cell].Add(peer);
    return t;
}

inline constexpr std::array<CellSet, 81> kPeerSets = MakePeerSets();

constexpr std::array<CellSet, 27> MakeUnitSets() {
    std::array<CellSet, 27> t{};
    for (int unit = 0; unit < 27; ++unit)
        for (const std::uint8_t cell : kUnitCells[unit]) t[unit].Add(cell);
    return t;
}

// Each unit's cells as a set.
inline constexpr std::array<CellSet, 27> kUnitSets = MakeUnitSets();

// For every unit and digit, the unit's places for the digit (bit i for the
// unit's i-th cell); indexed [unit][digit - 1].
using UnitPlaces = std::array<std::array<std::uint16_t, 9>, 27>;

// The pencil marks of a board: for every empty cell the digits it may still
// take, for every filled cell its digit and no candidates. Every technique
// reads this one grid; the ladder removes what a step eliminates.
class CandidateGrid {
public:
    explicit CandidateGrid(const std::array<std::uint8_t, 81>& cells);
    // A grid whose pencil marks are given as they are (tests, a player's marks).
    CandidateGrid(const std::array<std::uint8_t, 81>& cells, const std::array<DigitMask, 81>& candidates)
        : values_(cells), candidates_(candidates) {}

    std::uint8_t Value(int cell) const { return values_[cell]; }
    DigitMask Candidates(int cell) const { return candidates_[cell]; }
    bool Has(int cell, int digit) const { return (candidates_[cell] & DigitBit(digit)) != 0; }
    void Remove(int cell, int digit) { candidates_[cell] &= static_cast<DigitMask>(~DigitBit(digit)); }
    // Keeps only the digits of `keep` among a cell's candidates (for pencil
    // marks a step or a test has narrowed).
    void Restrict(int cell, DigitMask keep) { candidates_[cell] &= keep; }

    // Writes a digit in: the cell keeps no candidates and its peers lose it.
    void Place(int cell, int digit);

    // Brings the marks up to `cells`, a board that only gained digits since
    // (each one still a candidate where it went). False, leaving the grid
    // part-way, when the board changed any other way.
    bool CatchUp(const std::array<std::uint8_t, 81>& cells);

    // Where a digit can go in a unit: bit i for the unit's i-th cell in
    // kUnitCells order.
    unsigned PlacesIn(int unit, int digit) const;
    // The same for every unit and digit, in one pass over the grid.
    UnitPlaces PlacesOfAll() const;
    // The cells that can still take a digit.
    CellSet CellsWith(int digit) const;
    // The empty cells that see every cell of `cells` and can take `digit`.
    CellSet SeeingAll(CellSet cells, int digit) const;

private:
    std::array<std::uint8_t, 81> values_{};
    std::array<DigitMask, 81> candidates_{};
};

}  // namespace devyatik
