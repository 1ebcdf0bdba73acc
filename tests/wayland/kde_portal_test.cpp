// The window's commands on KDE Plasma's portal, as the stand-in portal
// plays it: streams with no place, sized in device pixels, and absolute
// moves taken relative to the last stream started. The frames are drawn
// here as KWin sends them, from a picture of the desktop in logical pixels;
// where the pointer is and where it clicked is the stand-in desktop's own
// account, never the program's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "image_file.h"
#include "move_plan.h"
#include "portal_desktop.h"
#include "stand_in_portal.h"
#include "window_commands.h"

namespace devyatik {
namespace {

using test::StandInPortal;

// The board the picture shows, as the game it was taken from has it.
constexpr const char* kBoard = "534070000600195040198000060800060003400853001700020006060000280000419605300080079";
constexpr std::uint32_t kDesktopColour = 0xFF3A6EA5u;

struct Monitor {
    int X, Y, Width, Height;
    double Scale;
};

// The desktop: its monitors in logical pixels, the whole-workspace stream's
// scale, and where the game's board lies.
struct Desk {
    const char* Name;
    std::vector<Monitor> Monitors;
    double WorkspaceScale;
    TPoint BoardCorner;

    TRect Workspace() const {
        TRect area{Monitors[0].X, Monitors[0].Y, Monitors[0].X, Monitors[0].Y};
        for (const Monitor& m : Monitors) {
            area.Left = std::min(area.Left, m.X);
            area.Top = std::min(area.Top, m.Y);
            area.Right = std::max(area.Right, m.X + m.Width);
            area.Bottom = std::max(area.Bottom, m.Y + m.Height);
        }
        return area;
    }
    // One cell right of the board's corner, where the user points for "Координаты".
    TPoint Reference() const { return {BoardCorner.X + 53, BoardCorner.Y}; }
    std::string PortalParameters() const {
        std::ostringstream json;
        json << R"({"monitors": [)";
        for (std::size_t i = 0; i < Monitors.size(); ++i) {
            const Monitor& m = Monitors[i];
            json << (i ? ", " : "") << "[" << m.X << ", " << m.Y << ", " << m.Width << ", " << m.Height << ", "
                 << m.Scale << "]";
        }
        json << R"(], "workspace_scale": )" << WorkspaceScale << R"(, "pointer": [)" << Reference().X << ", "
             << Reference().Y << "]}";
        return json.str();
    }
};

// The desktop's picture in logical pixels, its top-left at the workspace's.
Bitmap DeskPicture(const Desk& desk) {
    const TRect area = desk.Workspace();
    Bitmap picture;
    picture.Resize(area.Right - area.Left, area.Bottom - area.Top);
    std::fill(picture.Pixels.begin(), picture.Pixels.end(), kDesktopColour);
    const Bitmap board = LoadImageFile(DEVYATIK_CAPTURES_DIR "/standin-plain.png");
    for (int y = 0; y < board.Height; ++y)
        for (int x = 0; x < board.Width; ++x)
            picture.Pixels[static_cast<std::size_t>(desk.BoardCorner.Y - area.Top + y) * picture.Width +
                           static_cast<std::size_t>(desk.BoardCorner.X - area.Left + x)] = board.Pixel(x, y);
    return picture;
}

// How the cursor metadata keeps up with the pointer: past its first
// `OnTime` moves it may show a move only after this many looks (a stream
// under load), or it never shows the pointer.
struct CursorShow {
    int LateLooks = 0;
    bool Never = false;
    int OnTime = 0;
};

// KWin's side of the streams: each stream's frames, drawn at its scale from
// the desk's picture, and the cursor in a frame's pixels, from where the
// stand-in desktop holds the pointer. What the program makes of them goes
// through the same code as PipeWire's frames.
class KWinFrames final : public MonitorFrames {
public:
    KWinFrames(const Desk& desk, const StandInPortal& portal, std::vector<SharedMonitor> monitors,
               const CursorShow& show)
        : Portal_(portal), Monitors_(std::move(monitors)), Show_(show) {
        const Bitmap picture = DeskPicture(desk);
        const TRect workspace = desk.Workspace();
        for (const SharedMonitor& monitor : Monitors_) {
            Stream stream;
            if (monitor.Node == 70) {
                stream.Area = workspace;
                stream.Scale = desk.WorkspaceScale;
            } else {
                const Monitor& m = desk.Monitors.at(monitor.Node - 60);
                stream.Area = {m.X, m.Y, m.X + m.Width, m.Y + m.Height};
                stream.Scale = m.Scale;
            }
            stream.Width = static_cast<int>(std::lround((stream.Area.Right - stream.Area.Left) * stream.Scale));
            stream.Height = static_cast<int>(std::lround((stream.Area.Bottom - stream.Area.Top) * stream.Scale));
            stream.Bytes.resize(static_cast<std::size_t>(stream.Width) * stream.Height * 4);
            for (int y = 0; y < stream.Height; ++y)
                for (int x = 0; x < stream.Width; ++x) {
                    const int px = stream.Area.Left - workspace.Left + static_cast<int>(x / stream.Scale);
                    const int py = stream.Area.Top - workspace.Top + static_cast<int>(y / stream.Scale);
                    const std::uint32_t argb = picture.Pixel(px, py);
                    std::uint8_t* p = &stream.Bytes[(static_cast<std::size_t>(y) * stream.Width + x) * 4];
                    p[0] = argb & 0xFF, p[1] = argb >> 8 & 0xFF, p[2] = argb >> 16 & 0xFF, p[3] = 0xFF;
                }
            Streams_.push_back(std::move(stream));
        }
    }

