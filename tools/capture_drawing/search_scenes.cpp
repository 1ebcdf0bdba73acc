#include "search_scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "desk_clutter.h"
#include "game_looks.h"
#include "random_board.h"

namespace devyatik::drawing {
namespace {

using Rng = std::mt19937;

const QSize kSmallScreen(1366, 768), kFullHd(1920, 1080), kUhd(3840, 2160);
// Rows cycle through these screens; a board too large for its row's screen
// moves to the next larger one. One 4K screen in six: drawing one and
// handing it over costs a few hundred ms here, ten times a search of it.
const std::array kScreenCycle{kFullHd, kFullHd, kSmallScreen, kFullHd, kSmallScreen, kUhd};
const std::array kScreensBySize{kSmallScreen, kFullHd, kUhd};

// Random places tried for a window before the screen counts as too small.
constexpr int kPlacementTries = 400;
// Windows keep this far apart, so that no game's frame touches another's.
constexpr int kWindowSpacing = 12;
// A second board is this share of the first one's pitch, never below the
// smallest pitch the finder looks for.
constexpr double kSecondBoardShare = 0.6;

std::uint32_t SeedOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

std::string SizeName(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

std::string PitchName(double pitch) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", pitch);
    return text;
}

// What a game shows: mistakes in games that mark them, the pointer resting
// on the board in the tiled game, a selected cell in the one that shows it.
BoardPicture PictureFor(const CaptureStyle& style, Rng& rng) {
    BoardPicture picture = RandomBoardPicture(rng);
    if (style.Colours.WrongInk) MarkMistakes(picture, rng);
    const bool pointed = style.Colours.Name == "gold-tiles" || style.Colours.Name == "green-entries";
    if (pointed && !picture.Selected) picture.Selected = std::uniform_int_distribution<int>(0, 80)(rng);
    return picture;
}

bool Overlaps(const QRect& window, const std::vector<QRect>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&](const QRect& other) {
        return window.intersects(other.adjusted(-kWindowSpacing, -kWindowSpacing, kWindowSpacing, kWindowSpacing));
    });
}

// Puts each board's window somewhere on the screen above the taskbar, apart
// from the others; false when they do not all fit.
bool PlaceBoards(std::vector<BoardOnScreen>& boards, QSize screen, Rng& rng) {
    const QRect usable(0, 0, screen.width(), screen.height() - kTaskbarHeight);
    std::vector<QRect> taken;
    for (BoardOnScreen& board : boards) {
        board.Corner = {0, 0};
        const QRect atOrigin = GameWindow(board);
        const int xs = usable.width() - atOrigin.width(), ys = usable.height() - atOrigin.height();
        if (xs < 0 || ys < 0) return false;
        bool placed = false;
        for (int t = 0; t < kPlacementTries && !placed; ++t) {
            board.Corner = QPoint(std::uniform_int_distribution<int>(0, xs)(rng) - atOrigin.left(),
                                  std::uniform_int_distribution<int>(0, ys)(rng) - atOrigin.top());
            placed = !Overlaps(GameWindow(board), taken);
        }
        if (!placed) return false;
        taken.push_back(GameWindow(board));
    }
    return true;
}

// The scene on the first screen from `wanted` up that holds its boards.
ScreenScene Arrange(const std::string& name, std::vector<BoardOnScreen> boards, QSize wanted) {
    Rng rng(SeedOf(name));
    for (const QSize size : kScreensBySize) {
        if (size.width() < wanted.width()) continue;
        if (PlaceBoards(boards, size, rng)) return {name + ", " + SizeName(size), size, boards, SeedOf(name)};
    }
    throw std::logic_error("the boards of \"" + name + "\" fit on no screen");
}

BoardOnScreen Board(const CaptureStyle& style, Rng& rng, bool keypad = false) {
    return {style, PictureFor(style, rng), {}, keypad};
}

}  // namespace

std::vector<ScreenScene> PitchScenes() {
    const std::vector<CaptureStyle> looks = GameLooks();
    std::vector<ScreenScene> scenes;
    std::size_t row = 0;
    for (const double pitch : kSearchPitches)
        for (std::size_t look = 0; look < looks.size(); ++look, ++row) {
            const CaptureStyle style = AtPitch(looks[look], pitch);
            std::string name = "pitch " + PitchName(pitch) + " " + style.Colours.Name;
            Rng rng(SeedOf(name));
            std::vector<BoardOnScreen> boards{Board(style, rng, row % 4 == 2)};
            const double second = std::round(kSecondBoardShare * pitch);
            if (row % 3 == 1 && second >= kSmallestPitch) {
                boards.push_back(Board(AtPitch(looks[(look + 1) % looks.size()], second), rng));
                name += ", with a second board at " + PitchName(second) + " px";
            }
            if (boards.front().Keypad) name += ", with a keypad";
            scenes.push_back(Arrange(name, boards, kScreenCycle[row % kScreenCycle.size()]));
        }
    return scenes;
}

