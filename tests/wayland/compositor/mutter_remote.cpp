// The Wayland tests' eyes and hands in their headless compositor: the
// screen and the input through mutter's own remote-desktop and screen-cast
// D-Bus API. That API asks no one's consent, so a test can see the desktop
// portal's consent dialog and answer it as a user would.
//
//   mutter_remote shot FILE.png    the whole monitor, one PipeWire frame
//   mutter_remote key KEY...       each KEY an X keysym name (Tab, space,
//                                  Return, s) or a chord of them joined by
//                                  '+' (alt+s, Control_L+q): pressed in
//                                  order, released in reverse
//   mutter_remote move X Y         the pointer to X,Y on the monitor
//   mutter_remote click X Y        a left click there
//   mutter_remote hold             a keyboard and a pointer that stay: prints
//                                  "ready" once they are there, and keeps them
//                                  until SIGTERM or SIGINT
//
// A headless mutter has no input devices but those of remote-desktop
// sessions, each made at a session's first key or pointer event, and its
// seat has a keyboard and a pointer only while such a device exists. When
// the first one comes, each client must first ask for its own wl_pointer
// and wl_keyboard, and the events sent before that are lost; when the last
// one goes, the clients drop theirs. `hold`, run for the whole session,
// plays the desk's own keyboard and mouse, so that the other commands'
// input (and a portal client's) reaches the clients at once.
//
// Run inside the test's session (wayland_session.sh): the session bus from
// DBUS_SESSION_BUS_ADDRESS, PipeWire's socket from XDG_RUNTIME_DIR.
#include <X11/Xlib.h>
#include <linux/input-event-codes.h>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <systemd/sd-bus.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "png_codec.h"

namespace {

using devyatik::Bitmap;

// Every call to mutter, and the wait for its stream: mutter answers within
// milliseconds, so seconds mean it hangs.
constexpr std::uint64_t kCallTimeoutUsec = 5'000'000;
constexpr auto kStreamTimeout = std::chrono::seconds(5);
// mutter draws a frame for a new stream at once (software rendering: under
// a second on a loaded machine), and then only when the screen changes. Once
// in a while that first frame was lost, and a still screen never sent
// another: a new stream is asked for instead.
constexpr int kFrameTimeoutSeconds = 3;
constexpr int kShotTries = 3;

constexpr const char* kRemoteDesktopService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCastService = "org.gnome.Mutter.ScreenCast";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Check(int result, const std::string& what) {
    if (result < 0) throw Failure(what + ": " + std::strerror(-result));
}

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct SlotUnref {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotUnref>;

class BusError {
public:
    BusError() = default;
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { sd_bus_error_free(&error_); }
    sd_bus_error* get() { return &error_; }
    std::string Text() const {
        return std::string(error_.name ? error_.name : "?") + ": " + (error_.message ? error_.message : "");
    }

private:
    sd_bus_error error_ = SD_BUS_ERROR_NULL;
};

// The session bus, with method calls that time out and name what failed.
class Bus {
public:
    Bus() {
        sd_bus* bus = nullptr;
        Check(sd_bus_open_user(&bus), "cannot connect to the session bus");
        bus_.reset(bus);
    }

    sd_bus* get() const { return bus_.get(); }

    // `types` and `args` as sd_bus_message_append takes them.
    template <typename... Args>
    MessagePtr Call(const char* service, const std::string& path, const char* interface, const char* method,
                    const char* types = nullptr, Args... args) {
        sd_bus_message* call = nullptr;
        const std::string what = std::string(interface) + "." + method;
        Check(sd_bus_message_new_method_call(bus_.get(), &call, service, path.c_str(), interface, method), what);
        const MessagePtr owned(call);
        if (types) Check(sd_bus_message_append(call, types, args...), what);
        BusError error;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call(bus_.get(), call, kCallTimeoutUsec, error.get(), &reply) < 0)
            throw Failure(what + " failed: " + error.Text());
        return MessagePtr(reply);
    }

    std::string CallForPath(const char* service, const std::string& path, const char* interface,
                            const char* method) {
        return ReadPath(Call(service, path, interface, method), method);
    }

    template <typename... Args>
    std::string CallForPath(const char* service, const std::string& path, const char* interface,
                            const char* method, const char* types, Args... args) {
        return ReadPath(Call(service, path, interface, method, types, args...), method);
    }

    std::string StringProperty(const char* service, const std::string& path, const char* interface,
                               const char* name) {
        BusError error;
        char* value = nullptr;
        if (sd_bus_get_property_string(bus_.get(), service, path.c_str(), interface, name, error.get(), &value) < 0)
            throw Failure(std::string("cannot read ") + interface + "." + name + ": " + error.Text());
        std::string text(value);
        std::free(value);
        return text;
    }

    // Runs the bus's handlers until `done` says so; false after `timeout`.
    template <typename Done>
    bool ProcessUntil(Done done, std::chrono::steady_clock::duration timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            const int r = sd_bus_process(bus_.get(), nullptr);
            Check(r, "session bus");
            if (r > 0) continue;
            const auto left = end - std::chrono::steady_clock::now();
            if (left <= decltype(left)::zero()) return false;
            Check(sd_bus_wait(bus_.get(), static_cast<std::uint64_t>(
                                              std::chrono::duration_cast<std::chrono::microseconds>(left).count())),
                  "session bus");
        }
        return true;
    }

private:
    static std::string ReadPath(const MessagePtr& reply, const char* method) {
        const char* path = nullptr;
        Check(sd_bus_message_read(reply.get(), "o", &path), std::string("the reply of ") + method);
        return path;
    }

