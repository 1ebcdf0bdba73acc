// Drives the backend the program picks in a Wayland session, as the window
// would, and checks each step on a real compositor:
//
//   portal_drive --ref X,Y --board DIGITS81 --moves N [--capture FILE.png]
//
// 1. the factory gives the portal backend, although DISPLAY may be set too;
// 2. the session starts (the test approves the desktop's consent dialog);
// 3. the pointer sent to the board's reference point is seen there in the
//    cursor metadata, and "Координаты" takes the board's place from it;
// 4. the capture shows the board: the reader finds its 81 digits;
// 5. N moves at level 3, the pointer back at the reference point after
//    each; the clicks' landing is checked by the script from the game's log.
// One line per step on standard output; the exit status is 1 at the first
// failure. The input calls' round trips are reported, not judged.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "board_reader.h"
#include "desktop_factory.h"
#include "helper.h"
#include "move_text.h"
#include "png_codec.h"
#include "portal_desktop.h"

namespace devyatik {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    std::exit(1);
}

void Step(const std::string& what) {
    std::printf("ok: %s\n", what.c_str());
    std::fflush(stdout);
}

// Passes every call on and keeps how long each input call took.
class TimingDesktop final : public Desktop {
public:
    explicit TimingDesktop(Desktop& inner) : Inner_(inner) {}
    Connection Connect(const KeepWaiting& keepWaiting) override { return Inner_.Connect(keepWaiting); }
    std::optional<std::string> InputProblem() const override { return Inner_.InputProblem(); }
    std::optional<std::string> CaptureProblem() const override { return Inner_.CaptureProblem(); }
    TPoint PointerPosition() override { return Inner_.PointerPosition(); }
    bool MovePointer(TPoint to) override { return Timed([&] { return Inner_.MovePointer(to); }); }
    bool LeftDown() override { return Timed([&] { return Inner_.LeftDown(); }); }
    bool LeftUp() override { return Timed([&] { return Inner_.LeftUp(); }); }
    bool TypeDigit(int digit) override { return Timed([&] { return Inner_.TypeDigit(digit); }); }
    void Wait(int milliseconds) override { Inner_.Wait(milliseconds); }
    bool CopyScreen(TPoint topLeft, Bitmap& into) override { return Inner_.CopyScreen(topLeft, into); }

    std::vector<double> CallMs;

private:
    template <typename Call> bool Timed(Call&& call) {
        const auto start = Clock::now();
        const bool done = call();
        CallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return done;
    }
    Desktop& Inner_;
};

// The cursor metadata follows the pointer a frame or so behind it.
bool PointerSettlesAt(Desktop& desktop, TPoint where, TPoint& seen) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    do {
        seen = desktop.PointerPosition();
        if (std::abs(seen.X - where.X) <= 1 && std::abs(seen.Y - where.Y) <= 1) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return false;
}

// Waits until the area's picture has stayed the same for a second. Headless
// KWin draws the cursor into its frames, and under load a frame from before
// the pointer's last moves (the backend's measuring moves right after the
// session starts) was seen still held, the cursor over a digit; its frames
// came some 600 ms apart. A person pressing "Координаты" again after the
// window's notice gives the screen that moment.
void ScreenSettles(Desktop& desktop, TPoint topLeft, int size) {
    Bitmap seen, now;
    seen.Resize(size, size);
    now.Resize(size, size);
    desktop.CopyScreen(topLeft, seen);
    auto unchangedSince = Clock::now();
    const auto deadline = unchangedSince + std::chrono::seconds(5);
    while (Clock::now() < deadline && Clock::now() - unchangedSince < std::chrono::seconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        desktop.CopyScreen(topLeft, now);
        if (now.Pixels != seen.Pixels) {
            std::swap(seen, now);
            unchangedSince = Clock::now();
        }
    }
}