    std::vector<SharedMonitor> Monitors() override { return Monitors_; }
    void Relayout(const std::vector<SharedMonitor>& monitors) override { Monitors_ = monitors; }
    bool WaitForFirstFrames(int) override { return true; }
    bool Copy(TPoint topLeft, Bitmap& into) override {
        std::fill(into.Pixels.begin(), into.Pixels.end(), Desktop::kOffScreenColour);
        for (std::size_t i = 0; i < Streams_.size(); ++i) {
            const Stream& s = Streams_[i];
            CopyFromFrame({s.Bytes.data(), s.Width, s.Height, s.Width * 4, FramePixelOrder::BGRx}, Monitors_[i],
                          topLeft, into);
        }
        return true;
    }
    std::optional<TPoint> Pointer() override {
        if (Show_.Never) return std::nullopt;
        const TPoint now = Portal_.Pointer();
        if (now != Moved_) {
            Moved_ = now;
            Looks_ = 0;
            ++Moves_;
        }
        if (Shown_ && Moves_ > Show_.OnTime && ++Looks_ <= Show_.LateLooks) return Shown_;
        Shown_ = InFrame(now);
        return Shown_;
    }
    std::optional<TPoint> InFrame(TPoint at) const {
        for (std::size_t i = 0; i < Streams_.size(); ++i) {
            const Stream& s = Streams_[i];
            if (at.X < s.Area.Left || at.Y < s.Area.Top || at.X >= s.Area.Right || at.Y >= s.Area.Bottom) continue;
            // KWin's cursor metadata: the logical place times the scale, rounded.
            const TPoint inFrame{static_cast<int>(std::floor((at.X - s.Area.Left) * s.Scale + 0.5)),
                                 static_cast<int>(std::floor((at.Y - s.Area.Top) * s.Scale + 0.5))};
            return FramePointToLayout(Monitors_[i], s.Width, s.Height, inFrame);
        }
        return std::nullopt;
    }
    std::optional<std::string> Problem() override { return std::nullopt; }

private:
    struct Stream {
        TRect Area;  // logical
        double Scale = 1;
        int Width = 0, Height = 0;
        std::vector<std::uint8_t> Bytes;  // BGRx
    };
    const StandInPortal& Portal_;
    std::vector<SharedMonitor> Monitors_;
    std::vector<Stream> Streams_;
    const CursorShow& Show_;
    TPoint Moved_{-1, -1};
    int Looks_ = 0;
    int Moves_ = -1;  // the first place seen is no move
    std::optional<TPoint> Shown_;
};

// Keeps what the window was told and offered.
class KeptView final : public WindowView {
public:
    std::u16string AskBoardText(const BoardOffer& offer) override {
        Offered = offer.Text;
        return std::u16string(offer.Text.begin(), offer.Text.end());
    }
    void ShowMessage(MessageKind, std::string_view text) override { Messages.emplace_back(text); }
    void ShowPreview(const Bitmap&) override {}
    void ShowCells(const CellGrid&) override {}
    void ShowCellDigit(int, int, std::uint8_t) override {}
    void ClearMoves() override {}
    void AddMove(std::string_view text, std::string_view) override { Moves.emplace_back(text); }
    void SelectAutomaticLevel(int) override {}

