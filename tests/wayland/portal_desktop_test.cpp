// The portal backend against a stand-in portal on a private session bus:
// the exact calls it makes, the buttons and coordinates it sends, and what
// it says when the desktop will not or cannot let it work.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "automatic_level.h"
#include "move_plan.h"
#include "portal_desktop.h"
#include "stand_in_portal.h"

namespace devyatik {

// Outcomes by name in a failure's message, not as bytes.
void PrintTo(Desktop::Connection connection, std::ostream* out) {
    constexpr const char* kNames[] = {"Ready", "JustGranted", "Failed", "Abandoned"};
    *out << kNames[static_cast<int>(connection)];
}

namespace {

using test::StandInPortal;

// Pictures and a pointer that the test sets, in place of PipeWire.
struct FakeScreen {
    int Opened = 0;
    int Remote = -1;
    std::vector<SharedMonitor> Monitors;
    std::optional<TPoint> Pointer;
    bool SendsFrames = true;
    int FirstFramesAfterMs = 0;  // counted in the waits asked for, not on the clock
    int WaitedMs = 0;
    std::optional<TPoint> CopiedAt;
};

class FakeFrames final : public MonitorFrames {
public:
    explicit FakeFrames(std::shared_ptr<FakeScreen> screen) : Screen_(std::move(screen)) {}
    std::vector<SharedMonitor> Monitors() override { return Screen_->Monitors; }
    void Relayout(const std::vector<SharedMonitor>& monitors) override { Screen_->Monitors = monitors; }
    bool WaitForFirstFrames(int milliseconds) override {
        Screen_->WaitedMs += milliseconds;
        return Screen_->SendsFrames && Screen_->WaitedMs >= Screen_->FirstFramesAfterMs;
    }
    bool Copy(TPoint topLeft, Bitmap& into) override {
        Screen_->CopiedAt = topLeft;
        std::fill(into.Pixels.begin(), into.Pixels.end(), 0xFF123456u);
        return true;
    }
    std::optional<TPoint> Pointer() override { return Screen_->Pointer; }
    std::optional<std::string> Problem() override { return std::nullopt; }

private:
    std::shared_ptr<FakeScreen> Screen_;
};

PortalDesktop::OpenFrames FakeFramesOn(const std::shared_ptr<FakeScreen>& screen) {
    return [screen](int remote, std::vector<SharedMonitor> monitors, std::string&) {
        ++screen->Opened;
        screen->Remote = remote;
        screen->Monitors = std::move(monitors);
        return std::make_unique<FakeFrames>(screen);
    };
}

const Desktop::KeepWaiting kWaitForever = [] { return true; };

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class PortalDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        TokenFolder_ = std::filesystem::temp_directory_path() /
                       ("devyatik-portal-test-" + std::to_string(getpid()) + "-" +
                        testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(TokenFolder_);
    }
    void TearDown() override { std::filesystem::remove_all(TokenFolder_); }

    std::unique_ptr<PortalDesktop> MakeDesktop() {
        return std::make_unique<PortalDesktop>(RestoreTokenFile(TokenFile()), FakeFramesOn(Screen_));
    }
    std::filesystem::path TokenFile() const { return TokenFolder_ / "portal-restore-token"; }

    std::shared_ptr<FakeScreen> Screen_ = std::make_shared<FakeScreen>();
    std::filesystem::path TokenFolder_;
};

constexpr const char* kSession = "/org/freedesktop/portal/desktop/session/C/devyatik1";

TEST_F(PortalDesktopTest, AsksOnceForPointerAndMonitorsInOneSession) {
    StandInPortal portal;
    auto desktop = MakeDesktop();
    EXPECT_FALSE(desktop->InputProblem());  // nothing asked, nothing known yet
    EXPECT_EQ(portal.Calls().size(), 0u);

    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted) << *desktop->InputProblem();
    EXPECT_EQ(Lines(portal.Calls()),
              Lines({R"(CreateSession {"handle_token": "devyatik2", "session_handle_token": "devyatik1"})",
                     std::string("SelectDevices \"") + kSession + R"(" {"handle_token": "devyatik3", "types": 3})",
                     std::string("SelectSources \"") + kSession +
                         R"(" {"handle_token": "devyatik4", "types": 1, "multiple": True, "cursor_mode": 4})",
                     std::string("Start \"") + kSession + R"(" "" {"handle_token": "devyatik5"})",
                     std::string("OpenPipeWireRemote \"") + kSession + "\" {}"}));
    EXPECT_FALSE(desktop->InputProblem());
    EXPECT_EQ(Screen_->Opened, 1);
    EXPECT_GE(Screen_->Remote, 0);
    ASSERT_EQ(Screen_->Monitors.size(), 1u);
    EXPECT_EQ(Screen_->Monitors[0].Node, 42u);
    EXPECT_EQ(Screen_->Monitors[0].Width, 1280);

    portal.Forget();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Ready);
    EXPECT_EQ(portal.Calls().size(), 0u);
}