    std::unique_ptr<sd_bus, BusUnref> bus_;
};

// A remote-desktop session: the virtual keyboard and pointer. Pointer
// positions are given in a screen-cast stream of the same session.
class RemoteDesktop {
public:
    static constexpr const char* kInterface = "org.gnome.Mutter.RemoteDesktop.Session";

    explicit RemoteDesktop(Bus& bus)
        : bus_(bus),
          path_(bus.CallForPath(kRemoteDesktopService, "/org/gnome/Mutter/RemoteDesktop",
                                "org.gnome.Mutter.RemoteDesktop", "CreateSession")) {}
    RemoteDesktop(const RemoteDesktop&) = delete;
    RemoteDesktop& operator=(const RemoteDesktop&) = delete;

    // Stopping is also what mutter does when we leave the bus; done here
    // so that a key still held is released before the program exits.
    ~RemoteDesktop() {
        if (!started_) return;
        try {
            bus_.Call(kRemoteDesktopService, path_, kInterface, "Stop");
        } catch (const Failure&) {
        }
    }

    const std::string& Path() const { return path_; }

    std::string Id() { return bus_.StringProperty(kRemoteDesktopService, path_, kInterface, "SessionId"); }

    void Start() {
        bus_.Call(kRemoteDesktopService, path_, kInterface, "Start");
        started_ = true;
    }

    void Key(std::uint32_t keysym, bool down) {
        bus_.Call(kRemoteDesktopService, path_, kInterface, "NotifyKeyboardKeysym", "ub", keysym, static_cast<int>(down));
    }

    void MoveTo(const std::string& stream, double x, double y) {
        bus_.Call(kRemoteDesktopService, path_, kInterface, "NotifyPointerMotionAbsolute", "sdd", stream.c_str(), x, y);
    }

    void MoveBy(double dx, double dy) {
        bus_.Call(kRemoteDesktopService, path_, kInterface, "NotifyPointerMotionRelative", "dd", dx, dy);
    }

    void LeftButton(bool down) {
        bus_.Call(kRemoteDesktopService, path_, kInterface, "NotifyPointerButton", "ib", BTN_LEFT,
                  static_cast<int>(down));
    }

private:
    Bus& bus_;
    std::string path_;
    bool started_ = false;
};

// A screen cast of the primary monitor, on its own or as part of a
// remote-desktop session (which then starts and stops it).
class MonitorCast {
public:
    static constexpr const char* kInterface = "org.gnome.Mutter.ScreenCast.Session";

    MonitorCast(Bus& bus, const std::optional<std::string>& remoteDesktopId)
        : bus_(bus), session_(CreateSession(bus, remoteDesktopId)) {
        // "" is the primary monitor; the session has one, the virtual one.
        stream_ = bus.CallForPath(kScreenCastService, session_, kInterface, "RecordMonitor", "sa{sv}", "", 1,
                                  "cursor-mode", "u", 0u /* hidden */);
        // Listen before starting: the stream's node is announced once.
        sd_bus_slot* slot = nullptr;
        Check(sd_bus_match_signal(bus.get(), &slot, kScreenCastService, stream_.c_str(),
                                  "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded", OnStreamAdded, this),
              "cannot listen for the screen cast's stream");
        added_.reset(slot);
    }
    MonitorCast(const MonitorCast&) = delete;
    MonitorCast& operator=(const MonitorCast&) = delete;

