/*
 * Keeps the newest picture and cursor position of each shared monitor from its own PipeWire
 * stream. Open loads the library, starts a thread loop, connects and makes a stream per monitor;
 * from then on callbacks on that loop's thread settle the format with FormatChanged and pass
 * buffers to TakeBuffer, which holds one per stream. The public methods read the same fields from
 * the caller's thread under Connection::Lock, so a picture cannot be given back while Copy reads
 * it. Errors seen by the callbacks end up in Connection::Problem, which makes WaitForFirstFrames
 * give up.
 */
#include "pipewire_frames.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/raw.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "desktop.h"
#include "pipewire_library.h"

namespace devyatik {

namespace {

// Room for the cursor's bitmap in its metadata: the compositor leaves the
// metadata out when the bitmap does not fit, and with it the position.
constexpr std::uint32_t CursorMetaSize(std::uint32_t side) {
    return static_cast<std::uint32_t>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + side * side * 4;
}

// One buffer is held for captures; the compositor draws into the others.
// With 4, mutter 43 now and then found none free and dropped a cursor
// update without sending it again, leaving a stale pointer position (11 of
// 200 readings after a click and a jump); with 8, none in 160.
constexpr int kBuffers = 8;

// The variants with alpha and with a filler byte share an order. These are the eight formats
// VideoFormats offers, so a format added there needs a case here: without an order TakeBuffer
// refuses the picture.
std::optional<FramePixelOrder> OrderOf(spa_video_format format) {
    switch (format) {
        case SPA_VIDEO_FORMAT_BGRx:
        case SPA_VIDEO_FORMAT_BGRA: return FramePixelOrder::BGRx;
        case SPA_VIDEO_FORMAT_RGBx:
        case SPA_VIDEO_FORMAT_RGBA: return FramePixelOrder::RGBx;
        case SPA_VIDEO_FORMAT_xRGB:
        case SPA_VIDEO_FORMAT_ARGB: return FramePixelOrder::xRGB;
        case SPA_VIDEO_FORMAT_xBGR:
        case SPA_VIDEO_FORMAT_ABGR: return FramePixelOrder::xBGR;
        default: return std::nullopt;
    }
}

// Called only once Open has loaded the library.
const PipeWireLibrary& Pw() {
    std::string unused;
    return *LoadPipeWire(unused);
}

}  // namespace

// One monitor's stream. Its fields are written on PipeWire's thread and read
// on the caller's, both under the thread loop's lock.
struct PipeWireFrames::Stream {
    PipeWireFrames::Connection* Owner = nullptr;
    SharedMonitor Monitor;
    pw_stream* Handle = nullptr;
    spa_hook Listener{};
    std::optional<FramePixelOrder> Order;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    // The buffer with the latest picture, kept from the compositor until a
    // newer one comes: a capture reads it in place, and no picture is copied
    // unless one is asked for.
    pw_buffer* Held = nullptr;
    const std::uint8_t* Picture = nullptr;  // its first row, Stride bytes a row
    // True exactly while Held and Picture are set. TakeBuffer sets it only once Order, Width and
    // Height are known, so Copy may read Order without a check.
    bool HasFrame = false;
    std::optional<TPoint> Cursor;  // in the picture's pixels, while on this monitor
    std::uint64_t CursorSeen = 0;  // when, in the connection's count of cursor updates

    void FormatChanged(const spa_pod* param);
    // True when the buffer holds a picture and is now the one held.
    bool TakeBuffer(pw_buffer& buffer);
    void Release();
};

struct PipeWireFrames::Connection {
    pw_thread_loop* Loop = nullptr;
    pw_context* Context = nullptr;
    pw_core* Core = nullptr;
    spa_hook CoreListener{};
    // Each stream sits on the heap because its address is handed to PipeWire as callback data and
    // its Listener is linked into PipeWire's list; growing the vector must not move it.
    std::vector<std::unique_ptr<Stream>> Streams;
    std::optional<std::string> Problem;
    std::uint64_t CursorUpdates = 0;