    std::vector<std::string> Messages;
    std::vector<std::string> Moves;
    std::string Offered;
};

class KdePortalTest : public testing::TestWithParam<Desk> {
protected:
    void SetUp() override { Portal_ = std::make_unique<StandInPortal>(GetParam().PortalParameters()); }

    std::unique_ptr<StandInPortal> Portal_;
    CursorShow Show_;
    PortalDesktop Desktop_{RestoreTokenFile({}),
                           [this](int, std::vector<SharedMonitor> monitors, std::string&) {
                               return std::make_unique<KWinFrames>(GetParam(), *Portal_, std::move(monitors), Show_);
                           },
                           StreamChoice::WholeWorkspace};
    KeptView View_;
    WindowCommands Commands_{Desktop_, View_};
};

// From the consent to a move, as a user goes: the scale is learnt without
// leaving the pointer elsewhere, the pointer lands wherever it is sent on
// every monitor, the capture at the pointer reads the whole board, and the
// move's clicks land where its plan put them.
TEST_P(KdePortalTest, PointsCapturesAndClicksLandOnEveryMonitorAndScale) {
    const Desk& desk = GetParam();
    Commands_.Capture();
    ASSERT_EQ(View_.Messages.size(), 1u);
    ASSERT_NE(View_.Messages[0].find("«Координаты» ещё раз"), std::string::npos) << View_.Messages[0];
    EXPECT_NE(Portal_->Calls().at(2).find(R"("multiple": False)"), std::string::npos) << Portal_->Calls().at(2);
    EXPECT_EQ(Portal_->Pointer(), desk.Reference());

    for (const Monitor& m : desk.Monitors)
        for (const TPoint to : {TPoint{m.X, m.Y}, TPoint{m.X + m.Width - 1, m.Y + m.Height - 1},
                                TPoint{m.X + m.Width / 3, m.Y + m.Height / 2}}) {
            Desktop_.MovePointer(to);
            EXPECT_EQ(Portal_->Pointer(), to) << "sent to " << to.X << "," << to.Y;
            EXPECT_EQ(Desktop_.PointerPosition(), to) << "sent to " << to.X << "," << to.Y;
        }

    Desktop_.MovePointer(desk.Reference());
    Commands_.Capture();
    EXPECT_EQ(View_.Messages.size(), 1u) << View_.Messages.back();
    EXPECT_EQ(Commands_.Helper().MapRect().Left, desk.BoardCorner.X);
    EXPECT_EQ(Commands_.Helper().MapRect().Top, desk.BoardCorner.Y);
    Commands_.LoadBoard();
    EXPECT_EQ(View_.Offered, kBoard);

    Commands_.ChooseAutomaticLevel(3);
    const std::size_t clicksBefore = Portal_->Clicks().size();
    Commands_.MakeMove();
    ASSERT_EQ(View_.Moves.size(), 1u) << View_.Messages.back();
    const TCellInfo step = Commands_.Helper().Step();
    const MovePlan plan = PlanMove(TAutomaticLevel::alLevel3,
                                   TRect{desk.BoardCorner.X, desk.BoardCorner.Y, desk.BoardCorner.X + 477,
                                         desk.BoardCorner.Y + 477},
                                   {step.Point.x, step.Point.y}, step.Value);
    std::vector<TPoint> planned;
    TPoint at;
    for (const MouseStep& s : plan) {
        if (s.action == MouseStep::Action::MoveTo) at = s.point;
        if (s.action == MouseStep::Action::LeftDown) planned.push_back(at);
    }
    const std::vector<TPoint> clicks = Portal_->Clicks();
    EXPECT_EQ(std::vector<TPoint>(clicks.begin() + static_cast<std::ptrdiff_t>(clicksBefore), clicks.end()), planned);
    EXPECT_EQ(Portal_->Pointer(), desk.Reference());
}

INSTANTIATE_TEST_SUITE_P(
    Portal, KdePortalTest,
    testing::Values(Desk{"OneMonitor", {{0, 0, 800, 600, 1}}, 1, {100, 60}},
                    Desk{"TwoMonitorsSideBySide", {{0, 0, 800, 600, 1}, {800, 0, 1024, 768, 1}}, 1, {1100, 200}},
                    Desk{"OneMonitorAt200", {{0, 0, 640, 520, 2}}, 2, {100, 20}},
                    Desk{"OneMonitorAt150", {{0, 0, 800, 600, 1.5}}, 1.5, {200, 60}},
                    Desk{"SecondMonitorAt200", {{0, 0, 800, 600, 1}, {800, 0, 640, 520, 2}}, 2, {900, 20}},
                    Desk{"WorkspaceInLogicalPixels", {{0, 0, 800, 600, 1}, {800, 0, 640, 520, 2}}, 1, {900, 20}}),
    [](const testing::TestParamInfo<Desk>& row) { return std::string(row.param.Name); });

// A cursor the stream shows late is waited for and sent again, and the
// scale comes out right; one it never shows, or shows too late, leaves the
// scale unknown: the session is not taken, the message says why, and the
// pointer is back where it was whenever one of its moves was seen.
struct ScaleRow {
    const char* Name;
    CursorShow Show;
    bool Granted;
    bool PointerBack;
};

class KdeScaleTest : public testing::TestWithParam<ScaleRow> {
protected:
    const Desk Desk_{"SecondMonitorAt200", {{0, 0, 800, 600, 1}, {800, 0, 640, 520, 2}}, 2, {900, 20}};
    std::unique_ptr<StandInPortal> Portal_ = std::make_unique<StandInPortal>(Desk_.PortalParameters());
    CursorShow Show_ = GetParam().Show;
    PortalDesktop Desktop_{RestoreTokenFile({}),
                           [this](int, std::vector<SharedMonitor> monitors, std::string&) {
                               return std::make_unique<KWinFrames>(Desk_, *Portal_, std::move(monitors), Show_);
                           },
                           StreamChoice::WholeWorkspace};
};

TEST_P(KdeScaleTest, TheScaleIsMeasuredOrTheSessionRefused) {
    const ScaleRow& row = GetParam();
    const Desktop::Connection connection = Desktop_.Connect([] { return true; });
    if (!row.Granted) {
        EXPECT_EQ(connection, Desktop::Connection::Failed);
        EXPECT_NE(Desktop_.InputProblem().value_or("").find("масштаб монитора не измерен"), std::string::npos)
            << Desktop_.InputProblem().value_or("");
        if (row.PointerBack) {
            EXPECT_EQ(Portal_->Pointer(), Desk_.Reference());
        }
        return;
    }
    ASSERT_EQ(connection, Desktop::Connection::JustGranted) << Desktop_.InputProblem().value_or("");
    Show_ = {};
    EXPECT_EQ(Portal_->Pointer(), Desk_.Reference());
    for (const Monitor& m : Desk_.Monitors) {
        const TPoint to{m.X + m.Width / 3, m.Y + m.Height / 2};
        Desktop_.MovePointer(to);
        EXPECT_EQ(Portal_->Pointer(), to);
        EXPECT_EQ(Desktop_.PointerPosition(), to);
    }
}

INSTANTIATE_TEST_SUITE_P(Cursor, KdeScaleTest,
                         testing::Values(ScaleRow{"Late", {150, false, 0}, true, true},
                                         ScaleRow{"SecondMoveTooLate", {100000, false, 1}, false, true},
                                         ScaleRow{"TooLate", {100000, false, 0}, false, false},
                                         ScaleRow{"Never", {0, true, 0}, false, false}),
                         [](const testing::TestParamInfo<ScaleRow>& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace devyatik
