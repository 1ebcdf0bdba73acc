// The X11 backend against a real X server (a private Xvfb started by
// run_with_xvfb.sh). DEVYATIK_EXPECT_XTEST=0 runs it against a server
// without the XTEST extension.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xlib.h>

#include "desktop_factory.h"
#include "portal_desktop.h"
#include "x11_desktop.h"

namespace devyatik {
namespace {

// The answer comes from the environment and not from the server, so the tests can hold the backend
// to it. Only the exact text "0" means no XTEST; an unset variable or other text counts as
// present.
bool ServerHasXTest() {
    const char* expected = std::getenv("DEVYATIK_EXPECT_XTEST");
    return expected == nullptr || std::string(expected) != "0";
}

// A plain coloured window of the test's own on a second connection, as a
// game's window would be.
class TargetWindow {
public:
    TargetWindow(int x, int y, int width, int height, unsigned long rgb) : display_(XOpenDisplay(nullptr)) {
        XSetWindowAttributes attributes{};
        // Override-redirect keeps a window manager from moving or framing the window, so it stays
        // exactly at x, y on the screen.
        attributes.override_redirect = True;
        // Used directly as a pixel value, which gives the intended colour on a TrueColor visual
        // with red in the high byte.
        attributes.background_pixel = rgb;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | ExposureMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XMapRaised(display_, window_);
        XEvent event;
        // Blocks until the first Expose, so the mask above must include ExposureMask. Without the
        // wait a click or a screen copy could come before the window is there.
        XWindowEvent(display_, window_, ExposureMask, &event);  // mapped and painted
        XSync(display_, False);
    }
    ~TargetWindow() {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    // The next button event, as "press x,y" / "release x,y", or "" if none.
    std::string NextButton() {
        // Brings in the button events the server has already sent, since the check below does not
        // wait for new ones. A match is taken off the queue, so repeated calls go through the
        // events in order.
        XSync(display_, False);
        XEvent event;
        if (!XCheckWindowEvent(display_, window_, ButtonPressMask | ButtonReleaseMask, &event)) return "";
        const XButtonEvent& b = event.xbutton;
        return std::string(b.type == ButtonPress ? "press " : "release ") + std::to_string(b.x) + "," +
               std::to_string(b.y) + " button " + std::to_string(b.button);
    }

private:
    Display* display_;
    Window window_;
};

TEST(X11Desktop, SaysWhetherItCanMoveTheMouse) {
    const auto desktop = X11Desktop::Open();
    ASSERT_TRUE(desktop);
    // A problem must be reported exactly when XTEST is missing, while capture has to work either
    // way.
    EXPECT_EQ(desktop->InputProblem().has_value(), !ServerHasXTest());
    EXPECT_FALSE(desktop->CaptureProblem().has_value());
}

TEST(X11Desktop, MovesThePointerAndClicksWhereItIs) {
    if (!ServerHasXTest()) GTEST_SKIP() << "the server has no XTEST";
    TargetWindow target(100, 100, 200, 200, 0x3366CC);
    const auto desktop = X11Desktop::Open();
    desktop->MovePointer({150, 170});
    EXPECT_EQ(desktop->PointerPosition(), (TPoint{150, 170}));
    desktop->LeftDown();
    desktop->LeftUp();
    // NextButton syncs only the target's connection, so the backend gets its turn here before the
    // events are read.
    desktop->Wait(0);
    // Event coordinates count from the window's corner at (100, 100): 150 - 100 = 50 and 170 - 100
    // = 70.
    EXPECT_EQ(target.NextButton(), "press 50,70 button 1");
    EXPECT_EQ(target.NextButton(), "release 50,70 button 1");
}

TEST(X11Desktop, WithoutXTestNothingMovesAndNothingBreaks) {
    if (ServerHasXTest()) GTEST_SKIP() << "the server has XTEST";
    TargetWindow target(100, 100, 200, 200, 0x3366CC);
    const auto desktop = X11Desktop::Open();
    const TPoint before = desktop->PointerPosition();
    desktop->MovePointer({before.X + 17, before.Y + 9});
    desktop->LeftDown();
    desktop->LeftUp();
    desktop->Wait(0);
    EXPECT_EQ(desktop->PointerPosition(), before);
    EXPECT_EQ(target.NextButton(), "");
}

TEST(X11Desktop, CopiesTheScreenAndFillsWhatLiesOffIt) {
    TargetWindow corner(0, 0, 40, 40, 0xFF8800);
    TargetWindow farCorner(984, 728, 40, 40, 0x00AA55);  // the screen is 1024 x 768
    const auto desktop = X11Desktop::Open();
    Bitmap picture;
    // Filled with a colour neither window has, so a pixel the copy skipped cannot pass for a
    // window's.
    picture.Resize(477, 477, 0xFF123456);

    // Picture pixel (x, y) shows screen (x - 33, y - 20). So (32, 30) is screen (-1, 10), just off
    // the left edge, while (33, 20) is screen (0, 0) and (72, 59) is (39, 39), the window's last
    // pixel.
    ASSERT_TRUE(desktop->CopyScreen({-33, -20}, picture));
    EXPECT_EQ(picture.Pixel(0, 0), Desktop::kOffScreenColour);
    EXPECT_EQ(picture.Pixel(32, 30), Desktop::kOffScreenColour);
    EXPECT_EQ(picture.Pixel(33, 20), 0xFFFF8800u);
    EXPECT_EQ(picture.Pixel(72, 59), 0xFFFF8800u);

    ASSERT_TRUE(desktop->CopyScreen({1000 - 477, 750 - 477}, picture));
    EXPECT_EQ(picture.Pixel(466, 466), 0xFF00AA55u);  // screen (989, 739), on the window
    // Now (123, 67) is screen (1023, 767), the last pixel there is; one step right or down leaves
    // the screen.
    ASSERT_TRUE(desktop->CopyScreen({900, 700}, picture));
    EXPECT_EQ(picture.Pixel(100, 50), 0xFF00AA55u);
    EXPECT_EQ(picture.Pixel(123, 67), 0xFF00AA55u);
    EXPECT_EQ(picture.Pixel(124, 67), Desktop::kOffScreenColour);
    EXPECT_EQ(picture.Pixel(123, 68), Desktop::kOffScreenColour);
    // The copy before left screen (999, 749) here, a pixel of the green window, so a stale picture
    // would show.
    EXPECT_EQ(picture.Pixel(476, 476), Desktop::kOffScreenColour);

    // Entirely off the screen: copied all the same, all in the one colour.
    ASSERT_TRUE(desktop->CopyScreen({-5000, 5000}, picture));
    EXPECT_EQ(picture.Pixel(200, 200), Desktop::kOffScreenColour);
}

// Sets an environment variable for one scope, or unsets it (nullptr).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : Name_(name) {
        // Copied into a string, because setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) Old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (Old_)
            setenv(Name_, Old_->c_str(), 1);
        else
            unsetenv(Name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* Name_;
    // Empty means the variable was unset, which differs from being set to "".
    std::optional<std::string> Old_;
};

TEST(DesktopFactory, PicksTheBackendForThePlatform) {
    // Cleared so that the session running the tests cannot sway the choice of backend.
    const ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr), noSessionType("XDG_SESSION_TYPE", nullptr),
        noForcing("DEVYATIK_DESKTOP", nullptr);
    EXPECT_TRUE(MakeDesktop("offscreen")->InputProblem().has_value());
    EXPECT_EQ(MakeDesktop("xcb")->InputProblem().has_value(), !ServerHasXTest());
    // The temporary owner lives to the end of the full expression, long enough for the cast and
    // the null check.
    EXPECT_NE(dynamic_cast<X11Desktop*>(MakeDesktop("xcb").get()), nullptr);
    EXPECT_FALSE(WindowSystemProblem().has_value());
}

// Under Wayland, XTEST would reach XWayland's windows only and report
// success for clicks that never reached a native game.
TEST(DesktopFactory, UsesThePortalInAWaylandSessionEvenWithXWayland) {
    const ScopedEnvironment noForcing("DEVYATIK_DESKTOP", nullptr);
    // Each of the first three rows gives one sign of Wayland alone, which must be enough; the last
    // gives all three.
    const struct {
        const char* WaylandDisplay;
        const char* SessionType;
        const char* QtPlatform;
    } waylandCases[] = {
        {"wayland-0", nullptr, "xcb"},
        {nullptr, "wayland", "xcb"},
        {nullptr, nullptr, "wayland"},
        {"wayland-1", "wayland", "wayland-egl"},
    };
    for (const auto& row : waylandCases) {
        const ScopedEnvironment display("WAYLAND_DISPLAY", row.WaylandDisplay), type("XDG_SESSION_TYPE", row.SessionType);
        EXPECT_NE(dynamic_cast<PortalDesktop*>(MakeDesktop(row.QtPlatform).get()), nullptr)
            << (row.WaylandDisplay ? row.WaylandDisplay : "-") << " " << (row.SessionType ? row.SessionType : "-")
            << " " << row.QtPlatform;
    }
    const ScopedEnvironment display("WAYLAND_DISPLAY", "wayland-0");
    // Sets the variable noForcing cleared. Destruction in reverse order first unsets it again,
    // then restores the value from before the test.
    const ScopedEnvironment forced("DEVYATIK_DESKTOP", "x11");
    EXPECT_NE(dynamic_cast<X11Desktop*>(MakeDesktop("xcb").get()), nullptr);
}

}  // namespace
}  // namespace devyatik