    ~MonitorCast() {
        if (!started_) return;
        try {
            bus_.Call(kScreenCastService, session_, kInterface, "Stop");
        } catch (const Failure&) {
        }
    }

    const std::string& Stream() const { return stream_; }

    void Start() {
        bus_.Call(kScreenCastService, session_, kInterface, "Start");
        started_ = true;
    }

    std::uint32_t WaitForNode() {
        if (!bus_.ProcessUntil([this] { return node_.has_value(); }, kStreamTimeout))
            throw Failure("mutter announced no PipeWire stream for the monitor");
        return *node_;
    }

private:
    static std::string CreateSession(Bus& bus, const std::optional<std::string>& remoteDesktopId) {
        if (remoteDesktopId)
            return bus.CallForPath(kScreenCastService, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                                   "CreateSession", "a{sv}", 1, "remote-desktop-session-id", "s",
                                   remoteDesktopId->c_str());
        return bus.CallForPath(kScreenCastService, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                               "CreateSession", "a{sv}", 0);
    }

    static int OnStreamAdded(sd_bus_message* message, void* data, sd_bus_error*) {
        std::uint32_t node = 0;
        if (sd_bus_message_read(message, "u", &node) >= 0) static_cast<MonitorCast*>(data)->node_ = node;
        return 0;
    }

    Bus& bus_;
    std::string session_;
    std::string stream_;
    SlotPtr added_;
    std::optional<std::uint32_t> node_;
    bool started_ = false;
};

struct PipeWireLibrary {
    PipeWireLibrary() { pw_init(nullptr, nullptr); }
    PipeWireLibrary(const PipeWireLibrary&) = delete;
    PipeWireLibrary& operator=(const PipeWireLibrary&) = delete;
    ~PipeWireLibrary() { pw_deinit(); }
};

// One frame of a PipeWire video stream, as a Bitmap.
class FrameGrab {
public:
    FrameGrab() {
        loop_.reset(pw_main_loop_new(nullptr));
        if (!loop_) throw Failure("cannot make a PipeWire loop");
        context_.reset(pw_context_new(pw_main_loop_get_loop(loop_.get()), nullptr, 0));
        if (!context_) throw Failure("cannot make a PipeWire context");
        core_.reset(pw_context_connect(context_.get(), nullptr, 0));
        if (!core_) throw Failure(std::string("cannot connect to PipeWire: ") + std::strerror(errno));
    }
    FrameGrab(const FrameGrab&) = delete;
    FrameGrab& operator=(const FrameGrab&) = delete;

    // Nothing when no frame came in time.
    std::optional<Bitmap> Take(std::uint32_t node) {
        stream_.reset(pw_stream_new(core_.get(), "mutter_remote",
                                    pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                      PW_KEY_MEDIA_ROLE, "Screen", nullptr)));
        if (!stream_) throw Failure("cannot make a PipeWire stream");
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = OnStateChanged;
            e.param_changed = OnParamChanged;
            e.process = OnProcess;
            return e;
        }();
        spa_hook listener{};
        pw_stream_add_listener(stream_.get(), &listener, &events, this);

        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        const spa_pod* params[] = {VideoFormats(builder)};
        Check(pw_stream_connect(stream_.get(), PW_DIRECTION_INPUT, node,
                                static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
                                params, 1),
              "cannot connect to the monitor's PipeWire stream");

        pw_loop* loop = pw_main_loop_get_loop(loop_.get());
        spa_source* timer = pw_loop_add_timer(loop, OnTimeout, this);
        timespec timeout{kFrameTimeoutSeconds, 0};
        pw_loop_update_timer(loop, timer, &timeout, nullptr, false);
        pw_main_loop_run(loop_.get());
        pw_loop_destroy_source(loop, timer);
        spa_hook_remove(&listener);
        pw_stream_disconnect(stream_.get());
        if (timedOut_) return std::nullopt;
        if (!error_.empty()) throw Failure(error_);
        return std::move(frame_);
    }