// A whole move at the highest level: absolute moves on the monitor's
// stream (as doubles, which the portal insists on), the left button
// (BTN_LEFT) down and up, and the pointer put back where the cursor
// metadata last showed it.
TEST_F(PortalDesktopTest, CarriesOutAMoveWithAbsoluteMovesAndTheLeftButton) {
    StandInPortal portal;
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    Screen_->Pointer = TPoint{640, 20};
    portal.Forget();

    CarryOut(PlanMove(TAutomaticLevel::alLevel3, TRect{100, 200, 577, 677}, {4, 3}, 7), *desktop);

    const std::string motion = std::string("NotifyPointerMotionAbsolute \"") + kSession + "\" {} 42 ";
    const std::string button = std::string("NotifyPointerButton \"") + kSession + "\" {} 272 ";
    EXPECT_EQ(Lines(portal.Calls()),
              Lines({motion + "dbus.Double(338.0) dbus.Double(385.0)", button + "1", button + "0",
                     motion + "dbus.Double(308.0) dbus.Double(415.0)", button + "1", button + "0",
                     motion + "dbus.Double(640.0) dbus.Double(20.0)"}));
    EXPECT_FALSE(desktop->InputProblem());
}

// A digit is typed as its keysym, pressed and let go; a session granted
// without the keyboard types nothing and says why.
TEST_F(PortalDesktopTest, TypesADigitOnlyWithTheKeyboardGranted) {
    {
        StandInPortal portal(R"({"granted_devices": 3})");
        auto desktop = MakeDesktop();
        ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
        portal.Forget();
        desktop->TypeDigit(7);
        const std::string key = std::string("NotifyKeyboardKeysym \"") + kSession + "\" {} 55 ";
        EXPECT_EQ(Lines(portal.Calls()), Lines({key + "1", key + "0"}));
        EXPECT_FALSE(desktop->InputProblem());
    }
    StandInPortal portal;
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    portal.Forget();
    desktop->TypeDigit(7);
    for (const std::string& call : portal.Calls()) EXPECT_EQ(call.find("Keysym"), std::string::npos) << call;
    ASSERT_TRUE(desktop->InputProblem());
    EXPECT_NE(desktop->InputProblem()->find("не к клавиатуре"), std::string::npos);
}

TEST_F(PortalDesktopTest, SendsEachPointToTheMonitorHoldingItInThatMonitorsPixels) {
    StandInPortal portal(R"({"streams": [[42, 0, 0, 1280, 800], [43, 1280, -200, 1920, 1080]]})");
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    portal.Forget();

    desktop->MovePointer({1300, 50});
    desktop->MovePointer({100, 700});
    desktop->MovePointer({-40, 900});  // off every monitor: stops at the nearest one's edge

    const std::string motion = std::string("NotifyPointerMotionAbsolute \"") + kSession + "\" {} ";
    EXPECT_EQ(Lines(portal.Calls()),
              Lines({motion + "43 dbus.Double(20.0) dbus.Double(250.0)",
                     motion + "42 dbus.Double(100.0) dbus.Double(700.0)",
                     motion + "42 dbus.Double(0.0) dbus.Double(799.0)"}));
}

// The board's place comes from the pointer, so a capture while no shared
// monitor shows it would take a stale place.
TEST_F(PortalDesktopTest, CapturesOnlyWhileAMonitorShowsThePointer) {
    StandInPortal portal;
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    ASSERT_TRUE(desktop->CaptureProblem());
    EXPECT_NE(desktop->CaptureProblem()->find("не на мониторе"), std::string::npos) << *desktop->CaptureProblem();
    EXPECT_FALSE(desktop->InputProblem());

    Screen_->Pointer = TPoint{500, 300};
    EXPECT_FALSE(desktop->CaptureProblem());
    EXPECT_EQ(desktop->PointerPosition(), (TPoint{500, 300}));
    Bitmap picture;
    picture.Resize(477, 477);
    EXPECT_TRUE(desktop->CopyScreen({447, 300}, picture));
    EXPECT_EQ(Screen_->CopiedAt, (TPoint{447, 300}));
}

TEST_F(PortalDesktopTest, NamesTheAskingWindowAsTheDialogsParent) {
    StandInPortal portal;
    auto desktop = MakeDesktop();
    desktop->SetAskingWindow("x11:3a0000b");
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    EXPECT_EQ(portal.Calls().at(3), std::string("Start \"") + kSession + R"(" "x11:3a0000b" {"handle_token": "devyatik5"})");
}

TEST_F(PortalDesktopTest, AcceptsTheSessionHandleAsAnObjectPath) {
    StandInPortal portal(R"({"session_handle_type": "o"})");
    auto desktop = MakeDesktop();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
}

