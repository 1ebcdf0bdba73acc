// The window's commands on the portal backend: when the desktop is asked,
// what the user is told, and that automation never looks on when it is off.
#include <gtest/gtest.h>

#include <memory>

#include "image_file.h"

#include "portal_desktop.h"
#include "stand_in_portal.h"
#include "window_commands.h"

namespace devyatik {
namespace {

using test::StandInPortal;

class RecordingView final : public WindowView {
public:
    std::u16string AskBoardText(const BoardOffer&) override { return {}; }
    void ShowMessage(MessageKind, std::string_view text) override { Messages.emplace_back(text); }
    void ShowPreview(const Bitmap&) override { ++Previews; }
    void ShowCells(const CellGrid&) override {}
    void ShowCellDigit(int, int, std::uint8_t) override {}
    void ClearMoves() override {}
    void AddMove(std::string_view text, std::string_view) override { Moves.emplace_back(text); }
    void SelectAutomaticLevel(int index) override { Level = index; }
    bool KeepResponsive() override {
        ++KeptResponsive;
        return true;
    }

    std::vector<std::string> Messages;
    std::vector<std::string> Moves;
    int Previews = 0;
    int Level = -1;
    int KeptResponsive = 0;
};

// A game's board of 53-px cells on a white screen, its corner at
// (247, 200), and a pointer resting one cell right of it.
class StillScreen final : public MonitorFrames {
public:
    explicit StillScreen(std::vector<SharedMonitor> monitors)
        : Monitors_(std::move(monitors)), Board_(LoadImageFile(DEVYATIK_CAPTURES_DIR "/standin-plain.png")) {}
    std::vector<SharedMonitor> Monitors() override { return Monitors_; }
    void Relayout(const std::vector<SharedMonitor>& monitors) override { Monitors_ = monitors; }
    bool WaitForFirstFrames(int) override { return true; }
    bool Copy(TPoint topLeft, Bitmap& into) override {
        for (int y = 0; y < into.Height; ++y)
            for (int x = 0; x < into.Width; ++x) {
                const int bx = topLeft.X + x - kCorner.X, by = topLeft.Y + y - kCorner.Y;
                const bool onBoard = bx >= 0 && by >= 0 && bx < Board_.Width && by < Board_.Height;
                into.Pixels[static_cast<std::size_t>(y * into.Width + x)] = onBoard ? Board_.Pixel(bx, by) : 0xFFFFFFFFu;
            }
        return true;
    }
    std::optional<TPoint> Pointer() override { return TPoint{300, 200}; }
    std::optional<std::string> Problem() override { return std::nullopt; }

    static constexpr TPoint kCorner{247, 200};

private:
    std::vector<SharedMonitor> Monitors_;
    Bitmap Board_;
};

class WindowOnPortalTest : public testing::Test {
protected:
    PortalDesktop Desktop_{RestoreTokenFile({}), [](int, std::vector<SharedMonitor> monitors, std::string&) {
                               return std::make_unique<StillScreen>(std::move(monitors));
                           }};
    RecordingView View_;
    WindowCommands Commands_{Desktop_, View_};
};

TEST_F(WindowOnPortalTest, ARefusedDialogTakesTheLevelBackAndSaysHowToAllow) {
    // Answers that take a moment, as a person's do, so that there is a wait to keep painting through.
    StandInPortal portal(R"({"granted_devices": 0, "response_delay_ms": 100})");
    Commands_.ChooseAutomaticLevel(3);
    EXPECT_EQ(View_.Level, 0);
    EXPECT_EQ(Commands_.Helper().AutomaticLevel(), TAutomaticLevel::alNone);
    ASSERT_EQ(View_.Messages.size(), 1u);
    EXPECT_TRUE(View_.Messages[0].starts_with("Автоматизация недоступна.")) << View_.Messages[0];
    EXPECT_NE(View_.Messages[0].find("«Разрешить удалённое взаимодействие»"), std::string::npos);
    EXPECT_GT(View_.KeptResponsive, 0);  // the window painted while the portal was asked
}

// The first capture asks the desktop; the pointer has been on the dialog
// since, so that capture is not taken, and the next one is.
TEST_F(WindowOnPortalTest, TheCaptureThatStartsTheSessionAsksForTheNextOne) {
    StandInPortal portal;
    Commands_.Capture();
    EXPECT_EQ(View_.Previews, 0);
    ASSERT_EQ(View_.Messages.size(), 1u);
    EXPECT_NE(View_.Messages[0].find("«Координаты» ещё раз"), std::string::npos) << View_.Messages[0];

    Commands_.Capture();
    EXPECT_EQ(View_.Previews, 1);
    EXPECT_EQ(View_.Messages.size(), 1u);
    EXPECT_EQ(Commands_.Helper().MapRect().Left, 300 - 53);
}

// The board StillScreen shows.
constexpr const char* kBoard = "534070000600195040198000060800060003400853001700020006060000280000419605300080079";

// Through the desktop's dialog (the first capture asks, the second copies)
// to a capture that found the board.
void CaptureTheBoard(WindowCommands& commands, RecordingView& view) {
    commands.Capture();
    commands.Capture();
    view.Messages.clear();
}

// Access revoked between moves and not to be had again: the move is not
// made here either, so the two boards stay alike, and the level goes back
// to none.
TEST_F(WindowOnPortalTest, AMoveTheMouseCannotMakeIsNotMadeHereEither) {
    auto portal = std::make_unique<StandInPortal>();
    CaptureTheBoard(Commands_, View_);
    Commands_.Helper().SetDigitMap(std::string_view(kBoard));
    Commands_.ChooseAutomaticLevel(3);
    ASSERT_EQ(Commands_.Helper().AutomaticLevel(), TAutomaticLevel::alLevel3);
    ASSERT_TRUE(View_.Messages.empty());
    portal->CloseSession(portal->SessionPath());
    portal.reset();

    const auto before = Commands_.Helper().Cells();
    Commands_.MakeMove();
    EXPECT_TRUE(View_.Moves.empty());
    EXPECT_EQ(Commands_.Helper().Cells(), before);
    EXPECT_EQ(View_.Level, 0);
    ASSERT_EQ(View_.Messages.size(), 1u);
    EXPECT_TRUE(View_.Messages[0].starts_with("Автоматизация недоступна, ход не сделан.")) << View_.Messages[0];
}

// Revoked, then allowed again: the next move asks and goes ahead.
TEST_F(WindowOnPortalTest, AMoveAfterRevokedAccessAsksAgain) {
    StandInPortal portal;
    CaptureTheBoard(Commands_, View_);
    Commands_.Helper().SetDigitMap(std::string_view(kBoard));
    Commands_.ChooseAutomaticLevel(2);
    portal.CloseSession(portal.SessionPath());
    portal.Forget();

    Commands_.MakeMove();
    EXPECT_EQ(View_.Moves.size(), 1u);
    EXPECT_TRUE(View_.Messages.empty());
    const auto calls = portal.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.front().starts_with("CreateSession"));
    EXPECT_TRUE(calls.back().starts_with("NotifyPointerMotionAbsolute")) << calls.back();
}

}  // namespace
}  // namespace devyatik