private:
    // 32-bit formats with the colour bytes in the order mutter draws them;
    // any size and rate, since mutter fixes both.
    static const spa_pod* VideoFormats(spa_pod_builder& b) {
        spa_rectangle size{1280, 800}, minSize{1, 1}, maxSize{16384, 16384};
        spa_fraction rate{0, 1}, minRate{0, 1}, maxRate{360, 1};
        return static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
            SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &minRate, &maxRate)));
    }

    void Finish(std::string error) {
        if (done_) return;
        done_ = true;
        error_ = std::move(error);
        pw_main_loop_quit(loop_.get());
    }

    static void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error) {
        auto* self = static_cast<FrameGrab*>(data);
        if (state == PW_STREAM_STATE_ERROR)
            self->Finish(std::string("the monitor's PipeWire stream failed: ") + (error ? error : "?"));
        else if (state == PW_STREAM_STATE_UNCONNECTED)
            self->Finish("the monitor's PipeWire stream went away");
    }

    static void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
        auto* self = static_cast<FrameGrab*>(data);
        if (param == nullptr || id != SPA_PARAM_Format) return;
        if (spa_format_video_raw_parse(param, &self->format_) < 0) {
            self->Finish("mutter offered a video format that is not raw video");
            return;
        }
        // Memory we can map: without a GPU mutter hands out memfd buffers.
        std::uint8_t buffer[256];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))))};
        pw_stream_update_params(self->stream_.get(), params, 1);
    }

    static void OnProcess(void* data) {
        auto* self = static_cast<FrameGrab*>(data);
        pw_buffer* buffer = pw_stream_dequeue_buffer(self->stream_.get());
        if (buffer == nullptr) return;
        if (!self->done_) self->TakeFrame(*buffer->buffer);
        pw_stream_queue_buffer(self->stream_.get(), buffer);
    }

    // Buffers without pixels (a cursor move, a corrupted frame) are skipped.
    void TakeFrame(const spa_buffer& buffer) {
        const auto* header =
            static_cast<const spa_meta_header*>(spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
        const spa_data& plane = buffer.datas[0];
        if ((header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED)) || plane.data == nullptr ||
            plane.chunk == nullptr || plane.chunk->size == 0) {
            ++skipped_;
            return;
        }
        const int width = static_cast<int>(format_.size.width);
        const int height = static_cast<int>(format_.size.height);
        const auto stride = static_cast<std::size_t>(plane.chunk->stride);
        if (width <= 0 || height <= 0 || stride < 4u * static_cast<std::size_t>(width) ||
            plane.chunk->offset + stride * static_cast<std::size_t>(height) > plane.maxsize) {
            Finish("a frame of the monitor does not hold its pixels");
            return;
        }
        const bool redFirst = format_.format == SPA_VIDEO_FORMAT_RGBx || format_.format == SPA_VIDEO_FORMAT_RGBA;
        const auto* bytes = static_cast<const std::uint8_t*>(plane.data) + plane.chunk->offset;
        frame_.Resize(width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bytes + stride * static_cast<std::size_t>(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = row + 4 * x;
                const std::uint32_t r = redFirst ? p[0] : p[2], g = p[1], b = redFirst ? p[2] : p[0];
                frame_.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
        Finish({});
    }

    static void OnTimeout(void* data, std::uint64_t) {
        auto* self = static_cast<FrameGrab*>(data);
        if (self->done_) return;
        self->timedOut_ = true;
        std::fprintf(stderr, "mutter_remote: no frame of the monitor within %d s (stream %s, %d buffers without pixels)\n",
                     kFrameTimeoutSeconds, pw_stream_state_as_string(pw_stream_get_state(self->stream_.get(), nullptr)),
                     self->skipped_);
        self->Finish({});
    }

    struct LoopFree {
        void operator()(pw_main_loop* p) const { pw_main_loop_destroy(p); }
    };
    struct ContextFree {
        void operator()(pw_context* p) const { pw_context_destroy(p); }
    };
    struct CoreFree {
        void operator()(pw_core* p) const { pw_core_disconnect(p); }
    };
    struct StreamFree {
        void operator()(pw_stream* p) const { pw_stream_destroy(p); }
    };
    PipeWireLibrary library_;  // first in, last out
    std::unique_ptr<pw_main_loop, LoopFree> loop_;
    std::unique_ptr<pw_context, ContextFree> context_;
    std::unique_ptr<pw_core, CoreFree> core_;
    std::unique_ptr<pw_stream, StreamFree> stream_;
    spa_video_info_raw format_{};
    Bitmap frame_;
    int skipped_ = 0;
    bool timedOut_ = false;
    std::string error_;
    bool done_ = false;
};

// "alt+s" -> Alt_L, s. The short names are for chords; anything else is
// an X keysym name.
std::vector<std::uint32_t> Chord(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
        {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}, {"super", "Super_L"}};
    std::vector<std::uint32_t> keys;
    while (!text.empty()) {
        const std::size_t plus = text.find('+', 1);  // "+" alone is no chord
        std::string name(text.substr(0, plus));
        for (const auto& [alias, keysym] : kShort)
            if (name == alias) name = keysym;
        const KeySym keysym = XStringToKeysym(name.c_str());
        if (keysym == NoSymbol) throw Failure("no key is called '" + name + "'");
        keys.push_back(static_cast<std::uint32_t>(keysym));
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    }
    return keys;
}

