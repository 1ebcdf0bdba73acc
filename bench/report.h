#pragma once

#include <string>
#include <utility>
#include <vector>

namespace devyatik::bench {

struct FinderFigure {
    std::string difficulty;
    double fastNsPerMove = 0;
    double literalNsPerMove = 0;
    double fastBoardsPerSecond = 0;
    double literalBoardsPerSecond = 0;
    double allocationsPerMove = 0;
};

// The Wayland capture's cut out of a frame, beside a memcpy of the same rows.
struct PortalCutFigure {
    int scale = 1;  // frame pixels per logical pixel
    double cutMs = 0;
    double floorMs = 0;
    bool rightPixels = false;
};

// The board found and read on a whole screen.
struct ScreenSearchFigure {
    int width = 0;
    int height = 0;
    double ms = 0;
    bool rightBoard = false;  // every cell and the corner as drawn
};

struct CountFigure {
    std::string difficulty;
    double usPerBoard = 0;
    double allocationsPerBoard = 0;
};

// The default search over one corpus, every puzzle solved move by move:
// the moves where the seven deductions found nothing and pencil marks and
// the ladder of techniques went on.
struct DeepFigure {
    std::string corpus;  // or the puzzle's name, for a corpus of one
    int puzzles = 0;
    int solved = 0;        // puzzles the moves filled to the end
    int deepMoves = 0;     // moves past the seven
    int bySolution = 0;    // of them, taken from the solution: no technique reached a digit
    int unsoundSteps = 0;  // steps dropped for removing the solution's digit
    double moveMedianMs = 0;  // a move past the seven, timed on its own
    double moveWorstMs = 0;
    double puzzleMeanMs = 0;  // a whole puzzle, every move of it
    double puzzleWorstMs = 0;
    // Of the puzzles, the share with at least one step of each technique,
    // in ladder order, and last BySolution's: a move from the solution.
    std::vector<std::pair<std::string, double>> shares;
};

// Every figure of one run; a part that could not be measured here (no X
// display, say) keeps its `have` flag false.
struct Figures {
    std::vector<FinderFigure> finder;
    std::vector<CountFigure> counter;  // solutions counted, by difficulty
    // Hard, Very Hard, the hardest published together, then each of them
    // alone (a corpus of one puzzle).
    std::vector<DeepFigure> deep;

    bool haveJson = false;
    double solveOnlyMs = 0;      // 20,000 boards read and solved, in process
    double solveAndFormatMs = 0;  // the same, and formatted as JSON
    double solveAndWriteMs = 0;   // the same through the tool's runner, written out

    bool haveCli = false;
    bool cliOutputsAgree = false;
    int cliBoards = 0;
    double cliSeconds = 0;
    double literalCliSeconds = 0;
    double floorSeconds = 0;
    // The default search on the same boards, which goes past the seven where
    // they stop; the literal build knows only the seven, so nothing to set
    // against it.
    double deepCliSeconds = 0;
    int cliUnfinishedBySeven = 0;  // boards the seven leave with empty cells
    int deepCliUnfinished = 0;     // the same after the default search

    bool haveWindow = false;
    double startMs = 0;
    double bareStartMs = 0;
    double peakMb = 0;
    double barePeakMb = 0;

    // Start to the first map, against a Qt window with text in it (the
    // fonts loaded before it is mapped), run in turns.
    bool haveMap = false;
    int mapRuns = 0;
    double mapMs = 0;
    double floorMapMs = 0;
    double mapPairedRatio = 0;  // the median of each turn's own ratio
    double mapCpuMs = 0;        // on a processor by the map, which load hardly changes
    double floorMapCpuMs = 0;
    double mapPeakMb = 0;
    double floorMapPeakMb = 0;

    bool haveReader = false;
    double readMs = 0;    // one board read from a 477 x 477 capture
    double decodeMs = 0;  // one capture decoded from its PNG file

    bool haveAutomation = false;
    double captureMs = 0;
    double moveBeyondWaitsMs = 0;
    double waitsMs = 0;

    std::vector<PortalCutFigure> portalCut;  // by monitor scale

    std::vector<ScreenSearchFigure> screenSearch;  // by screen size, smallest first
};

// One line per figure, with its ratio and target.
std::vector<std::string> SummaryLines(const Figures& f);
std::string ResultsMarkdown(const Figures& f, const std::string& machine);
// ns per move by difficulty for both searches, on a log scale.
std::string FinderChartSvg(const Figures& f);

}  // namespace devyatik::bench
