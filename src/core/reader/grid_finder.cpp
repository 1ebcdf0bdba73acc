#include "grid_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "statistics.h"

namespace devyatik::reader {
namespace {

// The board's corner lies within this many pixels of the picture's corner:
// the pointer rests at most a few pixels wide of the reference point, and
// twice that is still read.
constexpr int kMaxOffset = 12;
// A line is looked for this far either side of where the lattice puts it,
// and must lie this near where the other lines put it (lines of two widths
// drawn from their places on measured a pixel apart).
constexpr int kLineSlack = 3;
constexpr int kLineAgreement = 2;
// Lines up to 7 px thick are ridges at one of these half-widths.
constexpr std::array<int, 6> kRidgeReach{1, 2, 3, 4, 5, 6};
// The profile value is the level that half of a line's pixels reach: lines
// are broken only where thicker lines cross them and at a cut-off corner.
constexpr double kLineCoverage = 0.50;
// Faintest line taken: a 1-px light grey line on white measured 25-40.
constexpr int kMinLineStrength = 12;
// A line must stand this many times above the picture's usual column.
constexpr int kLineOverBackground = 3;
// Of the ten lines, at least this many must be seen (both borders can be cut
// off by a capture a pixel or two wide of the board).
constexpr int kMinLinesSeen = 8;
// Where the lattice is only known roughly, each line is looked for this
// share of a pitch either side of its place; the seen lines must then lie
// on one straight lattice within this many pixels, or this share of a pitch
// for large cells (a game rounds each line's place to a whole pixel).
constexpr double kFitSlack = 0.2;
constexpr double kFinalSlack = 0.1;
constexpr double kFitAgreement = 1.5;
constexpr double kFitAgreementShare = 0.03;

// The profile value of a line of pixels is the level that kLineCoverage of
// its ridge responses reach, read off a histogram of them.
int CoveredLevel(const std::array<std::uint16_t, 256>& histogram, int count) {
    const int wanted = static_cast<int>(static_cast<double>(count) * kLineCoverage);
    int seen = 0;
    for (int v = 255; v > 0; --v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (seen >= wanted) return v;
    }
    return 0;
}

// Ridge responses along one line of pixels (`step` apart in the planes):
// how much each pixel differs from both its neighbours `d` away, at the best d.
void RidgeResponses(const Picture& p, std::size_t first, std::size_t step, int length, std::vector<int>& apart,
                    std::vector<int>& out) {
    std::fill(out.begin(), out.begin() + length, 0);
    for (const int d : kRidgeReach) {
        // apart[i]: how unlike pixel i and pixel i + d are.
        for (int i = 0; i + d < length; ++i)
            apart[static_cast<std::size_t>(i)] = p.Distance(first + static_cast<std::size_t>(i) * step,
                                                            first + static_cast<std::size_t>(i + d) * step);
        for (int i = d; i + d < length; ++i)
            out[static_cast<std::size_t>(i)] = std::max(out[static_cast<std::size_t>(i)],
                                                        std::min(apart[static_cast<std::size_t>(i - d)],
                                                                 apart[static_cast<std::size_t>(i)]));
    }
}

// Responses are taken along lines of pixels in the direction across the
// lines sought, each added to the histogram of the line of pixels it lies on.
std::vector<int> Profile(const Picture& p, bool columns, int sampleStep) {
    const int length = columns ? p.Width : p.Height;
    const int across = columns ? p.Height : p.Width;
    std::vector<std::array<std::uint16_t, 256>> histograms(static_cast<std::size_t>(length));
    std::vector<int> apart(static_cast<std::size_t>(length)), response(static_cast<std::size_t>(length));
    int sampled = 0;
    for (int j = 0; j < across; j += std::max(1, sampleStep), ++sampled) {
        const std::size_t first = columns ? p.At(0, j) : p.At(j, 0);
        const std::size_t step = columns ? 1 : static_cast<std::size_t>(p.Width);
        RidgeResponses(p, first, step, length, apart, response);
        for (int i = 0; i < length; ++i)
            ++histograms[static_cast<std::size_t>(i)][static_cast<std::size_t>(response[static_cast<std::size_t>(i)])];
    }
    std::vector<int> profile(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        profile[static_cast<std::size_t>(i)] = CoveredLevel(histograms[static_cast<std::size_t>(i)], sampled);
    return profile;
}

int ValueAt(const std::vector<int>& profile, int i) {
    return i >= 0 && i < static_cast<int>(profile.size()) ? profile[static_cast<std::size_t>(i)] : 0;
}

// The lattice offset whose ten positions (each give or take one pixel)
// collect the most line strength.
int BestOffset(const std::vector<int>& profile) {
    int best = 0;
    long bestScore = -1;
    for (int offset = -kMaxOffset; offset <= kMaxOffset; ++offset) {
        long score = 0;
        for (int k = 0; k < 10; ++k) {
            const int at = offset + k * kCanonicalPitch;
            score += std::max({ValueAt(profile, at - 1), ValueAt(profile, at), ValueAt(profile, at + 1)});
        }
        if (score > bestScore || (score == bestScore && std::abs(offset) < std::abs(best))) {
            bestScore = score;
            best = offset;
        }
    }
    return best;
}

struct SeenLine {
    bool seen = false;
    int at = 0;
    int width = 0;
};

// The strongest ridge near `expected`; a thick line's middle is the middle of
// its run of strong values.
SeenLine LookForLine(const std::vector<int>& profile, int expected, int threshold, int slack = kLineSlack) {
    const int n = static_cast<int>(profile.size());
    int peak = -1;
    for (int i = std::max(0, expected - slack); i <= std::min(n - 1, expected + slack); ++i)
        if (peak < 0 || profile[static_cast<std::size_t>(i)] > profile[static_cast<std::size_t>(peak)]) peak = i;
    if (peak < 0 || profile[static_cast<std::size_t>(peak)] < threshold) return {};
    const int half = (profile[static_cast<std::size_t>(peak)] + 1) / 2;
    int from = peak, to = peak;
    while (from > 0 && profile[static_cast<std::size_t>(from - 1)] >= half) --from;
    while (to + 1 < n && profile[static_cast<std::size_t>(to + 1)] >= half) ++to;
    return {true, (from + to + 1) / 2, to - from + 1};
}

}  // namespace

std::vector<int> ColumnProfile(const Picture& p, int sampleStep) { return Profile(p, true, sampleStep); }

std::vector<int> RowProfile(const Picture& p, int sampleStep) { return Profile(p, false, sampleStep); }

std::optional<Lines> FindLines(const std::vector<int>& profile) {
    if (profile.size() < static_cast<std::size_t>(kMinLinesSeen * kCanonicalPitch)) return std::nullopt;
    const int threshold = std::max(kMinLineStrength, kLineOverBackground * Median(profile));
    const int offset = BestOffset(profile);

    std::array<SeenLine, 10> seen{};
    int count = 0;
    for (int k = 0; k < 10; ++k) {
        seen[static_cast<std::size_t>(k)] = LookForLine(profile, offset + k * kCanonicalPitch, threshold);
        count += seen[static_cast<std::size_t>(k)].seen;
    }
    if (count < kMinLinesSeen) return std::nullopt;

    // Where the seen lines put the lattice; a "line" that stands off it (a
    // tile's shadow next to the picture's edge, say) was not one.
    std::vector<int> drift;
    for (int k = 0; k < 10; ++k)
        if (seen[static_cast<std::size_t>(k)].seen) drift.push_back(seen[static_cast<std::size_t>(k)].at - (offset + k * kCanonicalPitch));
    const int shift = Median(drift);
    std::vector<int> widths;
    for (int k = 0; k < 10; ++k) {
        SeenLine& s = seen[static_cast<std::size_t>(k)];
        if (s.seen && std::abs(s.at - (offset + k * kCanonicalPitch + shift)) > kLineAgreement) s.seen = false;
        if (s.seen) widths.push_back(s.width);
    }
    if (static_cast<int>(widths.size()) < kMinLinesSeen) return std::nullopt;
    const int width = Median(widths);

    // Lines not seen go where the seen ones put the lattice.
    Lines lines;
    for (int k = 0; k < 10; ++k) {
        const SeenLine& s = seen[static_cast<std::size_t>(k)];
        lines.At[static_cast<std::size_t>(k)] = s.seen ? s.at : offset + k * kCanonicalPitch + shift;
        lines.Width[static_cast<std::size_t>(k)] = s.seen ? s.width : width;
    }
    for (int k = 1; k < 10; ++k) {
        const int gap = lines.At[static_cast<std::size_t>(k)] - lines.At[static_cast<std::size_t>(k - 1)];
        if (std::abs(gap - kCanonicalPitch) > kLineSlack) return std::nullopt;
    }
    return lines;
}

namespace {

struct CentredLine {
    bool seen = false;
    double at = 0;
    int width = 0;
};

// The line near `expected`: the middle of all that stands above half the
// strongest response there. A line drawn as a gap between bevelled tiles
// shows as several ridges side by side, and its middle is theirs.
CentredLine CentreOfLine(const std::vector<int>& profile, double expected, double slack, int threshold) {
    const int n = static_cast<int>(profile.size());
    const int from = std::max(0, static_cast<int>(std::lround(expected - slack)));
    const int to = std::min(n - 1, static_cast<int>(std::lround(expected + slack)));
    int peak = 0;
    for (int i = from; i <= to; ++i) peak = std::max(peak, profile[static_cast<std::size_t>(i)]);
    if (peak < threshold) return {};
    const int half = (peak + 1) / 2;
    double mass = 0, moment = 0;
    int first = to, last = from;
    for (int i = from; i <= to; ++i) {
        const int above = profile[static_cast<std::size_t>(i)] - half;
        if (above < 0) continue;
        mass += above + 1;
        moment += static_cast<double>(above + 1) * i;
        first = std::min(first, i);
        last = std::max(last, i);
    }
    return {true, moment / mass, last - first + 1};
}

}  // namespace

std::optional<FittedLines> FitLines(const std::vector<int>& profile, double first, double pitch) {
    const int threshold = std::max(kMinLineStrength, kLineOverBackground * Median(profile));
    const double slack = std::max(2.0, kFitSlack * pitch);
    double origin = first, step = pitch;
    std::array<CentredLine, 10> lines{};
    // Twice: the second time round the lattice the lines were seen on.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 10; ++k)
            lines[static_cast<std::size_t>(k)] = CentreOfLine(profile, origin + k * step, slack, threshold);
        // The lines lie on a straight lattice: the one that fits the seen
        // lines best, without the worst of them while it stands off it.
        for (;;) {
            double n = 0, sk = 0, sa = 0, skk = 0, ska = 0;
            for (int k = 0; k < 10; ++k) {
                const CentredLine& l = lines[static_cast<std::size_t>(k)];
                if (!l.seen) continue;
                n += 1;
                sk += k;
                sa += l.at;
                skk += k * k;
                ska += k * l.at;
            }
            if (n < kMinLinesSeen) return std::nullopt;
            step = (n * ska - sk * sa) / (n * skk - sk * sk);
            origin = (sa - step * sk) / n;
            int worst = -1;
            double worstOff = std::max(kFitAgreement, kFitAgreementShare * step);
            for (int k = 0; k < 10; ++k) {
                const CentredLine& l = lines[static_cast<std::size_t>(k)];
                const double off = std::abs(l.at - (origin + step * k));
                if (l.seen && off > worstOff) worstOff = off, worst = k;
            }
            if (worst < 0) break;
            lines[static_cast<std::size_t>(worst)].seen = false;
        }
    }
    // Each line's own place, looked for close round the lattice now that it
    // is known: what stands further off (a window's edge beside the board)
    // no longer pulls it.
    const double near = std::max(2.0, kFinalSlack * step);
    for (int k = 0; k < 10; ++k) {
        CentredLine& l = lines[static_cast<std::size_t>(k)];
        if (!l.seen) continue;
        const CentredLine close = CentreOfLine(profile, origin + k * step, near, threshold);
        if (close.seen) l = close;
    }
    std::vector<int> widths;
    for (const CentredLine& l : lines)
        if (l.seen) widths.push_back(l.width);
    const int width = Median(widths);
    FittedLines fitted;
    for (std::size_t k = 0; k < 10; ++k) {
        fitted.At[k] = lines[k].seen ? lines[k].at : origin + step * static_cast<double>(k);
        fitted.Width[k] = lines[k].seen ? lines[k].width : width;
    }
    return fitted;
}

std::optional<Grid> FindGrid(const Picture& picture) {
    const auto columns = FindLines(ColumnProfile(picture));
    if (!columns) return std::nullopt;
    const auto rows = FindLines(RowProfile(picture));
    if (!rows) return std::nullopt;
    return Grid{*columns, *rows};
}

}  // namespace devyatik::reader
