// Digits typed by the X11 backend on a real X server (the private Xvfb of
// run_with_xvfb.sh) under the layouts people use, read back by a window of
// the test's own as a game reads them: each key press looked up, when it
// arrives, with the keyboard map of that moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11_desktop.h"

namespace devyatik {
namespace {

bool ServerHasXTest() {
    const char* expected = std::getenv("DEVYATIK_EXPECT_XTEST");
    return expected == nullptr || std::string(expected) != "0";
}

void SetLayout(const std::string& layout) {
    ASSERT_EQ(std::system(("setxkbmap -layout " + layout).c_str()), 0) << layout;
}

// A window with the keyboard focus, on a connection of its own.
class KeyWindow {
public:
    KeyWindow() : display_(XOpenDisplay(nullptr)) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ExposureMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 10, 10, 100, 100, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display_, window_);
        XEvent event;
        XWindowEvent(display_, window_, ExposureMask, &event);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ~KeyWindow() {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    Display* display() const { return display_; }

    // What the next key press other than a modifier's gives, read as it
    // comes: "" for a press that gives no character, "(nothing)" when none
    // came in 3 s.
    std::string NextCharacter(int* keycode = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            if (XPending(display_) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
            if (event.type != KeyPress) continue;
            char text[8] = {};
            KeySym keysym = 0;
            const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            if (IsModifierKey(keysym)) continue;
            if (keycode != nullptr) *keycode = static_cast<int>(event.xkey.keycode);
            return std::string(text, static_cast<std::size_t>(length > 0 ? length : 0));
        }
        return "(nothing)";
    }

    // Keys the server holds down now (XTEST's and the modifiers' included).
    int KeysDown() const {
        char keys[32];
        XQueryKeymap(display_, keys);
        int down = 0;
        for (const char byte : keys) down += std::popcount(static_cast<unsigned char>(byte));
        return down;
    }

    unsigned ModifiersInEffect() const {
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        return state.mods;
    }

private:
    Display* display_;
    Window window_;
};

class X11Typing : public testing::Test {
protected:
    void SetUp() override {
        if (!ServerHasXTest()) GTEST_SKIP() << "the server has no XTEST";
    }
    void TearDown() override {
        if (!ServerHasXTest()) return;
        SetLayout("us");  // the whole map again, core changes undone
        KeyWindow window;
        XkbLockModifiers(window.display(), XkbUseCoreKbd, LockMask | ShiftMask, 0);
        XkbLockGroup(window.display(), XkbUseCoreKbd, 0);
        XSync(window.display(), False);
    }

    // Types `digit` and reads it back in `window`.
    static std::string Type(X11Desktop& desktop, KeyWindow& window, int digit, int* keycode = nullptr) {
        std::future<bool> typing = std::async(std::launch::async, [&] { return desktop.TypeDigit(digit); });
        std::string read = window.NextCharacter(keycode);
        if (!typing.get()) read += " (refused: " + desktop.InputProblem().value_or("?") + ")";
        return read;
    }
};

TEST_F(X11Typing, EveryDigitArrivesOnEveryLayoutAndNoModifierIsLeftChanged) {
    const struct {
        const char* Layout;
        int Group;             // locked, from 0
        unsigned LockedModifiers;
    } cases[] = {
        {"us", 0, 0},
        {"fr", 0, 0},            // the digits under Shift
        {"fr", 0, LockMask},     // Caps Lock changes nothing on its number row
        {"fr", 0, ShiftMask},    // Shift Lock: the digits need nothing more
        {"de", 0, 0},
        {"lt", 0, 0},            // the digits under AltGr
        {"lt", 0, LockMask},     // Caps Lock: AltGr still gives the digits
        {"us,fr", 1, 0},         // the second group in use
        {"fr,us", 1, 0},
    };
    for (const auto& row : cases) {
        SetLayout(row.Layout);
        KeyWindow window;
        XkbLockGroup(window.display(), XkbUseCoreKbd, static_cast<unsigned>(row.Group));
        XkbLockModifiers(window.display(), XkbUseCoreKbd, LockMask | ShiftMask, row.LockedModifiers);
        XSync(window.display(), False);
        const unsigned modifiersBefore = window.ModifiersInEffect();
        const auto desktop = X11Desktop::Open();
        std::string typed;
        for (int digit = 1; digit <= 9; ++digit) typed += Type(*desktop, window, digit);
        EXPECT_EQ(typed, "123456789") << row.Layout << " group " << row.Group << " locked " << row.LockedModifiers;
        EXPECT_EQ(window.KeysDown(), 0) << row.Layout;
        EXPECT_EQ(window.ModifiersInEffect(), modifiersBefore) << row.Layout;
        XkbLockModifiers(window.display(), XkbUseCoreKbd, LockMask | ShiftMask, 0);
        XkbLockGroup(window.display(), XkbUseCoreKbd, 0);
    }
}

// Keycodes, from the server's core map, that give no keysym.
std::vector<int> EmptyKeycodes(Display* display) {
    int min = 0, max = 0, perKeycode = 0;
    XDisplayKeycodes(display, &min, &max);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &perKeycode);
    std::vector<int> empty;
    for (int keycode = min; keycode <= max; ++keycode) {
        bool none = true;
        for (int i = 0; i < perKeycode; ++i) none = none && map[(keycode - min) * perKeycode + i] == NoSymbol;
        if (none) empty.push_back(keycode);
    }
    XFree(map);
    return empty;
}

// The key that gave 7 (AE07, 16) gives letters instead, as on a layout without it.
void TakeSevenAway(Display* display) {
    KeySym letters[] = {XK_a, XK_A};
    XChangeKeyboardMapping(display, 16, 2, letters, 1);
    XSync(display, False);
}

TEST_F(X11Typing, ADigitNoKeyGivesGoesThroughAKeycodeLentItForTheMoment) {
    SetLayout("us");
    KeyWindow window;
    TakeSevenAway(window.display());
    const std::vector<int> emptyBefore = EmptyKeycodes(window.display());
    ASSERT_FALSE(emptyBefore.empty());
    const auto desktop = X11Desktop::Open();

    int keycode = 0;
    EXPECT_EQ(Type(*desktop, window, 7, &keycode), "7");
    EXPECT_NE(std::find(emptyBefore.begin(), emptyBefore.end(), keycode), emptyBefore.end()) << keycode;
    EXPECT_EQ(EmptyKeycodes(window.display()), emptyBefore);  // the loan taken back
    EXPECT_EQ(Type(*desktop, window, 8), "8");                 // the others as before
    EXPECT_EQ(window.KeysDown(), 0);
}

TEST_F(X11Typing, ADigitThatCannotBeTypedIsRefusedWithTheReason) {
    SetLayout("us");
    KeyWindow window;
    TakeSevenAway(window.display());
    for (const int keycode : EmptyKeycodes(window.display())) {
        KeySym taken = XK_b;
        XChangeKeyboardMapping(window.display(), keycode, 1, &taken, 1);
    }
    XSync(window.display(), False);
    const auto desktop = X11Desktop::Open();

    EXPECT_FALSE(desktop->TypeDigit(7));
    EXPECT_NE(desktop->InputProblem().value_or("").find("Цифру 7 нельзя набрать"), std::string::npos)
        << desktop->InputProblem().value_or("(no reason)");
    EXPECT_EQ(window.KeysDown(), 0);
}

}  // namespace
}  // namespace devyatik