    // Also clears up after an Open that stopped halfway, hence the null checks. The streams go
    // first, as they belong to the core, and the Stream objects outlive this body, so a callback
    // made during stream_destroy still finds its fields. The loop goes last, after the context
    // built on it.
    ~Connection() {
        if (Loop != nullptr) Pw().thread_loop_lock(Loop);
        for (auto& stream : Streams)
            if (stream->Handle != nullptr) Pw().stream_destroy(stream->Handle);
        if (Core != nullptr) Pw().core_disconnect(Core);
        if (Loop != nullptr) {
            // thread_loop_stop waits for the thread to end, and the thread needs the lock to get
            // there, so stopping with it held would deadlock.
            Pw().thread_loop_unlock(Loop);
            Pw().thread_loop_stop(Loop);
        }
        if (Context != nullptr) Pw().context_destroy(Context);
        if (Loop != nullptr) Pw().thread_loop_destroy(Loop);
    }

    // Holds PipeWire's thread off the streams' fields.
    struct Lock {
        pw_thread_loop* Loop;
        explicit Lock(pw_thread_loop* loop) : Loop(loop) { Pw().thread_loop_lock(Loop); }
        ~Lock() { Pw().thread_loop_unlock(Loop); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    };
};

void PipeWireFrames::Stream::FormatChanged(const spa_pod* param) {
    spa_video_info_raw info{};
    if (param == nullptr || spa_format_video_raw_parse(param, &info) < 0) return;
    // The held picture was laid out for the old format. It is given up before Order, Width and
    // Height change, so Copy never pairs old pixels with a new size.
    Release();
    Order = OrderOf(info.format);
    Width = static_cast<int>(info.size.width);
    Height = static_cast<int>(info.size.height);
    if (Monitor.Width <= 0 || Monitor.Height <= 0) {
        Monitor.Width = Width;
        Monitor.Height = Height;
    }

    // Pictures in memory the process can read, and the cursor as metadata.
    std::uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    const spa_pod* params[2];
    // At least 8 and at most 16 buffers, 8 preferred. Only plain memory and memory files are
    // accepted, which rules out DMA-BUF handles.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(kBuffers, kBuffers, 16), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
        SPA_PARAM_META_size,
        SPA_POD_CHOICE_RANGE_Int(CursorMetaSize(64), CursorMetaSize(1), CursorMetaSize(512))));
    Pw().stream_update_params(Handle, params, 2);
}

// Reads the cursor first, so its position is kept even when the function then returns false for
// want of a usable picture. On false the caller still has the buffer and must queue it back; on
// true it stays in Held until Release.
bool PipeWireFrames::Stream::TakeBuffer(pw_buffer& held) {
    if (held.buffer == nullptr) return false;
    const spa_buffer& buffer = *held.buffer;
    if (const auto* cursor = static_cast<const spa_meta_cursor*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)))) {
        // A cursor without id is off this monitor.
        if (spa_meta_cursor_is_valid(cursor))
            Cursor = TPoint{cursor->position.x, cursor->position.y};
        else
            Cursor.reset();
        // The count runs across the whole connection, so Pointer can compare streams: if one
        // monitor last saw the cursor at 7 and another at 8, the second is the newer.
        CursorSeen = ++Owner->CursorUpdates;
    }
    if (buffer.n_datas < 1 || !Order || Width <= 0 || Height <= 0) return false;
    const spa_data& data = buffer.datas[0];
    // A buffer with an empty chunk carries only the cursor's move.
    if (data.data == nullptr || data.chunk == nullptr || data.chunk->size == 0 ||
        (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0)
        return false;
    const int stride = data.chunk->stride > 0 ? data.chunk->stride : Width * 4;
    // The last row needs only its pixels, not its padding: 1920 x 1080 with a stride of 8192 takes
    // 8192 * 1079 + 7680 = 8846848 bytes.
    const std::size_t needed = static_cast<std::size_t>(stride) * static_cast<std::size_t>(Height - 1) +
                               static_cast<std::size_t>(Width) * 4;
    const std::size_t offset = data.chunk->offset % (data.maxsize > 0 ? data.maxsize : 1);
    // Refuses rows that would overlap and pictures that would run past the buffer. The picture
    // held so far survives a refusal, since Release comes only after this check.
    if (stride < Width * 4 || offset + needed > data.maxsize) return false;
    Release();
    Held = &held;
    Picture = static_cast<const std::uint8_t*>(data.data) + offset;
    Stride = stride;
    HasFrame = true;
    return true;
}

// Gives the held buffer back for the compositor to draw into; with none held it only resets the
// fields, so calling it twice does no harm.
void PipeWireFrames::Stream::Release() {
    if (Held != nullptr) Pw().stream_queue_buffer(Handle, Held);
    Held = nullptr;
    Picture = nullptr;
    HasFrame = false;
}

