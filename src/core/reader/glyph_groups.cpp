/*
 * Gathers the digit glyphs of a board's 81 cells into groups by union-find, merging the closest
 * pairs first. Pairs that look alike but cannot be merged are kept aside as twins. Once the groups
 * are final and numbered, a table is filled of which of them must take different digits, and the
 * twins are then struck out of it.
 */
#include "glyph_groups.h"

#include <algorithm>
#include <numeric>

#include "glyph_shape.h"
#include "units.h"

namespace devyatik::reader {
namespace {

// Glyphs of one drawing in one capture measured at most 0.03 apart (in two
// inks, the fringe rounded differently); different digits from 0.12 on (a 3
// and an 8 of a small bold face).
constexpr float kSameDrawing = 0.05F;

bool ShareUnit(int a, int b) {
    return CellX(a) == CellX(b) || CellY(a) == CellY(b) ||
           BlockOf(CellX(a), CellY(a)) == BlockOf(CellX(b), CellY(b));
}

struct Pair {
    float distance;
    int a, b;
};

}  // namespace

GlyphGroups GroupGlyphs(const std::array<Glyph, 81>& digits) {
    std::vector<int> cells;
    for (int i = 0; i < 81; ++i)
        if (digits[static_cast<std::size_t>(i)].Present) cells.push_back(i);

    std::vector<Pair> alike;
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const float d = GlyphDistance(digits[static_cast<std::size_t>(cells[i])], digits[static_cast<std::size_t>(cells[j])]);
            if (d <= kSameDrawing) alike.push_back({d, cells[i], cells[j]});
        }
    // The order decides which merges win, since an early one can make a later one clash. Pairs at
    // equal distance stay in cell order, so the result is repeatable.
    std::stable_sort(alike.begin(), alike.end(), [](const Pair& x, const Pair& y) { return x.distance < y.distance; });

    // Closest pairs first; a merge that would put two cells of one unit in a
    // group is refused.
    std::array<int, 81> root{};
    std::iota(root.begin(), root.end(), 0);
    std::array<std::vector<int>, 81> members{};
    for (const int c : cells) members[static_cast<std::size_t>(c)] = {c};
    // Only a root's entry in members is current; look cells up through here first.
    const auto find = [&root](int c) {
        while (root[static_cast<std::size_t>(c)] != c) c = root[static_cast<std::size_t>(c)];
        return c;
    };
    std::vector<std::pair<int, int>> twins;
    for (const Pair& p : alike) {
        const int ra = find(p.a), rb = find(p.b);
        if (ra == rb) continue;
        auto& ma = members[static_cast<std::size_t>(ra)];
        auto& mb = members[static_cast<std::size_t>(rb)];
        // Whole groups are compared, not just the pair: if cell 0 is already with cell 40, cell 44
        // cannot join cell 0, because 40 and 44 share a row.
        const bool clash = std::any_of(ma.begin(), ma.end(), [&mb](int x) {
            return std::any_of(mb.begin(), mb.end(), [x](int y) { return ShareUnit(x, y); });
        });
        if (clash) {
            twins.emplace_back(p.a, p.b);
            continue;
        }
        root[static_cast<std::size_t>(rb)] = ra;
        ma.insert(ma.end(), mb.begin(), mb.end());
        mb.clear();
    }

    GlyphGroups groups;
    groups.GroupOf.fill(-1);
    for (const int c : cells) {
        const int r = find(c);
        if (r != c) continue;
        auto m = members[static_cast<std::size_t>(r)];
        // Merging appends lists, and the root need not be the lowest cell, so the order has to be
        // restored.
        std::sort(m.begin(), m.end());
        for (const int x : m) groups.GroupOf[static_cast<std::size_t>(x)] = static_cast<int>(groups.Members.size());
        groups.Members.push_back(std::move(m));
    }

    const std::size_t n = groups.Members.size();
    groups.MustDiffer.assign(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (!ShareUnit(cells[i], cells[j])) continue;
            const auto gi = static_cast<std::size_t>(groups.GroupOf[static_cast<std::size_t>(cells[i])]);
            const auto gj = static_cast<std::size_t>(groups.GroupOf[static_cast<std::size_t>(cells[j])]);
            if (gi != gj) groups.MustDiffer[gi][gj] = groups.MustDiffer[gj][gi] = true;
        }
    // This must follow the marking above, which covers twins too. One alike pair lifts the ban for
    // both whole groups. The two are never the same group, as a clash lasts while groups only
    // grow.
    for (const auto& [a, b] : twins) {
        const auto ga = static_cast<std::size_t>(groups.GroupOf[static_cast<std::size_t>(a)]);
        const auto gb = static_cast<std::size_t>(groups.GroupOf[static_cast<std::size_t>(b)]);
        groups.MustDiffer[ga][gb] = groups.MustDiffer[gb][ga] = false;
    }
    return groups;
}

}  // namespace devyatik::reader