void Shot(const std::string& path) {
    Bus bus;
    for (int attempt = 0; attempt < kShotTries; ++attempt) {
        MonitorCast cast(bus, std::nullopt);
        cast.Start();
        const std::uint32_t node = cast.WaitForNode();
        FrameGrab grab;
        if (auto frame = grab.Take(node)) {
            devyatik::SavePng(*frame, path);
            return;
        }
    }
    throw Failure("no frame of the monitor came in " + std::to_string(kShotTries) + " streams");
}

// The remote-desktop session with the monitor's stream that positions
// the pointer.
struct Input {
    Bus bus;
    RemoteDesktop desktop{bus};
    MonitorCast cast{bus, desktop.Id()};

    Input() {
        desktop.Start();
        // Motion is placed through the stream, which is ready once announced.
        cast.WaitForNode();
    }
};

void Keys(std::span<char*> names) {
    std::vector<std::vector<std::uint32_t>> chords;
    for (const char* name : names) chords.push_back(Chord(name));
    Input input;
    for (const auto& chord : chords) {
        for (const std::uint32_t key : chord) input.desktop.Key(key, true);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) input.desktop.Key(*key, false);
    }
}

int Coordinate(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 16384)
        throw Failure(std::string("not a screen coordinate: '") + text + "'");
    return static_cast<int>(value);
}

void Pointer(const char* x, const char* y, bool click) {
    const int px = Coordinate(x), py = Coordinate(y);
    Input input;
    input.desktop.MoveTo(input.cast.Stream(), px, py);
    if (!click) return;
    input.desktop.LeftButton(true);
    input.desktop.LeftButton(false);
}

constexpr std::uint32_t kShift = 0xffe1;  // XK_Shift_L
// How often `hold` looks whether it was told to stop, also when a signal
// came just before it began to wait.
constexpr std::uint64_t kHoldPollUsec = 200'000;
volatile std::sig_atomic_t stopHolding = 0;

void Hold() {
    Bus bus;
    RemoteDesktop desktop(bus);
    bool closed = false;
    sd_bus_slot* slot = nullptr;
    Check(sd_bus_match_signal(bus.get(), &slot, kRemoteDesktopService, desktop.Path().c_str(),
                              RemoteDesktop::kInterface, "Closed",
                              [](sd_bus_message*, void* data, sd_bus_error*) {
                                  *static_cast<bool*>(data) = true;
                                  return 0;
                              },
                              &closed),
          "cannot listen for the end of the remote-desktop session");
    const SlotPtr closedSlot(slot);
    struct sigaction stop {};
    stop.sa_handler = [](int) { stopHolding = 1; };  // no SA_RESTART: the wait below returns
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    desktop.Start();
    // mutter makes a session's devices at their first event: a motion by
    // nothing, and a lone Shift, which no client acts on.
    desktop.MoveBy(0, 0);
    desktop.Key(kShift, true);
    desktop.Key(kShift, false);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stopHolding && !closed) {
        const int r = sd_bus_process(bus.get(), nullptr);
        if (r == -EINTR) continue;
        Check(r, "session bus");
        if (r > 0) continue;
        const int w = sd_bus_wait(bus.get(), kHoldPollUsec);
        if (w != -EINTR) Check(w, "session bus");
    }
    if (closed) throw Failure("mutter closed the remote-desktop session");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: mutter_remote shot FILE.png\n"
                 "       mutter_remote key KEY...     (X keysym names; alt+s for a chord)\n"
                 "       mutter_remote move X Y\n"
                 "       mutter_remote click X Y\n"
                 "       mutter_remote hold\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() < 2) return Usage();
    const std::string_view command = args[1];
    try {
        if (command == "shot" && args.size() == 3)
            Shot(args[2]);
        else if (command == "key" && args.size() >= 3)
            Keys(args.subspan(2));
        else if (command == "hold" && args.size() == 2)
            Hold();
        else if ((command == "move" || command == "click") && args.size() == 4)
            Pointer(args[2], args[3], command == "click");
        else
            return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mutter_remote %s: %s\n", args[1], e.what());
        return 1;
    }
    return 0;
}