std::vector<ScreenScene> TwoBoardScenes() {
    struct Pair {
        const char* Large;
        double LargePitch;
        const char* Small;
        double SmallPitch;
        QSize Screen;
    };
    const Pair pairs[] = {
        {"gold-tiles", 53, "light-grey-givens", 32, kFullHd},
        {"green-entries", 40, "gold-tiles", 24, kSmallScreen},
        {"light-classic", 64, "dark-navy", 48, kFullHd},
        {"light-grey-givens", 53, "green-entries", 48, kFullHd},
        {"green-entries", 128, "light-pastel", 80, kUhd},
    };
    std::vector<ScreenScene> scenes;
    for (const Pair& pair : pairs) {
        const std::string name = std::string("two boards, ") + pair.Large + " at " + PitchName(pair.LargePitch) +
                                 " and " + pair.Small + " at " + PitchName(pair.SmallPitch);
        Rng rng(SeedOf(name));
        std::vector<BoardOnScreen> boards{Board(AtPitch(GameLook(pair.Large), pair.LargePitch), rng),
                                          Board(AtPitch(GameLook(pair.Small), pair.SmallPitch), rng)};
        scenes.push_back(Arrange(name, boards, pair.Screen));
    }
    return scenes;
}

std::vector<ScreenScene> TiledWindowScenes() {
    std::vector<ScreenScene> scenes;
    for (const auto& [look, pitch] : {std::pair{"light-classic", 32.0}, std::pair{"green-entries", 40.0},
                                      std::pair{"gold-tiles", 24.0}}) {
        const std::string name = std::string("four tiled windows, ") + look + " at " + PitchName(pitch);
        Rng rng(SeedOf(name));
        std::vector<BoardOnScreen> boards;
        for (int i = 0; i < 4; ++i) boards.push_back(Board(AtPitch(GameLook(look), pitch), rng));
        // Window by window from the first one's place, each just clear of its neighbours.
        const QRect window = GameWindow(boards.front());
        const QPoint step(window.width() + kWindowSpacing + 1, window.height() + kWindowSpacing + 1);
        const QPoint first(std::uniform_int_distribution<int>(0, 200)(rng) - window.left(),
                           std::uniform_int_distribution<int>(0, 60)(rng) - window.top());
        for (int i = 0; i < 4; ++i) boards[i].Corner = first + QPoint(i % 2 * step.x(), i / 2 * step.y());
        scenes.push_back({name + ", " + SizeName(kFullHd), kFullHd, boards, SeedOf(name)});
    }
    return scenes;
}

std::vector<ScreenScene> UnevenScenes() {
    std::vector<ScreenScene> scenes;
    for (const char* look : {"light-grey-givens", "gold-tiles", "green-entries"})
        for (int seed = 1; seed <= 2; ++seed) {
            Rng rng(SeedOf(look) + static_cast<std::uint32_t>(seed));
            std::array<int, 9> steps{};
            for (int& step : steps) step = std::uniform_int_distribution<int>(52, 54)(rng);
            const CaptureStyle style = WithSteps(GameLook(look), steps);
            std::string name = std::string("uneven ") + look + " steps";
            for (const int step : steps) name += " " + std::to_string(step);
            scenes.push_back(Arrange(name, {Board(style, rng)}, kFullHd));
        }
    return scenes;
}

std::vector<ScreenScene> EmptyDesks() {
    std::vector<ScreenScene> scenes;
    std::uint32_t seed = 1;
    for (const QSize size : {kFullHd, kFullHd, kSmallScreen, kUhd})
        scenes.push_back({"desk " + std::to_string(seed) + ", " + SizeName(size), size, {}, seed}), ++seed;
    return scenes;
}

ScreenScene BenchScreen() {
    const std::string name = "bench, light-grey-givens at 53 with a keypad";
    Rng rng(SeedOf(name));
    std::vector<BoardOnScreen> boards{Board(GameLook("light-grey-givens"), rng, true)};
    ScreenScene scene = Arrange(name, boards, kFullHd);
    if (scene.Size != kFullHd) throw std::logic_error("the bench board fits on no 1920x1080 screen");
    return scene;
}

}  // namespace devyatik::drawing
