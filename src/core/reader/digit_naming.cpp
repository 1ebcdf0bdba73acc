#include "digit_naming.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "digit_templates.h"

namespace devyatik::reader {
namespace {

// A group's digit is doubtful when naming it otherwise costs the whole board
// less than this more (template distances: the same face ~0.02, another face
// of the right digit 0.05-0.25, the wrong digit 0.3 and more).
constexpr float kDoubtMargin = 0.08F;
// No template of any digit within this distance: the glyph is nothing seen.
constexpr float kUnlikeAnyDigit = 0.45F;
// Bounds the search on a picture that is not a board after all.
constexpr long kMaxSteps = 200000;
constexpr float kForbidden = std::numeric_limits<float>::infinity();
// Two groups named alike cost their unlikeness less this: one digit in a
// regular and a bold weight measured 0.06-0.25 apart (a few pairs up to
// 0.42), different digits 0.15-0.8; what counts is the difference between
// the namings a group could have, each paired with another group.
constexpr float kAlikeLevel = 0.15F;

// What naming groups g and h alike costs: it pays for itself when they look
// alike. Groups that must differ never are.
float PairCost(const std::vector<std::vector<bool>>& mustDiffer, const Likeness& apart, std::size_t g, std::size_t h) {
    if (apart.empty() || mustDiffer[g][h]) return 0.0F;
    return apart[g][h] - kAlikeLevel;
}

// Branch and bound over the groups, most constrained first.
class Search {
public:
    Search(const std::vector<DigitCosts>& costs, const std::vector<std::vector<bool>>& mustDiffer, const Likeness& apart)
        : costs_(costs), mustDiffer_(mustDiffer), apart_(apart), order_(costs.size()) {
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        const auto ties = [&](std::size_t g) { return std::count(mustDiffer[g].begin(), mustDiffer[g].end(), true); };
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return ties(a) > ties(b); });
    }

    // The cheapest naming; empty when none exists.
    std::vector<int> Run(float& total) {
        const std::size_t n = order_.size();
        // What the groups from k on can still cost at the least: each one's
        // cheapest digit, less every saving its pairs could bring.
        floor_.assign(n + 1, 0.0F);
        for (std::size_t k = n; k-- > 0;) {
            const std::size_t g = order_[k];
            float least = *std::min_element(costs_[g].begin(), costs_[g].end());
            for (std::size_t i = 0; i < k; ++i) least += std::min(0.0F, PairCost(g, order_[i]));
            floor_[k] = floor_[k + 1] + least;
        }
        digit_.assign(n, 0);
        best_.clear();
        bestTotal_ = kForbidden;
        steps_ = 0;
        Visit(0, 0.0F);
        total = bestTotal_;
        return best_;
    }

private:
    float PairCost(std::size_t g, std::size_t h) const { return reader::PairCost(mustDiffer_, apart_, g, h); }

    void Visit(std::size_t k, float sofar) {
        if (++steps_ > kMaxSteps || sofar + floor_[k] >= bestTotal_) return;
        if (k == order_.size()) {
            bestTotal_ = sofar;
            best_ = digit_;
            return;
        }
        const std::size_t g = order_[k];
        std::array<int, 9> digits{};
        std::iota(digits.begin(), digits.end(), 0);
        std::stable_sort(digits.begin(), digits.end(), [&](int a, int b) {
            return costs_[g][static_cast<std::size_t>(a)] < costs_[g][static_cast<std::size_t>(b)];
        });
        for (const int d : digits) {
            float cost = costs_[g][static_cast<std::size_t>(d)];
            if (cost == kForbidden) break;
            bool taken = false;
            for (std::size_t i = 0; i < k && !taken; ++i) {
                const std::size_t h = order_[i];
                if (digit_[h] != d + 1) continue;
                taken = mustDiffer_[g][h];
                cost += PairCost(g, h);
            }
            if (taken) continue;
            digit_[g] = d + 1;
            Visit(k + 1, sofar + cost);
            digit_[g] = 0;
        }
    }

