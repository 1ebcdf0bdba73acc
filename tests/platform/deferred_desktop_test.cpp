// The desktop made on first use: nothing is made before a call needs it,
// every call reaches the one backend made (a call left to Desktop's own
// default would silently do nothing), and the asking window given at
// start-up still reaches a backend made later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "deferred_desktop.h"
#include "recording_desktop.h"

namespace devyatik {
namespace {

// Counts the backends made and keeps the last one for the test to look into.
struct Maker {
    int made = 0;
    // Does not own the backend. It is good only while the DeferredDesktop that was given the
    // backend is alive.
    RecordingDesktop* last = nullptr;

    DeferredDesktop::Make Function() {
        // Captures this Maker by address, so the Maker must outlive the desktop that holds the
        // function. The tests declare it first for that reason.
        return [this] {
            ++made;
            auto desktop = std::make_unique<RecordingDesktop>(TPoint{7, 8});
            // Both problems are set so that a forwarded answer can be told from an empty one,
            // which the rows below would turn into "-".
            desktop->inputProblem = "no input";
            desktop->captureProblem = "no capture";
            // Taken before the return, which hands ownership to the caller.
            last = desktop.get();
            return desktop;
        };
    }
};

TEST(DeferredDesktop, MakesTheBackendOnlyWhenACallNeedsIt) {
    Maker maker;
    DeferredDesktop desktop(maker.Function());
    // Giving the window handle is not a call that needs the backend: the handle has to wait
    // without causing one to be made.
    desktop.SetAskingWindow("x11:1a");
    EXPECT_FALSE(desktop.Made());
    EXPECT_EQ(maker.made, 0);
}

TEST(DeferredDesktop, EveryCallReachesTheOneBackend) {
    const struct {
        const char* name;
        // Rows that end in a comma and "" make the call, drop its result and return an empty
        // string, so those calls are judged by the log alone.
        std::function<std::string(Desktop&)> call;  // what the call returned, or ""
        std::string returned;
        // When this is empty the log is not compared, and the returned value is the only evidence
        // that the call arrived.
        std::string logged;  // the backend's log line, or ""
    } cases[] = {
        {"Connect", [](Desktop& d) { return std::to_string(static_cast<int>(d.Connect([] { return true; }))); }, "0",
         ""},
        {"InputProblem", [](Desktop& d) { return d.InputProblem().value_or("-"); }, "no input", ""},
        {"CaptureProblem", [](Desktop& d) { return d.CaptureProblem().value_or("-"); }, "no capture", ""},
        {"PointerPosition", [](Desktop& d) { return std::to_string(d.PointerPosition().X); }, "7", "pointer 7,8"},
        {"MovePointer", [](Desktop& d) { return d.MovePointer({3, 4}), ""; }, "", "move 3,4"},
        {"LeftDown", [](Desktop& d) { return d.LeftDown(), ""; }, "", "down"},
        {"LeftUp", [](Desktop& d) { return d.LeftUp(), ""; }, "", "up"},
        {"TypeDigit", [](Desktop& d) { return d.TypeDigit(5), ""; }, "", "key 5"},
        {"ActivateWindowAt", [](Desktop& d) { return d.ActivateWindowAt({5, 6}), ""; }, "", "activate 5,6"},
        {"Wait", [](Desktop& d) { return d.Wait(400), ""; }, "", "wait 400"},
        {"CopyScreen",
         [](Desktop& d) {
             // The size of this bitmap is what appears as 2x2 in the expected log line.
             Bitmap into;
             into.Resize(2, 2);
             return std::string(d.CopyScreen({1, 1}, into) ? "copied" : "not copied");
         },
         "not copied", "copy 1,1 2x2"},
        {"MonitorAt", [](Desktop& d) { return std::to_string(d.MonitorAt({1, 1}).value_or(TRect{}).Right); }, "1920",
         ""},
    };
    for (const auto& row : cases) {
        // A new maker and desktop for each row make its call the first one, the one that has to
        // bring the backend into being. With a shared desktop, only the first row would test that.
        Maker maker;
        DeferredDesktop desktop(maker.Function());
        EXPECT_EQ(row.call(desktop), row.returned) << row.name;
        // The repeat shows that the backend is kept: the count of backends must still be 1, and
        // the one log must hold the line twice.
        EXPECT_EQ(row.call(desktop), row.returned) << row.name << ", called again";
        EXPECT_EQ(maker.made, 1) << row.name;
        // ASSERT and not EXPECT, because the log is read through this pointer next.
        ASSERT_NE(maker.last, nullptr) << row.name;
        if (!row.logged.empty()) {
            EXPECT_EQ(maker.last->log, (std::vector<std::string>{row.logged, row.logged})) << row.name;
        }
    }
}

// Records the handle it is given; all else does nothing.
class AskingRecorder final : public Desktop {
public:
    // Keeps a reference to the test's own vector, since the recorder itself is made and owned out
    // of the test's reach. The vector must outlive it.
    explicit AskingRecorder(std::vector<std::string>& handles) : handles_(handles) {}
    void SetAskingWindow(std::string handle) override { handles_.push_back(std::move(handle)); }
    std::optional<std::string> InputProblem() const override { return std::nullopt; }
    std::optional<std::string> CaptureProblem() const override { return std::nullopt; }
    TPoint PointerPosition() override { return {}; }
    bool MovePointer(TPoint) override { return true; }
    bool LeftDown() override { return true; }
    bool LeftUp() override { return true; }
    bool TypeDigit(int) override { return true; }
    void Wait(int) override {}
    bool CopyScreen(TPoint, Bitmap&) override { return false; }

private:
    std::vector<std::string>& handles_;
};

TEST(DeferredDesktop, TheAskingWindowReachesTheBackendWhenMadeOrAfter) {
    const struct {
        const char* name;
        std::vector<std::string> givenBefore;  // before the first call
        std::vector<std::string> givenAfter;
        // Handles in the order the backend got them. Of several given before it exists only the
        // last arrives, so "x11:1a" then "x11:2b" gives just "x11:2b"; one given afterwards is
        // passed on as well. With none given, the backend must not be told of an empty handle.
        std::vector<std::string> reached;
    } cases[] = {
        {"none", {}, {}, {}},
        {"at start-up", {"x11:1a"}, {}, {"x11:1a"}},
        {"the last of two at start-up", {"x11:1a", "x11:2b"}, {}, {"x11:2b"}},
        {"once made", {}, {"x11:3c"}, {"x11:3c"}},
        {"at start-up and once made", {"x11:1a"}, {"x11:3c"}, {"x11:1a", "x11:3c"}},
    };
    for (const auto& row : cases) {
        // Declared before the desktop, so that it is destroyed after the backend that refers to
        // it.
        std::vector<std::string> handles;
        DeferredDesktop desktop([&handles] { return std::make_unique<AskingRecorder>(handles); });
        for (const std::string& handle : row.givenBefore) desktop.SetAskingWindow(handle);
        // The answer is of no interest: this call is here to make the backend, and so divides the
        // handles given before from those given after.
        desktop.InputProblem();
        for (const std::string& handle : row.givenAfter) desktop.SetAskingWindow(handle);
        EXPECT_EQ(handles, row.reached) << row.name;
    }
}

}  // namespace
}  // namespace devyatik
