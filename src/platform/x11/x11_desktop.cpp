#include "x11_desktop.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include "screen_area.h"
#include "x11_keyboard.h"

namespace devyatik {
namespace {

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// An 8-bit channel from a pixel, whatever the visual's mask.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

std::uint32_t ToArgb(unsigned long pixel, const XImage& image) {
    return 0xFF000000u | Channel(pixel, image.red_mask) << 16 | Channel(pixel, image.green_mask) << 8 |
           Channel(pixel, image.blue_mask);
}

// XGetImage reports a failure as a protocol error, which by default ends
// the process; during a capture the errors of the capturing connection are
// only counted. Xlib's handler is one for the whole process: another
// connection's errors meanwhile go on to the handler it had.
Display* capturing = nullptr;
int captureErrors = 0;
XErrorHandler handlerBefore = nullptr;
int CountError(Display* display, XErrorEvent* error) {
    if (display != capturing) return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
    ++captureErrors;
    return 0;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    // Asked by name first: XTestQueryExtension on a server without the
    // extension prints a complaint of Xlib's own to standard error.
    int opcode = 0, eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool hasXTest = XQueryExtension(display, "XTEST", &opcode, &eventBase, &errorBase) == True &&
                          XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == True;
    return std::unique_ptr<X11Desktop>(new X11Desktop(display, hasXTest));
}

X11Desktop::X11Desktop(Display* display, bool hasXTest) : display_(display), hasXTest_(hasXTest) {}

X11Desktop::~X11Desktop() { XCloseDisplay(display_); }

std::optional<std::string> X11Desktop::InputProblem() const {
    if (!hasXTest_)
        return "X-сервер не поддерживает расширение XTEST, поэтому Девятик не может двигать мышь "
               "и нажимать её кнопку в окне игры.";
    return refusal_;
}

bool X11Desktop::Refuse(std::string problem) {
    refusal_ = std::move(problem);
    return false;
}

TPoint X11Desktop::PointerPosition() {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return {rootX, rootY};
}

// XTEST answers no request; a fake event the server refuses comes back as
// an error on the connection, which Xlib reports and the call returns 0.
bool X11Desktop::MovePointer(TPoint to) {
    if (!hasXTest_) return false;
    if (XTestFakeMotionEvent(display_, -1, to.X, to.Y, CurrentTime) == 0)
        return Refuse("X-сервер не принял движение указателя.");
    XFlush(display_);
    return true;
}

bool X11Desktop::Button(bool pressed) {
    if (!hasXTest_) return false;
    if (XTestFakeButtonEvent(display_, Button1, pressed ? True : False, CurrentTime) == 0)
        return Refuse("X-сервер не принял нажатие кнопки мыши.");
    XFlush(display_);
    return true;
}

bool X11Desktop::LeftDown() { return Button(true); }
bool X11Desktop::LeftUp() { return Button(false); }

bool X11Desktop::TypeDigit(int digit) {
    if (!hasXTest_ || digit < 1 || digit > 9) return false;
    switch (TypeKeysym(display_, static_cast<unsigned long>(XK_0 + digit))) {
        case KeyTyping::Typed: return true;
        case KeyTyping::Refused: return Refuse("X-сервер не принял нажатие клавиши.");
        case KeyTyping::NotOnLayout: break;
    }
    return Refuse("Цифру " + std::to_string(digit) +
                  " нельзя набрать на этой раскладке клавиатуры: ни одна клавиша её не даёт, и нет свободной "
                  "клавиши, чтобы на время её назначить. Переключите раскладку, например на английскую.");
}

namespace {

// The window the window manager manages (it carries WM_STATE) at or below
// `window`; 0 for none. Without a window manager, top-level windows carry
// no WM_STATE and the top-level window itself is taken.
Window ClientWindow(Display* display, Window window, Atom wmState, int depth = 0) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success) {
        if (data != nullptr) XFree(data);
        if (type != None) return window;
    }
    if (depth >= 4) return 0;  // clients sit just under their frame
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = count; i-- > 0 && found == 0;)  // topmost first
        found = ClientWindow(display, children[i], wmState, depth + 1);
    if (children != nullptr) XFree(children);
    return found;
}

bool FocusInside(Display* display, Window client) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (int depth = 0; focus > PointerRoot && depth < 16; ++depth) {
        if (focus == client) return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

}  // namespace

void X11Desktop::ActivateWindowAt(TPoint point) {
    const Window root = DefaultRootWindow(display_);
    Window topLevel = 0;
    int x = 0, y = 0;
    if (!XTranslateCoordinates(display_, root, root, point.X, point.Y, &x, &y, &topLevel) || topLevel == 0) return;
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    Window client = ClientWindow(display_, topLevel, wmState);
    if (client == 0) client = topLevel;
    if (FocusInside(display_, client)) return;

    // Asked of the window manager as a pager asks (source 2), which
    // managers grant; where there is none, the focus is set directly.
    const Atom netActive = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed =
        XGetWindowProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        type != None;
    if (data != nullptr) XFree(data);
    if (managed) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = client;
        event.xclient.message_type = netActive;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XSetInputFocus(display_, client, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
    // Keys sent before the manager has moved the focus would go to the
    // window that had it: a short, bounded wait for the change.
    for (int i = 0; i < 30 && !FocusInside(display_, client); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        XSync(display_, False);
    }
}

void X11Desktop::Wait(int milliseconds) {
    // The click must have reached the server, and so the game, before the
    // time it is given to open its picker starts to run.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::optional<TRect> X11Desktop::MonitorAt(TPoint) {
    // The root window: an X screen spread over several monitors is searched
    // whole, which costs a little more and misses nothing.
    const int screen = DefaultScreen(display_);
    return TRect{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

bool X11Desktop::CopyScreen(TPoint topLeft, Bitmap& into) {
    const int screen = DefaultScreen(display_);
    const TRect visible = VisiblePart(topLeft, into.Width, into.Height,
                                      {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)});
    std::unique_ptr<XImage, ImageDeleter> image;
    if (visible.Right > visible.Left) {
        XSync(display_, False);
        captureErrors = 0;
        capturing = display_;
        handlerBefore = XSetErrorHandler(CountError);
        image.reset(XGetImage(display_, RootWindow(display_, screen), visible.Left, visible.Top,
                              static_cast<unsigned>(visible.Right - visible.Left),
                              static_cast<unsigned>(visible.Bottom - visible.Top), AllPlanes, ZPixmap));
        XSync(display_, False);
        XSetErrorHandler(handlerBefore);
        capturing = nullptr;
        if (image == nullptr || captureErrors != 0) return false;
    }
    std::fill(into.Pixels.begin(), into.Pixels.end(), kOffScreenColour);
    if (image == nullptr) return true;  // the whole area is off the screen

    const bool plain32 = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                         image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                         image->byte_order == LSBFirst;
    for (int y = 0; y < image->height; ++y) {
        std::uint32_t* row = into.Pixels.data() +
                             static_cast<std::size_t>(visible.Top - topLeft.Y + y) * static_cast<std::size_t>(into.Width) +
                             static_cast<std::size_t>(visible.Left - topLeft.X);
        if (plain32) {
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(image->width) * 4);
            for (int x = 0; x < image->width; ++x) row[x] |= 0xFF000000u;
        } else {
            for (int x = 0; x < image->width; ++x) row[x] = ToArgb(XGetPixel(image.get(), x, y), *image);
        }
    }
    return true;
}

}  // namespace devyatik
