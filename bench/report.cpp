/*
 * Turns the figures of one benchmark run into text: summary lines with verdicts, a Markdown page
 * and an SVG chart. Nothing is measured here; the functions read a Figures and keep no state
 * between calls, so their order is free. SummaryLines makes the comparison with the targets, and
 * ResultsMarkdown puts its tables first and then repeats those lines as a list. A group whose
 * `have` flag is false, or a list left empty, adds no summary line.
 */
#include "report.h"

#include <cmath>
#include <cstdio>

namespace devyatik::bench {
namespace {

// Takes doubles alone, so each conversion in `format` must be a floating-point one, %.0f for a
// count; int arguments are converted on the way in. snprintf ignores arguments the format doesn't
// use, but a fifth number needs a second call. Text past 255 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Callers pass a comparison of unrounded values, so a finder ratio of 39.96 prints as 40.0x and is
// still NOT MET.
const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

// The finder and tool targets are least ratios, where higher is better; the other targets are
// upper limits. Apart from the two for the screen search, the numbers are also spelled out in the
// text of SummaryLines, so a change here must be made there too.
constexpr double kFinderTarget = 40;
constexpr double kCliTarget = 20;
constexpr double kJsonShareTarget = 0.10;
constexpr double kStartTarget = 1.2;
constexpr double kMemoryTarget = 1.15;
constexpr double kMapTarget = 1.15;
constexpr double kMoveShareTarget = 0.01;
constexpr double kCaptureTargetMs = 10;
constexpr double kReadTargetMs = 30;
constexpr double kCountTargetUs = 50;
// Past the seven: a move in at most 1 ms (median), a whole Very Hard puzzle
// in at most 20 ms, and no move that needs the solution.
constexpr double kDeepMoveTargetMs = 1;
constexpr double kDeepPuzzleTargetMs = 20;
// Must equal the corpus name in DeepFigure: SummaryLines compares the two to decide which corpus
// gets the whole-puzzle target. On a mismatch that target drops out of the report without an
// error.
constexpr const char* kVeryHardCorpus = "expert";
// Finding and reading the board on a whole screen: 30 ms on 1920 x 1080 and
// 60 ms on 3840 x 2160, four times the pixels.
constexpr double kScreenSearchTargetMs = 30;
constexpr double kLargeScreenSearchTargetMs = 60;
constexpr int kFullHdWidth = 1920;
// The monitor the Wayland cut is measured on, in logical pixels (portal_bench.cpp).
constexpr double kPortalMonitorWidth = 1920, kPortalMonitorHeight = 1080;

// Formatting isn't timed by itself; it is the difference between two runs. With 100 ms to solve
// and 110 ms to solve and format, it is 10 ms.
double JsonMs(const Figures& f) { return f.solveAndFormatMs - f.solveOnlyMs; }

// Formatting time over the whole tool's run on the same boards, where that
// was measured; otherwise over the in-process run with its output written.
double JsonShare(const Figures& f) {
    // cliSeconds is in seconds and the rest in milliseconds, hence the 1e3. Formatting of 10 ms
    // against a tool run of 0.2 s gives 10 / 200 = 0.05, within the 10% target.
    const double runMs = f.haveCli ? 1e3 * f.cliSeconds : f.solveAndWriteMs;
    return JsonMs(f) / runMs;
}

// A share of a corpus's puzzles; for a corpus of one puzzle, whether it did.
std::string Share(double share, int puzzles) {
    // Zero is singled out so that a rare technique can't look like an unused one. One puzzle in
    // 300 is 0.33%, which whole percents would show as 0%; below 1% a decimal is kept, giving
    // 0.3%.
    if (share == 0) return "-";
    if (puzzles == 1) return "yes";
    return Format(share < 0.01 ? "%.1f%%" : "%.0f%%", 100 * share);
}

std::string DeepMarkdown(const Figures& f) {
    if (f.deep.empty()) return {};
    std::string md = "## Past the seven deductions (the default search, every puzzle solved move by move)\n\n";
    md += "Where the seven find nothing, pencil marks and the ladder of techniques go on. intermediate and expert are "
          "300 puzzles each of qqwing's two top grades (GNOME Sudoku's Hard and Very Hard); hardest is Escargot, "
          "Easter Monster, Golden Nugget and Inkala 2010, which follow one by one. Each move past the seven is timed "
          "on its own (its fastest of three passes); a puzzle's time is that of all its moves, the seven's too. "
          "Targets: median <= 1 ms a move, a Very Hard puzzle <= 20 ms, no move from the solution.\n\n";
    // Eight columns: the corpus name, then four numbers from the first Format call and three from
    // the second. A new column needs a change in the header, the rule under it and the row.
    md += "| corpus | puzzles | moves past the seven | median ms/move | worst ms/move | mean ms/puzzle | "
          "worst ms/puzzle | moves from the solution |\n|---|---|---|---|---|---|---|---|\n";
    for (const DeepFigure& x : f.deep)
        md += "| " + x.corpus +
              Format(" | %.0f | %.0f | %.3f | %.2f", x.puzzles, x.deepMoves, x.moveMedianMs, x.moveWorstMs) +
              Format(" | %.2f | %.2f | %.0f |\n", x.puzzleMeanMs, x.puzzleWorstMs, x.bySolution);
    md += "\nShare of the puzzles with at least one step of each technique (BySolution: at least one move taken "
          "from the solution):\n\n| technique |";
    // The rule under the header grows in the same loop as the header cells, so the two have the
    // same number of columns however many corpora there are.
    std::string rule = "|---|";
    for (const DeepFigure& x : f.deep) {
        md.append(" ").append(x.corpus).append(" |");
        rule += "---|";
    }
    md.append("\n").append(rule).append("\n");
    // The first corpus sets the rows and their names, and the others are looked up by position,
    // not by name. So each corpus must list the techniques in the same order; a shorter list makes
    // at() throw.
    const std::size_t techniques = f.deep.front().shares.size();
    for (std::size_t t = 0; t < techniques; ++t) {
        md.append("| ").append(f.deep.front().shares[t].first).append(" |");
        for (const DeepFigure& x : f.deep) md.append(" ").append(Share(x.shares.at(t).second, x.puzzles)).append(" |");
        md += "\n";
    }
    return md + "\n";
}

}  // namespace

// The order of the blocks is the order of the printed lines. Each ratio divides two figures of the
// same run, and its verdict is taken from that ratio before rounding.
std::vector<std::string> SummaryLines(const Figures& f) {
    std::vector<std::string> lines;
    for (const FinderFigure& x : f.finder) {
        // How many times less the fast search needs: 4,000 ns against 80 ns is 50x, which meets
        // the 40x target. The boards per second at the end of the line are for information and
        // have no verdict.
        const double ratio = x.literalNsPerMove / x.fastNsPerMove;
        lines.push_back("finder " + x.difficulty +
                       Format(": %.1f ns/move vs literal %.0f ns/move = %.1fx fewer", x.fastNsPerMove,
                              x.literalNsPerMove, ratio) +
                       " (target >= 40x: " + Verdict(ratio >= kFinderTarget) + ")" +
                       Format("; %.0f vs %.0f boards/s", x.fastBoardsPerSecond, x.literalBoardsPerSecond));
        // The target is exactly zero: a single allocation in the whole run makes the average
        // positive and the verdict NOT MET, even where three decimals print 0.000.
        lines.push_back("finder " + x.difficulty + Format(": %.3f heap allocations per move", x.allocationsPerMove) +
                        " (target 0: " + Verdict(x.allocationsPerMove == 0) + ")");
    }
    for (const CountFigure& x : f.counter)
        lines.push_back("solution count " + x.difficulty + Format(": %.1f us/board", x.usPerBoard) +
                        " (target <= 50 us: " + Verdict(x.usPerBoard <= kCountTargetUs) + ")" +
                        Format("; %.3f heap allocations per board", x.allocationsPerBoard) + " (target 0: " +
                        Verdict(x.allocationsPerBoard == 0) + ")");
    for (const DeepFigure& x : f.deep) {
        const std::string name = "deep search " + x.corpus;
        // This and the next string stay empty when there is nothing to report, so the warnings in
        // capitals appear only when a step was dropped or a puzzle was left unfinished.
        const std::string unsound = x.unsoundSteps == 0 ? "" : Format("; %.0f UNSOUND STEPS DROPPED", x.unsoundSteps);
        const std::string unsolved =
            x.solved == x.puzzles ? "" : Format("; %.0f PUZZLES LEFT UNSOLVED", x.puzzles - x.solved);
        // A corpus of one puzzle gets a single line without targets. Its mean is the time of that
        // one puzzle, so no worst puzzle is given. Larger corpora go on to three lines: time per
        // move, time per puzzle, and moves from the solution.
        if (x.puzzles == 1) {
            lines.push_back(name +
                            Format(": %.0f moves past the seven, %.0f of them from the solution", x.deepMoves,
                                   x.bySolution) +
                            Format("; the whole puzzle %.1f ms, a move past the seven median %.2f ms, worst %.2f ms",
                                   x.puzzleMeanMs, x.moveMedianMs, x.moveWorstMs) +
                            unsolved + unsound);
            continue;
        }
        lines.push_back(name +
                        Format(": %.0f moves past the seven in %.0f puzzles, median %.3f ms, worst %.2f ms a move",
                               x.deepMoves, x.puzzles, x.moveMedianMs, x.moveWorstMs) +
                        " (target median <= 1 ms: " + Verdict(x.moveMedianMs <= kDeepMoveTargetMs) + ")");
        std::string puzzle = name + Format(": a whole puzzle move by move %.2f ms mean, %.2f ms worst",
                                           x.puzzleMeanMs, x.puzzleWorstMs);
        // Mean and worst are judged apart against the same 20 ms, so one slow puzzle can miss the
        // target while the mean meets it.
        if (x.corpus == kVeryHardCorpus)
            puzzle += std::string(" (target <= 20 ms a puzzle: mean ") +
                      Verdict(x.puzzleMeanMs <= kDeepPuzzleTargetMs) + ", worst " +
                      Verdict(x.puzzleWorstMs <= kDeepPuzzleTargetMs) + ")";
        lines.push_back(puzzle + unsolved);
        lines.push_back(name + Format(": %.0f moves taken from the solution", x.bySolution) + " (target 0: " +
                        Verdict(x.bySolution == 0) + ")" + unsound);
    }
    // The in-process parts add up to solveAndWriteMs. With 100, 110 and 125 ms measured, the line
    // gives solve 100, format 10 and write out 15. The share in front is taken of the tool's run
    // instead when haveCli is set.
    if (f.haveJson)
        lines.push_back(Format("cli json share: formatting takes %.1f%% of a --json run (%.1f ms of %.1f ms)",
                               100 * JsonShare(f), JsonMs(f), f.haveCli ? 1e3 * f.cliSeconds : f.solveAndWriteMs) +
                        " (target < 10%: " + Verdict(JsonShare(f) < kJsonShareTarget) + ")" +
                        Format("; in process: solve %.1f ms, + format %.1f ms, + write out %.1f ms", f.solveOnlyMs,
                               JsonMs(f), f.solveAndWriteMs - f.solveAndFormatMs));
    if (f.haveCli) {
        // Literal over fast, so larger is better: 6 s against 0.25 s is 24x. The ratio means
        // little if the two programs wrote different results, which is why the line also says when
        // the outputs differ.
        const double ratio = f.literalCliSeconds / f.cliSeconds;
        lines.push_back(Format("cli --json --singles solve, %.0f boards: %.3f s vs literal %.3f s = %.1fx faster",
                               f.cliBoards, f.cliSeconds, f.literalCliSeconds, ratio) +
                        " (target >= 20x: " + Verdict(ratio >= kCliTarget) + ")" +
                        (f.cliOutputsAgree ? "" : "; OUTPUTS DIFFER"));
        lines.push_back(Format("cli I/O floor, same bytes in and out: %.3f s; the tool takes %.1fx the floor",
                               f.floorSeconds, f.cliSeconds / f.floorSeconds));
        // The last number is a difference: if the seven leave 500 boards unfinished and the
        // default search 20, then 480 were finished past them.
        lines.push_back(Format("cli --json solve, the default search, %.0f boards: %.3f s; of the %.0f the seven leave "
                               "unfinished, %.0f finished past them",
                               f.cliBoards, f.deepCliSeconds, f.cliUnfinishedBySeven,
                               f.cliUnfinishedBySeven - f.deepCliUnfinished));
    }
    // Both ratios are the program's figure over the bare window's, so 1.00x means no added cost
    // and the targets are upper limits.
    if (f.haveWindow) {
        const double start = f.startMs / f.bareStartMs;
        const double memory = f.peakMb / f.barePeakMb;
        lines.push_back(Format("window start to first paint: %.0f ms vs bare Qt window %.0f ms = %.2fx", f.startMs,
                               f.bareStartMs, start) +
                        " (target <= 1.2x: " + Verdict(start <= kStartTarget) + ")");
        lines.push_back(Format("window peak RSS: %.1f MB vs bare Qt window %.1f MB = %.2fx", f.peakMb, f.barePeakMb,
                               memory) +
                        " (target <= 1.15x: " + Verdict(memory <= kMemoryTarget) + ")");
    }
    if (f.haveMap) {
        // The verdict rests on this quotient of the two times. The median of each turn's ratio is
        // printed beside it for comparison and doesn't affect the verdict. Processor time and
        // memory in this block have no target.
        const double start = f.mapMs / f.floorMapMs;
        const double memory = f.mapPeakMb / f.floorMapPeakMb;
        lines.push_back(Format("window start to first map: %.0f ms vs Qt window with text %.0f ms = %.2fx", f.mapMs,
                               f.floorMapMs, start) +
                        Format(" (median of %.0f runs in turns; of each turn's ratio %.2fx)", f.mapRuns,
                               f.mapPairedRatio) +
                        " (target <= 1.15x: " + Verdict(start <= kMapTarget) + ")");
        lines.push_back(Format("window processor time to first map: %.0f ms vs Qt window with text %.0f ms = %.2fx",
                               f.mapCpuMs, f.floorMapCpuMs, f.mapCpuMs / f.floorMapCpuMs));
        lines.push_back(Format("window peak RSS at its first paint: %.1f MB vs Qt window with text %.1f MB = %.2fx",
                               f.mapPeakMb, f.floorMapPeakMb, memory));
    }
    if (f.haveReader)
        lines.push_back(Format("board read from a 477x477 capture: %.2f ms", f.readMs) + " (target <= 30 ms: " +
                        Verdict(f.readMs <= kReadTargetMs) + ")" +
                        Format("; decoding its PNG file, for the command-line tool: %.2f ms", f.decodeMs));
    for (const ScreenSearchFigure& x : f.screenSearch) {
        // Two limits by width alone: 1920 or less gets 30 ms and anything wider 60 ms. The chosen
        // limit is also the one printed.
        const double target = x.width > kFullHdWidth ? kLargeScreenSearchTargetMs : kScreenSearchTargetMs;
        lines.push_back(Format("board found and read on a %.0fx%.0f screen: %.1f ms", x.width, x.height, x.ms) +
                        Format(" (target <= %.0f ms: ", target) + Verdict(x.ms <= target) + ")" +
                        (x.rightBoard ? "" : "; WRONG BOARD"));
    }
    if (f.haveAutomation)
        lines.push_back(Format("capture 477x477: %.2f ms", f.captureMs) + " (target < 10 ms: " +
                        Verdict(f.captureMs < kCaptureTargetMs) + ")");
    // On Wayland a capture is this cut from the latest frame, so the capture's target holds for it.
    for (const PortalCutFigure& x : f.portalCut)
        lines.push_back(Format("capture 477x477 on Wayland, scale %.0f (a %.0fx%.0f frame): ", x.scale,
                               kPortalMonitorWidth * x.scale, kPortalMonitorHeight * x.scale) +
                        Format("%.2f ms vs memcpy of its rows %.0f us = %.1fx the floor", x.cutMs, 1e3 * x.floorMs,
                               x.cutMs / x.floorMs) +
                        " (target < 10 ms: " + Verdict(x.cutMs < kCaptureTargetMs) + ")" +
                        (x.rightPixels ? "" : "; WRONG PIXELS"));
    // The same flag as for the capture above, tested again so that the Wayland lines come between
    // the two and the capture figures stay together.
    if (f.haveAutomation) {
        // The cost over the waits, not over the whole move: 0.5 ms beyond 100 ms of waits is 0.5%,
        // under the 1% limit.
        const double share = f.moveBeyondWaitsMs / f.waitsMs;
        lines.push_back(Format("level-3 move beyond its waits: %.3f ms = %.3f%% of %.1f ms measured waits",
                               f.moveBeyondWaitsMs, 100 * share, f.waitsMs) +
                        " (target < 1%: " + Verdict(share < kMoveShareTarget) + ")");
    }
    return lines;
}

// `machine` goes into the opening sentence as it is, so it should read well after "on".
std::string ResultsMarkdown(const Figures& f, const std::string& machine) {
    std::string md = "# Benchmark results\n\nWritten by `make bench` on " + machine +
                     ". Each ratio compares two figures measured in the same run.\n\n";
    md += "## Move search (ns per move, stepping whole puzzles to the end)\n\n";
    md += "| difficulty | fast | literal | ratio | fast boards/s | allocations/move |\n|---|---|---|---|---|---|\n";
    // Allocations are rounded to whole numbers in this table; the list under "All figures" gives
    // them to three decimals.
    for (const FinderFigure& x : f.finder)
        md += "| " + x.difficulty +
              Format(" | %.1f | %.0f | %.1fx | %.0f | %.0f |\n", x.fastNsPerMove, x.literalNsPerMove,
                     x.literalNsPerMove / x.fastNsPerMove, x.fastBoardsPerSecond) ;
    // A relative link: the text of FinderChartSvg has to be saved under this name beside the page
    // for the chart to show.
    md += "\n![ns per move by difficulty](finder_chart.svg)\n\n";
    md += "Both searches above know only the seven deductions (the fast one runs with `MoveSearch::Singles`, the "
          "command-line tool below with `--singles`), so that the two do the same work.\n\n";
    md += DeepMarkdown(f);
    md += "## All figures\n\n";
    for (const std::string& line : SummaryLines(f)) md += "- " + line + "\n";
    return md;
}

// Draws the grid first and the bars over it, since SVG paints later elements on top. With no
// finder figures the grid and legend are still drawn.
std::string FinderChartSvg(const Figures& f) {
    const double width = 560, height = 300, left = 60, bottom = 250, top = 30;
    const double lo = 1, hi = 4;  // log10 of 10 ns .. 10,000 ns
    // Maps a time to a height in the picture, where y grows downward: 10 ns lies at 250, 100 ns at
    // 250 - 220 / 3 = 176.7, and 10,000 ns at 30. Times under 10 ns are raised to 10, which keeps
    // bar heights from going negative and the logarithm defined at 0. Times over 10,000 ns are not
    // held back and rise above the grid.
    auto y = [&](double ns) { return bottom - (std::log10(std::max(ns, 10.0)) - lo) / (hi - lo) * (bottom - top); };
    std::string svg = Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                             "font-family=\"sans-serif\" font-size=\"12\">\n",
                             width, height);
    // Added as plain text, not through Format, which would take the percent signs for conversions.
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"60\" y=\"18\" font-size=\"14\">ns per move (log scale): fast search vs literal reference</text>\n";
    for (int p = 1; p <= 4; ++p) {
        const double ns = std::pow(10, p);
        svg += Format("<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>", left, width - 10, y(ns),
                      y(ns));
        svg += Format("<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">%.0f</text>\n", left - 6, y(ns) + 4, ns);
    }
    // Four difficulties get 480 / 4 = 120 pixels each. A pair of bars is 84 wide (40, a gap of 4,
    // 40), so from six difficulties on neighbouring groups would overlap. The max avoids dividing
    // by zero when there are none.
    const double group = (width - left - 20) / std::max<std::size_t>(f.finder.size(), 1);
    for (std::size_t i = 0; i < f.finder.size(); ++i) {
        const FinderFigure& x = f.finder[i];
        const double gx = left + 10 + static_cast<double>(i) * group;
        // A rect is placed by its top edge, so the bar starts at the value's height and reaches
        // down to the baseline: 100 ns starts at 176.7 and is 73.3 tall.
        svg += Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"40\" height=\"%.1f\" fill=\"#2e7d32\"/>", gx, y(x.fastNsPerMove),
                      bottom - y(x.fastNsPerMove));
        svg += Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"40\" height=\"%.1f\" fill=\"#9e9e9e\"/>", gx + 44,
                      y(x.literalNsPerMove), bottom - y(x.literalNsPerMove));
        // The label gives the true time, also where the bar was held at 10 ns. It is centred at
        // 20, half a bar's width; the second bar's label at 44 + 20 = 64.
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%.0f</text>", gx + 20, y(x.fastNsPerMove) - 4,
                      x.fastNsPerMove);
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%.0f</text>", gx + 64,
                      y(x.literalNsPerMove) - 4, x.literalNsPerMove);
        // Centred under the pair, at half of its 84 pixels. The name is joined on outside Format,
        // which takes numbers only.
        svg += Format("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">", gx + 42, bottom + 18) + x.difficulty +
               "</text>\n";
    }
    svg += Format("<rect x=\"%.0f\" y=\"%.0f\" width=\"12\" height=\"12\" fill=\"#2e7d32\"/>", left, bottom + 32);
    svg += Format("<text x=\"%.0f\" y=\"%.0f\">fast (THelper::Run)</text>", left + 18, bottom + 43);
    svg += Format("<rect x=\"%.0f\" y=\"%.0f\" width=\"12\" height=\"12\" fill=\"#9e9e9e\"/>", left + 180, bottom + 32);
    // The legend's last text also closes the svg element, so anything new must be added before it.
    svg += Format("<text x=\"%.0f\" y=\"%.0f\">literal reference</text>\n</svg>\n", left + 198, bottom + 43);
    return svg;
}

}  // namespace devyatik::bench