std::string Text(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

struct Options {
    TPoint Ref;
    std::string Board;
    int Moves = 10;
    std::string CapturePath;
    // Where the board's top-left corner is, when the pointer rests on a
    // cell rather than on the reference point: the board is then found
    // anywhere, and its moves go in the game's own way.
    std::optional<TPoint> Corner;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--ref") {
            if (std::sscanf(value.c_str(), "%d,%d", &options.Ref.X, &options.Ref.Y) != 2) Fail("bad --ref " + value);
        } else if (name == "--board") {
            options.Board = value;
        } else if (name == "--moves") {
            options.Moves = std::atoi(value.c_str());
        } else if (name == "--corner") {
            TPoint corner;
            if (std::sscanf(value.c_str(), "%d,%d", &corner.X, &corner.Y) != 2) Fail("bad --corner " + value);
            options.Corner = corner;
        } else if (name == "--capture") {
            options.CapturePath = value;
        } else {
            Fail("unknown option " + std::string(name));
        }
    }
    if (options.Board.size() != 81) Fail("--board needs 81 digits");
    return options;
}

void Run(const Options& options) {
    const auto made = MakeDesktop("xcb");
    if (dynamic_cast<PortalDesktop*>(made.get()) == nullptr) Fail("the factory did not pick the portal backend");
    Step("the portal backend, with DISPLAY " + std::string(std::getenv("DISPLAY") ? "set" : "unset"));
    TimingDesktop desktop(*made);

    const auto asked = Clock::now();
    const auto connection = desktop.Connect([&] { return Clock::now() - asked < std::chrono::seconds(90); });
    if (connection != Desktop::Connection::JustGranted)
        Fail("no session: " + desktop.InputProblem().value_or("abandoned"));
    Step("session granted after " +
         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()) + " ms");

    desktop.MovePointer(options.Ref);
    TPoint seen;
    if (!PointerSettlesAt(desktop, options.Ref, seen))
        Fail("pointer sent to " + Text(options.Ref) + ", cursor metadata shows " + Text(seen));
    Step("pointer at the reference point " + Text(seen) + " in the cursor metadata");

    const TPoint corner = options.Corner.value_or(TPoint{options.Ref.X - 53, options.Ref.Y});
    ScreenSettles(desktop, corner, 477);
    THelper helper(desktop);
    if (!helper.Prepare()) Fail("the capture failed: " + desktop.CaptureProblem().value_or("no reason"));
    if (std::abs(helper.MapRect().Left - corner.X) > 1 || std::abs(helper.MapRect().Top - corner.Y) > 1)
        Fail("board rectangle at " + std::to_string(helper.MapRect().Left) + "," + std::to_string(helper.MapRect().Top));
    if (!options.CapturePath.empty()) SavePng(helper.BMP(), options.CapturePath);
    const auto reading = options.Corner ? helper.Reading() : ReadBoard(helper.BMP());
    if (!reading) Fail("no board in the capture");
    if (reading->Text() != options.Board) Fail("the capture reads " + reading->Text());
    Step("the capture at " + std::to_string(helper.MapRect().Left) + "," + std::to_string(helper.MapRect().Top) +
         " shows the board: " + reading->Text());

    helper.SetDigitMap(std::string_view(options.Board));
    helper.SetAutomaticLevel(3);
    desktop.CallMs.clear();
    for (int i = 1; i <= options.Moves; ++i) {
        helper.Run();
        if (const auto& problem = helper.MoveProblem()) Fail("move " + std::to_string(i) + ": " + *problem);
        if (helper.Step().Point.x < 0) Fail("no move " + std::to_string(i));
        if (const auto problem = desktop.InputProblem()) Fail("move " + std::to_string(i) + ": " + *problem);
        if (!PointerSettlesAt(desktop, options.Ref, seen))
            Fail("after move " + std::to_string(i) + " the pointer is at " + Text(seen));
        Step("move " + std::to_string(i) + " " + MoveText(helper.Step()) + ", pointer back at " + Text(seen));
    }

    std::vector<double> ms = desktop.CallMs;
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        std::printf("input calls: %zu, median %.2f ms, worst %.2f ms\n", ms.size(), ms[ms.size() / 2], ms.back());
    }
}

}  // namespace
}  // namespace devyatik

int main(int argc, char** argv) {
    devyatik::Run(devyatik::ParseOptions(argc, argv));
    return 0;
}