namespace {

// The first state is the old one, which does not matter here. The callbacks take no lock
// themselves: the loop's thread already holds it while it dispatches them.
void OnStateChanged(void* userdata, pw_stream_state, pw_stream_state state, const char* error) {
    auto& stream = *static_cast<PipeWireFrames::Stream*>(userdata);
    if (state == PW_STREAM_STATE_ERROR)
        stream.Owner->Problem = std::string("PipeWire stream: ") + (error != nullptr ? error : "error");
}

void OnParamChanged(void* userdata, std::uint32_t id, const spa_pod* param) {
    if (id == SPA_PARAM_Format) static_cast<PipeWireFrames::Stream*>(userdata)->FormatChanged(param);
}

void OnProcess(void* userdata) {
    auto& stream = *static_cast<PipeWireFrames::Stream*>(userdata);
    // Empties the queue so that the newest picture wins. TakeBuffer returns the previous one as it
    // takes the next, and a refused buffer goes straight back; otherwise the compositor would run
    // out of buffers to draw into.
    while (pw_buffer* buffer = Pw().stream_dequeue_buffer(stream.Handle))
        if (!stream.TakeBuffer(*buffer)) Pw().stream_queue_buffer(stream.Handle, buffer);
}

// Buffers go away when the format changes; the held one must not outlive them.
void OnRemoveBuffer(void* userdata, pw_buffer* buffer) {
    auto& stream = *static_cast<PipeWireFrames::Stream*>(userdata);
    if (buffer == stream.Held) {
        // Cleared without stream_queue_buffer, unlike in Release, because PipeWire is taking this
        // buffer away.
        stream.Held = nullptr;
        stream.Picture = nullptr;
        stream.HasFrame = false;
    }
}

void OnCoreError(void* userdata, std::uint32_t id, int, int res, const char* message) {
    auto& connection = *static_cast<PipeWireFrames::Connection*>(userdata);
    if (id == PW_ID_CORE)
        connection.Problem = std::string("PipeWire: ") + (message != nullptr ? message : spa_strerror(res));
}

// Static, since PipeWire keeps the pointer to the table for as long as the listener exists; events
// left null are not called.
const pw_stream_events kStreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = OnStateChanged;
    events.param_changed = OnParamChanged;
    events.process = OnProcess;
    events.remove_buffer = OnRemoveBuffer;
    return events;
}();

const pw_core_events kCoreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = OnCoreError;
    return events;
}();

// The formats a capture can read: 32-bit pixels in any byte order, at any
// size and rate the compositor likes.
const spa_pod* VideoFormats(spa_pod_builder& builder) {
    const spa_rectangle size{1280, 800}, minSize{1, 1}, maxSize{16384, 16384};
    const spa_fraction rate{60, 1}, minRate{0, 1}, maxRate{1000, 1};
    // The pod is built in the builder's storage, which must therefore outlive its use. BGRx is
    // named twice because the first of the 9 ids is the default and the other eight are the
    // choices.
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &minSize, &maxSize), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&rate, &minRate, &maxRate)));
}

}  // namespace