    const std::vector<DigitCosts>& costs_;
    const std::vector<std::vector<bool>>& mustDiffer_;
    const Likeness& apart_;
    std::vector<std::size_t> order_;
    std::vector<float> floor_;
    std::vector<int> digit_, best_;
    float bestTotal_ = kForbidden;
    long steps_ = 0;
};

// The cost of a whole naming; infinite when two groups that must differ
// share a digit.
float NamingCost(const std::vector<DigitCosts>& costs, const std::vector<std::vector<bool>>& mustDiffer,
                 const Likeness& apart, const std::vector<int>& digit) {
    float total = 0;
    for (std::size_t g = 0; g < digit.size(); ++g) {
        total += costs[g][static_cast<std::size_t>(digit[g] - 1)];
        for (std::size_t h = g + 1; h < digit.size(); ++h) {
            if (digit[g] != digit[h]) continue;
            if (mustDiffer[g][h]) return kForbidden;
            total += PairCost(mustDiffer, apart, g, h);
        }
    }
    return total;
}

// How little it would cost the whole naming for group g to take another
// digit: g alone, or g trading digits with a group that holds the one it
// takes. A full search per group costs far more on boards of two weights
// (18 groups), and these two moves are what a misread digit would take.
float CheapestChange(const std::vector<DigitCosts>& costs, const std::vector<std::vector<bool>>& mustDiffer,
                     const Likeness& apart, const std::vector<int>& best, std::size_t g) {
    float cheapest = kForbidden;
    std::vector<int> digit = best;
    for (int d = 1; d <= 9; ++d) {
        if (d == best[g]) continue;
        digit[g] = d;
        cheapest = std::min(cheapest, NamingCost(costs, mustDiffer, apart, digit));
        for (std::size_t h = 0; h < best.size(); ++h) {
            if (best[h] != d) continue;
            digit[h] = best[g];
            cheapest = std::min(cheapest, NamingCost(costs, mustDiffer, apart, digit));
            digit[h] = d;
        }
        digit[g] = best[g];
    }
    return cheapest;
}

std::vector<int> EachOwnBest(const std::vector<DigitCosts>& costs) {
    std::vector<int> digits;
    for (const DigitCosts& c : costs)
        digits.push_back(static_cast<int>(std::min_element(c.begin(), c.end()) - c.begin()) + 1);
    return digits;
}

}  // namespace

DigitCosts CostsOf(const Shape& shape) {
    DigitCosts costs;
    costs.fill(kForbidden);
    for (const DigitTemplate& t : DigitTemplates()) {
        float& c = costs[static_cast<std::size_t>(t.Digit - 1)];
        c = std::min(c, ShapeDistance(shape, t.Drawing));
    }
    return costs;
}

Naming NameGroups(const std::vector<DigitCosts>& costs, const std::vector<std::vector<bool>>& mustDiffer,
                  const Likeness& apart) {
    Naming naming;
    float total = 0;
    naming.Digit = Search(costs, mustDiffer, apart).Run(total);
    if (naming.Digit.empty()) {
        // More groups that must differ than there are digits: not a board
        // anyone could play, so every group says what it looks like and is
        // marked for the player to check.
        naming.Digit = EachOwnBest(costs);
        naming.Doubtful.assign(costs.size(), true);
        return naming;
    }
    naming.Doubtful.assign(costs.size(), false);
    for (std::size_t g = 0; g < costs.size(); ++g) {
        const auto d = static_cast<std::size_t>(naming.Digit[g] - 1);
        if (costs[g][d] > kUnlikeAnyDigit) {
            naming.Doubtful[g] = true;
            continue;
        }
        naming.Doubtful[g] = CheapestChange(costs, mustDiffer, apart, naming.Digit, g) - total < kDoubtMargin;
    }
    return naming;
}

}  // namespace devyatik::reader