struct Refusal {
    const char* Name;
    const char* Parameters;
    const char* Says;  // a phrase the user's message must hold
};

class PortalRefusalTest : public PortalDesktopTest, public testing::WithParamInterface<Refusal> {};

// Whatever stops the session, the user reads what happened and what to do,
// and no input is sent into a session that does not exist.
TEST_P(PortalRefusalTest, SaysWhyAndSendsNothing) {
    StandInPortal portal(GetParam().Parameters);
    auto desktop = MakeDesktop();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Failed);
    ASSERT_TRUE(desktop->InputProblem());
    EXPECT_NE(desktop->InputProblem()->find(GetParam().Says), std::string::npos) << *desktop->InputProblem();
    EXPECT_EQ(desktop->CaptureProblem(), desktop->InputProblem());
    EXPECT_EQ(Screen_->Opened, 0);

    portal.Forget();
    desktop->MovePointer({10, 10});
    desktop->LeftDown();
    desktop->LeftUp();
    Bitmap picture;
    picture.Resize(477, 477);
    EXPECT_FALSE(desktop->CopyScreen({0, 0}, picture));
    EXPECT_EQ(portal.Calls().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, PortalRefusalTest,
    testing::Values(Refusal{"DialogCancelled", R"({"start_response": 1})", "отклонено или закрыто"},
                    Refusal{"RemoteInteractionSwitchedOff", R"({"granted_devices": 0})",
                            "«Разрешить удалённое взаимодействие»"},
                    Refusal{"NoMonitorChosen", R"({"streams": []})", "ни к одному монитору"},
                    Refusal{"RequestEndedOtherwise", R"({"start_response": 2})", "Start: the desktop ended"},
                    Refusal{"NoRemoteDesktopAsOnWlroots", R"({"remote_desktop": false})", "sway"},
                    Refusal{"NoPointerDevice", R"({"available_device_types": 1})", "не даёт управлять мышью"},
                    Refusal{"NoCursorMetadata", R"({"available_cursor_modes": 3})", "положением указателя"},
                    Refusal{"OldScreenCast", R"({"screencast_version": 1})", "положением указателя"},
                    Refusal{"FailingCall", R"({"fail_method": "SelectSources"})", "SelectSources"}),
    [](const testing::TestParamInfo<Refusal>& tested) { return std::string(tested.param.Name); });

TEST_F(PortalDesktopTest, NamesTheMissingPortal) {
    ASSERT_FALSE(test::PortalNameOwned());
    auto desktop = MakeDesktop();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Failed);
    ASSERT_TRUE(desktop->InputProblem());
    EXPECT_NE(desktop->InputProblem()->find("xdg-desktop-portal"), std::string::npos) << *desktop->InputProblem();
}

TEST_F(PortalDesktopTest, FramesThatNeverComeAreAProblemNotASilentBlackScreen) {
    StandInPortal portal;
    Screen_->SendsFrames = false;
    auto desktop = MakeDesktop();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Failed);
    ASSERT_TRUE(desktop->CaptureProblem());
    EXPECT_NE(desktop->CaptureProblem()->find("PipeWire"), std::string::npos) << *desktop->CaptureProblem();
    EXPECT_EQ(portal.Calls().back(), std::string("Session.Close \"") + kSession + "\"");
}

struct FirstFramesCase {
    const char* Name;
    int FirstFramesAfterMs;
    // How many times, once the pictures are awaited, the window says to
    // keep waiting before it is closed; -1 for always.
    int WindowOpenForChecks;
    Desktop::Connection Expected;
};

class FirstFramesTest : public PortalDesktopTest, public testing::WithParamInterface<FirstFramesCase> {};