// Takes ownership of remote: each return before context_connect_fd closes it here, and from that
// call on PipeWire does, also when connecting fails.
std::unique_ptr<MonitorFrames> PipeWireFrames::Open(int remote, std::vector<SharedMonitor> monitors,
                                                    std::string& problem) {
    if (LoadPipeWire(problem) == nullptr) {
        if (remote >= 0) close(remote);
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    const auto fail = [&](std::string why) -> std::unique_ptr<MonitorFrames> {
        problem = std::move(why);
        return nullptr;
    };
    connection->Loop = Pw().thread_loop_new("devyatik-screen", nullptr);
    if (connection->Loop == nullptr) {
        if (remote >= 0) close(remote);
        return fail("PipeWire: no thread loop");
    }
    connection->Context = Pw().context_new(Pw().thread_loop_get_loop(connection->Loop), nullptr, 0);
    if (connection->Context == nullptr) {
        if (remote >= 0) close(remote);
        return fail("PipeWire: no context");
    }
    if (Pw().thread_loop_start(connection->Loop) < 0) {
        if (remote >= 0) close(remote);
        return fail("PipeWire: the thread did not start");
    }
    // Declared after connection so that it is destroyed first: on a failed return the loop is
    // unlocked before ~Connection locks it again and stops the thread. The thread is already
    // running, and the lock holds callbacks back until the streams are set up.
    Connection::Lock lock(connection->Loop);
    connection->Core = remote >= 0 ? Pw().context_connect_fd(connection->Context, remote, nullptr, 0)
                                   : Pw().context_connect(connection->Context, nullptr, 0);
    if (connection->Core == nullptr) return fail(std::string("PipeWire: ") + std::strerror(errno));
    pw_core_add_listener(connection->Core, &connection->CoreListener, &kCoreEvents, connection.get());

    for (const SharedMonitor& monitor : monitors) {
        auto stream = std::make_unique<Stream>();
        stream->Owner = connection.get();
        stream->Monitor = monitor;
        stream->Handle = Pw().stream_new(connection->Core, "devyatik-screen",
                                       Pw().properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                         "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (stream->Handle == nullptr) return fail("PipeWire: no stream");
        Pw().stream_add_listener(stream->Handle, &stream->Listener, &kStreamEvents, stream.get());
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[1] = {VideoFormats(builder)};
        const int r = Pw().stream_connect(stream->Handle, PW_DIRECTION_INPUT, monitor.Node,
                                        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT |
                                                                     PW_STREAM_FLAG_MAP_BUFFERS),
                                        params, 1);
        // Stored before r is looked at, so that on failure ~Connection finds the handle and
        // destroys it.
        connection->Streams.push_back(std::move(stream));
        if (r < 0) return fail(std::string("PipeWire: ") + spa_strerror(r));
    }
    return std::unique_ptr<MonitorFrames>(new PipeWireFrames(std::move(connection)));
}

PipeWireFrames::PipeWireFrames(std::unique_ptr<Connection> connection) : Connection_(std::move(connection)) {}

PipeWireFrames::~PipeWireFrames() = default;

std::vector<SharedMonitor> PipeWireFrames::Monitors() {
    Connection::Lock lock(Connection_->Loop);
    std::vector<SharedMonitor> monitors;
    for (const auto& stream : Connection_->Streams) monitors.push_back(stream->Monitor);
    return monitors;
}

void PipeWireFrames::Relayout(const std::vector<SharedMonitor>& monitors) {
    Connection::Lock lock(Connection_->Loop);
    // The whole SharedMonitor is replaced, size included; a stream without a matching Node keeps
    // what it has.
    for (const auto& stream : Connection_->Streams)
        for (const SharedMonitor& monitor : monitors)
            if (monitor.Node == stream->Monitor.Node) stream->Monitor = monitor;
}

// Polls every 5 ms and looks at the streams before the clock, so even a wait of 0 checks once.
// With no streams at all it returns true at once.
bool PipeWireFrames::WaitForFirstFrames(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        {
            // The lock ends with this block: sleeping with it held would keep PipeWire's thread
            // from delivering the frames awaited.
            Connection::Lock lock(Connection_->Loop);
            if (Connection_->Problem) return false;
            bool all = true;
            for (const auto& stream : Connection_->Streams) all = all && stream->HasFrame;
            if (all) return true;
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool PipeWireFrames::Copy(TPoint topLeft, Bitmap& into) {
    Connection::Lock lock(Connection_->Loop);
    bool any = false;
    // One monitor with a picture is enough; the area of a monitor still without one stays in the
    // off-screen colour.
    for (const auto& stream : Connection_->Streams) any = any || stream->HasFrame;
    if (!any) return false;
    std::fill(into.Pixels.begin(), into.Pixels.end(), Desktop::kOffScreenColour);
    for (const auto& stream : Connection_->Streams) {
        if (!stream->HasFrame) continue;
        const FrameView frame{stream->Picture, stream->Width, stream->Height, stream->Stride, *stream->Order};
        CopyFromFrame(frame, stream->Monitor, topLeft, into);
    }
    return true;
}

// More than one stream may still hold a position after the pointer crosses monitors, so the one
// updated last wins. A stream whose cursor has left has no Cursor and is passed over.
std::optional<TPoint> PipeWireFrames::Pointer() {
    Connection::Lock lock(Connection_->Loop);
    const Stream* latest = nullptr;
    for (const auto& stream : Connection_->Streams)
        if (stream->Cursor && (latest == nullptr || stream->CursorSeen > latest->CursorSeen)) latest = stream.get();
    if (latest == nullptr) return std::nullopt;
    return FramePointToLayout(latest->Monitor, latest->Width, latest->Height, *latest->Cursor);
}

std::optional<std::string> PipeWireFrames::Problem() {
    Connection::Lock lock(Connection_->Loop);
    return Connection_->Problem;
}

}  // namespace devyatik