// Once the user has said yes, the session is not thrown away while its
// pictures are on their way: the next command would have to ask again,
// and the user would see a second consent dialog. Pictures 3.6 s late were
// seen with both cores busy. Only the window, closed meanwhile, ends it.
TEST_P(FirstFramesTest, AGrantedSessionWaitsForItsPicturesAndIsNotAskedForAgain) {
    const FirstFramesCase& c = GetParam();
    StandInPortal portal;
    Screen_->FirstFramesAfterMs = c.FirstFramesAfterMs;
    auto desktop = MakeDesktop();
    int checks = 0;
    const Desktop::KeepWaiting window = [&] {
        if (c.WindowOpenForChecks < 0 || Screen_->WaitedMs == 0) return true;
        return ++checks <= c.WindowOpenForChecks;
    };

    EXPECT_EQ(desktop->Connect(window), c.Expected) << desktop->InputProblem().value_or("");
    EXPECT_FALSE(desktop->InputProblem()) << *desktop->InputProblem();
    if (c.Expected == Desktop::Connection::Abandoned) {
        ASSERT_FALSE(portal.Calls().empty());
        EXPECT_EQ(portal.Calls().back(), std::string("Session.Close \"") + kSession + "\"");
        return;
    }
    portal.Forget();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Ready);
    EXPECT_EQ(Lines(portal.Calls()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Portal, FirstFramesTest,
    testing::Values(FirstFramesCase{"AtOnce", 0, -1, Desktop::Connection::JustGranted},
                    FirstFramesCase{"FourSecondsLate", 4000, -1, Desktop::Connection::JustGranted},
                    FirstFramesCase{"TenSecondsLate", 10000, -1, Desktop::Connection::JustGranted},
                    FirstFramesCase{"WindowClosedMeanwhile", 4000, 3, Desktop::Connection::Abandoned}),
    [](const testing::TestParamInfo<FirstFramesCase>& row) { return std::string(row.param.Name); });

// The real PipeWire side, on the stand-in's connection whose far end is
// closed: a clear problem, no hang and no crash.
TEST_F(PortalDesktopTest, ADeadPipeWireConnectionIsAProblem) {
    StandInPortal portal;
    PortalDesktop desktop{RestoreTokenFile(TokenFile())};
    EXPECT_EQ(desktop.Connect(kWaitForever), Desktop::Connection::Failed);
    ASSERT_TRUE(desktop.CaptureProblem());
    EXPECT_NE(desktop.CaptureProblem()->find("PipeWire"), std::string::npos) << *desktop.CaptureProblem();
}

// The window stops waiting (it was closed): the request is withdrawn and
// the session ended, and nothing is reported as a problem.
TEST_F(PortalDesktopTest, AWindowThatStopsWaitingWithdrawsTheRequest) {
    StandInPortal portal(R"({"response_delay_ms": 10000})");
    auto desktop = MakeDesktop();
    int asked = 0;
    EXPECT_EQ(desktop->Connect([&asked] { return ++asked < 5; }), Desktop::Connection::Abandoned);
    EXPECT_EQ(asked, 5);
    EXPECT_FALSE(desktop->InputProblem());
    ASSERT_FALSE(portal.Calls().empty());
    EXPECT_EQ(portal.Calls().back(), R"(Request.Close "/org/freedesktop/portal/desktop/request/C/devyatik2")");
}

// A portal that answers nothing, not even the withdrawal of its request:
// the window is told after the quiet limit (10 s) and a bounded try at
// closing, not after sd-bus's 25-s default on top of it.
TEST_F(PortalDesktopTest, AStuckPortalIsGivenUpWithoutAFreeze) {
    StandInPortal portal(R"({"response_delay_ms": 60000, "close_delay_ms": 40000})");
    auto desktop = MakeDesktop();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::Failed);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(desktop->InputProblem());
    EXPECT_NE(desktop->InputProblem()->find("did not answer"), std::string::npos) << *desktop->InputProblem();
    EXPECT_LT(waited, std::chrono::seconds(20));
}

TEST_F(PortalDesktopTest, ASessionTheDesktopEndedIsAskedForAnew) {
    StandInPortal portal;
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    portal.CloseSession(portal.SessionPath());
    portal.Forget();

    desktop->MovePointer({10, 10});
    EXPECT_EQ(portal.Calls().size(), 0u);
    ASSERT_TRUE(desktop->InputProblem());
    EXPECT_NE(desktop->InputProblem()->find("закончил сеанс"), std::string::npos) << *desktop->InputProblem();

    EXPECT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    EXPECT_FALSE(desktop->InputProblem());
    ASSERT_FALSE(portal.Calls().empty());
    EXPECT_TRUE(portal.Calls().front().starts_with("CreateSession")) << portal.Calls().front();
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PortalDesktopTest, KeepsTheRestoreTokenWherePermissionsPersist) {
    {
        StandInPortal portal(R"({"remote_desktop_version": 2})");
        auto desktop = MakeDesktop();
        ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
        EXPECT_EQ(portal.Calls().at(1), std::string("SelectDevices \"") + kSession +
                                            R"(" {"handle_token": "devyatik3", "types": 3, "persist_mode": 2})");
    }
    EXPECT_EQ(FileText(TokenFile()), "portal-mock-restore-token\n");
    struct stat status {};
    ASSERT_EQ(stat(TokenFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    StandInPortal portal(R"({"remote_desktop_version": 2})");
    auto desktop = MakeDesktop();
    ASSERT_EQ(desktop->Connect(kWaitForever), Desktop::Connection::JustGranted);
    EXPECT_EQ(portal.Calls().at(1),
              std::string("SelectDevices \"") + kSession +
                  R"(" {"handle_token": "devyatik3", "types": 3, "persist_mode": 2, "restore_token": "portal-mock-restore-token"})");
}

}  // namespace
}  // namespace devyatik
