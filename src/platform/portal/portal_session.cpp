/*
 * Drives a desktop portal session over sd-bus, from connecting to sending pointer and key events.
 * Open checks what the portal offers and hands its connection to a new PortalSession; Start then
 * runs four requests in a fixed order, since each later one names the session path the first
 * returned. A request's outcome comes as a signal, so Ask subscribes, calls and pumps the bus
 * until OnResponse has filled an Answer. Signal handlers run inside sd_bus_process, which Ask and
 * Alive call, so a session ended by the desktop is noticed there and remembered in Ended_. Input
 * goes through Alive first, and Close may be repeated.
 */
#include "portal_session.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

namespace devyatik {

namespace {

// The well-known name is where calls are sent. Incoming signals carry the sender's unique name
// instead, so handlers compare against PortalOwner_ and not against this.
constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kSession = "org.freedesktop.portal.Session";

// Bits and codes of the portal's interfaces.
constexpr std::uint32_t kKeyboardDevice = 1;
constexpr std::uint32_t kPointerDevice = 2;
constexpr std::uint32_t kMonitorSource = 1;
constexpr std::uint32_t kCursorAsMetadata = 4;
constexpr std::uint32_t kPersistUntilRevoked = 2;
constexpr std::uint32_t kUserCancelled = 1;
constexpr std::int32_t kLeftButton = 0x110;  // BTN_LEFT: the portal speaks evdev codes

// Both limits are in microseconds, as sd-bus counts them: 5 s and 1 s. They bound the wait for a
// method's reply; the outcome of a request arrives later as a signal and is timed separately in
// Ask.
constexpr std::uint64_t kCallLimitUs = 5'000'000;
constexpr std::uint64_t kCloseLimitUs = 1'000'000;
// The steps before the dialog ask nothing of the user: a portal silent
// this long is stuck.
constexpr auto kQuietAnswerLimit = std::chrono::seconds(10);
// How often a waiting window gets to repaint.
constexpr std::uint64_t kPollUs = 20'000;

// Owns the strings sd-bus puts into the error. Copying is barred because two copies would free the
// same strings.
struct BusError {
    sd_bus_error Error = SD_BUS_ERROR_NULL;
    BusError() = default;
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { sd_bus_error_free(&Error); }

    bool Is(const char* name) const { return sd_bus_error_has_name(&Error, name) != 0; }
    // Joins name and message as "name: message"; an error that was never set gives "unknown
    // error".
    std::string Text() const {
        std::string text = Error.name != nullptr ? Error.name : "unknown error";
        if (Error.message != nullptr) text += std::string(": ") + Error.message;
        return text;
    }
};

// Owns one reference to a message, given up at scope end. Strings read from a message point into
// it, so they may be used only while a reference is held.
struct MessageRef {
    sd_bus_message* Message = nullptr;
    MessageRef() = default;
    MessageRef(const MessageRef&) = delete;
    MessageRef& operator=(const MessageRef&) = delete;
    ~MessageRef() { sd_bus_message_unref(Message); }
};

// Owns a signal subscription. Dropping the slot ends it, so the handler can no longer be called
// with its userdata.
struct SlotRef {
    sd_bus_slot* Slot = nullptr;
    SlotRef() = default;
    SlotRef(const SlotRef&) = delete;
    SlotRef& operator=(const SlotRef&) = delete;
    ~SlotRef() { sd_bus_slot_unref(Slot); }
};

// The part of a request's object path that names its caller: the unique
// bus name without its colon, dots as underscores.
std::string SenderPart(std::string_view uniqueName) {
    // A unique name of ":1.42" becomes "1_42".
    std::string part(uniqueName.substr(uniqueName.starts_with(':') ? 1 : 0));
    for (char& c : part)
        if (c == '.') c = '_';
    return part;
}

// For sender part "1_42" and token "devyatik2" this gives
// "/org/freedesktop/portal/desktop/request/1_42/devyatik2". Knowing the path beforehand is what
// lets Ask subscribe before it calls.
std::string RequestPath(const std::string& senderPart, const std::string& token) {
    return std::string(kPortalPath) + "/request/" + senderPart + "/" + token;
}

// The first failed step's code, else the last one's.
struct Steps {
    int Result = 0;
    // Results of 1, -22, 1 leave -22. The later operands are still evaluated, in the order
    // written, so a failure does not stop the remaining appends from running; it only fixes the
    // code reported.
    Steps& operator<<(int r) {
        if (Result >= 0) Result = r;
        return *this;
    }
};

// Whether the variant the message stands at holds `signature`.
bool VariantHolds(sd_bus_message* m, const char* signature) {
    char type = 0;
    const char* contents = nullptr;
    // Peeking leaves the read position where it was, so the caller can still read or skip the
    // variant afterwards.
    return sd_bus_message_peek_type(m, &type, &contents) >= 0 && type == 'v' && contents != nullptr &&
           std::string_view(contents) == signature;
}

// The variant the message stands at, read when it holds `signature`,
// skipped otherwise.
template <typename... Values>
int ReadVariant(sd_bus_message* m, const char* signature, Values*... values) {
    // Either way the variant is consumed, which ForEachOption relies on. A value of another type
    // is not an error: the outputs keep what they held, so callers set defaults first.
    if (VariantHolds(m, signature)) return sd_bus_message_read(m, "v", signature, values...);
    return sd_bus_message_skip(m, "v");
}

// A path the portal may send as a string or as an object path, by version.
int ReadPath(sd_bus_message* m, const char** path) {
    char type = 0;
    const char* contents = nullptr;
    const int r = sd_bus_message_peek_type(m, &type, &contents);
    if (r < 0) return r;
    const std::string_view held = contents != nullptr ? contents : "";
    // The signature found is passed back as the one to read, so one call serves both types. The
    // result points into the message. For other contents the path is left untouched, and Start
    // takes a null there as a missing handle.
    if (type == 'v' && (held == "s" || held == "o")) return sd_bus_message_read(m, "v", contents, path);
    return sd_bus_message_skip(m, "v");
}

// Walks an a{sv}; `onEntry` reads or skips each value.
template <typename OnEntry>
int ForEachOption(sd_bus_message* m, OnEntry&& onEntry) {
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    if (r < 0) return r;
    // Entering returns 0 at the end of the array, which ends the loop, and a negative code on
    // failure. The callback must consume exactly the value: sd-bus refuses to leave an entry that
    // still has unread contents.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        if ((r = onEntry(std::string_view(key), m)) < 0) return r;
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    return r < 0 ? r : sd_bus_message_exit_container(m);
}

// Reads the fields of one struct, which ReadMonitors has already entered and will leave. Placed
// becomes true only when a position of the right type was sent, so an absent position can be told
// from one at 0, 0.
int ReadMonitor(sd_bus_message* m, SharedMonitor& monitor) {
    int r = sd_bus_message_read(m, "u", &monitor.Node);
    if (r < 0) return r;
    monitor.Placed = false;
    return ForEachOption(m, [&monitor](std::string_view key, sd_bus_message* v) {
        if (key == "position") {
            monitor.Placed = VariantHolds(v, "(ii)");
            return ReadVariant(v, "(ii)", &monitor.Position.X, &monitor.Position.Y);
        }
        if (key == "size") return ReadVariant(v, "(ii)", &monitor.Width, &monitor.Height);
        return sd_bus_message_skip(v, "v");
    });
}

int ReadMonitors(sd_bus_message* m, std::vector<SharedMonitor>& monitors) {
    char type = 0;
    const char* contents = nullptr;
    int r = sd_bus_message_peek_type(m, &type, &contents);
    if (r < 0) return r;
    // Another type is skipped and leaves the list empty, which Start reports as NothingShared.
    if (contents == nullptr || std::string_view(contents) != "a(ua{sv})") return sd_bus_message_skip(m, "v");
    if ((r = sd_bus_message_enter_container(m, 'v', "a(ua{sv})")) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "(ua{sv})")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'r', "ua{sv}")) > 0) {
        SharedMonitor monitor;
        if ((r = ReadMonitor(m, monitor)) < 0) return r;
        monitors.push_back(monitor);
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    // Two containers are still open after the loop, the array and the variant around it, and they
    // are left from the inside out.
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    return sd_bus_message_exit_container(m);
}

// A property of the portal's interface, with the error that kept it.
bool PortalProperty(sd_bus* bus, const char* interface, const char* name, std::uint32_t& value, BusError& error) {
    return sd_bus_get_property_trivial(bus, kPortal, kPortalPath, interface, name, &error.Error, 'u', &value) >= 0;
}

// The portal answers an interface it lacks in one of several ways, by version.
bool MeansInterfaceMissing(const BusError& error) {
    // The suffix is compared so that the error counts whatever prefix its name carries.
    const std::string_view name = error.Error.name != nullptr ? error.Error.name : "";
    return name.ends_with(".UnknownInterface") || error.Is(SD_BUS_ERROR_UNKNOWN_PROPERTY) ||
           error.Is(SD_BUS_ERROR_INVALID_ARGS) || error.Is(SD_BUS_ERROR_UNKNOWN_METHOD);
}

PortalError CheckScreenCast(sd_bus* bus) {
    BusError error;
    std::uint32_t version = 0, sources = 0, cursorModes = 0;
    if (!PortalProperty(bus, kScreenCast, "version", version, error))
        return {PortalFailure::NoScreenCast, error.Text()};
    // Cursor modes came with version 2; without them the pointer's place is unknown.
    if (version < 2) return {PortalFailure::NoScreenCast, "ScreenCast version " + std::to_string(version)};
    if (!PortalProperty(bus, kScreenCast, "AvailableSourceTypes", sources, error) ||
        !PortalProperty(bus, kScreenCast, "AvailableCursorModes", cursorModes, error))
        return {PortalFailure::NoScreenCast, error.Text()};
    // These are bit masks, so other bits do not matter: cursor modes of 7 pass the next test, as 7
    // & 4 is 4, while 3 fails it.
    if ((sources & kMonitorSource) == 0) return {PortalFailure::NoScreenCast, "no monitor source"};
    if ((cursorModes & kCursorAsMetadata) == 0) return {PortalFailure::NoScreenCast, "no cursor metadata"};
    return {};
}

}  // namespace

// Collects the outcome of one request. It is the userdata of the subscription, so it must outlive
// the slot: Start holds it, while Ask's slot goes when Ask returns.
struct PortalSession::Answer {
    std::string Owner;  // only the portal may answer
    bool Arrived = false;
    std::uint32_t Code = 2;
    MessageRef Results;

    // The subscription names no sender, so the check is made here: signals from others are passed
    // over, as is a second answer. Code stays 2, a failure, unless a code can be read. The stored
    // reference is to the same message object, whose read position now stands after the code, at
    // the results; Start's ForEachOption continues from there.
    static int OnResponse(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto& answer = *static_cast<Answer*>(userdata);
        const char* sender = sd_bus_message_get_sender(m);
        if (answer.Arrived || sender == nullptr || answer.Owner != sender) return 0;
        if (sd_bus_message_read(m, "u", &answer.Code) < 0) answer.Code = 2;
        answer.Results.Message = sd_bus_message_ref(m);
        answer.Arrived = true;
        return 0;
    }
};

// Each check ends in `fail`, which closes the connection; it passes to the new session only after
// the last one. The first property read also tells a portal without the interface from no working
// portal.
std::unique_ptr<PortalSession> PortalSession::Open(PortalError& error) {
    sd_bus* bus = nullptr;
    if (const int r = sd_bus_open_user(&bus); r < 0) {
        error = {PortalFailure::NoSessionBus, std::string("sd_bus_open_user: ") + std::strerror(-r)};
        return nullptr;
    }
    // Calls that name no limit of their own (the properties, the bus's own
    // questions) get ours rather than sd-bus's 25 s.
    sd_bus_set_method_call_timeout(bus, kCallLimitUs);
    const auto fail = [&](PortalError why) {
        sd_bus_flush_close_unref(bus);
        error = std::move(why);
        return nullptr;
    };
    BusError busError;
    std::uint32_t version = 0, devices = 0;
    if (!PortalProperty(bus, kRemoteDesktop, "version", version, busError))
        return fail({MeansInterfaceMissing(busError) ? PortalFailure::NoRemoteDesktop : PortalFailure::NoPortal,
                     busError.Text()});
    if (!PortalProperty(bus, kRemoteDesktop, "AvailableDeviceTypes", devices, busError))
        return fail({PortalFailure::NoRemoteDesktop, busError.Text()});
    if ((devices & kPointerDevice) == 0) return fail({PortalFailure::NoRemoteDesktop, "no pointer device"});
    if (PortalError screen = CheckScreenCast(bus); screen.Kind != PortalFailure::NoFailure) return fail(std::move(screen));

    // The portal's unique name is fetched once and kept to recognise its signals. `owner` points
    // into the reply, which lives until the constructor has been given its own string.
    MessageRef reply;
    const char* owner = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetNameOwner", &busError.Error, &reply.Message, "s", kPortal) < 0 ||
        sd_bus_message_read(reply.Message, "s", &owner) < 0)
        return fail({PortalFailure::NoPortal, busError.Text()});
    return std::unique_ptr<PortalSession>(new PortalSession(bus, owner, version, (devices & kKeyboardDevice) != 0));
}

PortalSession::PortalSession(sd_bus* bus, std::string portalOwner, std::uint32_t remoteDesktopVersion,
                             bool offersKeyboard)
    : Bus_(bus),
      PortalOwner_(std::move(portalOwner)),
      RemoteDesktopVersion_(remoteDesktopVersion),
      OffersKeyboard_(offersKeyboard) {
    const char* unique = nullptr;
    // The name is turned into its path form once, since every request path of this connection
    // contains it.
    if (sd_bus_get_unique_name(Bus_, &unique) >= 0 && unique != nullptr) SenderPart_ = SenderPart(unique);
}

PortalSession::~PortalSession() {
    // The close message needs the connection, so the session is ended before the bus is released.
    Close();
    sd_bus_flush_close_unref(Bus_);
}

// The counter is never reset, so a second Start does not reuse names. In a first Start the session
// gets "devyatik1" and the four requests "devyatik2" to "devyatik5".
std::string PortalSession::NextToken() { return "devyatik" + std::to_string(++Tokens_); }

// Builds the message, lets `arguments` append to it and waits for the reply. A negative code from
// any step skips the rest and ends up in `error`, by D-Bus name if there is one, else by errno
// text. The token passed is empty; Ask wraps its callback to supply a real one. A caller that asks
// for the reply must release it.
bool PortalSession::Call(const char* interface, const char* method, const Arguments& arguments, PortalError& error,
                         sd_bus_message** reply) {
    MessageRef call;
    BusError busError;
    int r = sd_bus_message_new_method_call(Bus_, &call.Message, kPortal, kPortalPath, interface, method);
    if (r >= 0) r = arguments(call.Message, {});
    if (r >= 0) r = sd_bus_call(Bus_, call.Message, kCallLimitUs, &busError.Error, reply);
    if (r >= 0) return true;
    error = {PortalFailure::Broken, std::string(method) + ": " +
                                        (busError.Error.name != nullptr ? busError.Text() : std::strerror(-r))};
    return false;
}

// Returns true once an answer has arrived, whatever its code; the caller must still check Code. On
// false, either `error` is set or `abandoned` is true.
bool PortalSession::Ask(const char* interface, const char* method, const Arguments& arguments, bool interactive,
                        const Desktop::KeepWaiting& keepWaiting, Answer& answer, PortalError& error,
                        bool& abandoned) {
    // The answer is watched for before the call, as it may come before the reply.
    const std::string token = NextToken();
    std::string path = RequestPath(SenderPart_, token);
    answer.Owner = PortalOwner_;
    SlotRef watch;
    if (sd_bus_match_signal(Bus_, &watch.Slot, nullptr, path.c_str(), kRequest, "Response", &Answer::OnResponse,
                            &answer) < 0) {
        error = {PortalFailure::Broken, std::string(method) + ": cannot watch for the answer"};
        return false;
    }
    MessageRef reply;
    const auto withToken = [&](sd_bus_message* m, const std::string&) { return arguments(m, token); };
    if (!Call(interface, method, withToken, error, &reply.Message)) return false;
    // Portals before 0.9 chose the request's path themselves.
    const char* handle = nullptr;
    if (sd_bus_message_read(reply.Message, "o", &handle) >= 0 && handle != nullptr && path != handle) {
        path = handle;
        // The old subscription goes before the new one is made, as the holder keeps one slot. It
        // is nulled so that a failing second subscription does not make the destructor release the
        // old slot again.
        sd_bus_slot_unref(watch.Slot);
        watch.Slot = nullptr;
        if (sd_bus_match_signal(Bus_, &watch.Slot, nullptr, path.c_str(), kRequest, "Response",
                                &Answer::OnResponse, &answer) < 0) {
            error = {PortalFailure::Broken, std::string(method) + ": cannot watch for the answer"};
            return false;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + kQuietAnswerLimit;
    while (!answer.Arrived) {
        int r = 0;
        // Handles everything queued before waiting; OnResponse runs in here and sets Arrived.
        while ((r = sd_bus_process(Bus_, nullptr)) > 0) {}
        if (r < 0) {
            error = {PortalFailure::Broken, std::string(method) + ": the bus connection was lost"};
            return false;
        }
        // Checked before the limits, so an answer that came in this round is not thrown away
        // because time ran out or the caller stopped waiting.
        if (answer.Arrived) break;
        const bool stuck = !interactive && std::chrono::steady_clock::now() > deadline;
        if (stuck || !keepWaiting()) {
            // The request is closed with the portal as well, or its dialog could stay open with
            // nobody listening.
            CallBriefly(path, kRequest, "Close");
            if (stuck)
                error = {PortalFailure::Broken, std::string(method) + ": the portal did not answer"};
            else
                abandoned = true;
            return false;
        }
        sd_bus_wait(Bus_, kPollUs);
    }
    return true;
}

PortalSession::Outcome PortalSession::Start(std::string_view restoreToken, StreamChoice streams,
                                            const std::string& parentWindow,
                                            const Desktop::KeepWaiting& keepWaiting, PortalGrant& grant,
                                            PortalError& error) {
    // Close reads Ended_ to decide whether the desktop still needs telling, so the flag is reset
    // only after it. The other order would send a close to a session that has already ended.
    Close();
    Ended_ = false;
    bool abandoned = false;
    // Used for each early exit, so a half-made session is not left behind. Before SessionPath_ is
    // set, Close has nothing to send.
    const auto failed = [&] {
        Close();
        return abandoned ? Outcome::Abandoned : Outcome::Failed;
    };
    const auto answered = [&](const Answer& answer, const char* step) {
        // 0 is success and 1 is the user's refusal; everything else, including the default 2, is
        // reported as Broken.
        if (answer.Code == 0) return true;
        error = answer.Code == kUserCancelled
                    ? PortalError{PortalFailure::Refused, step}
                    : PortalError{PortalFailure::Broken, std::string(step) + ": the desktop ended the request"};
        return false;
    };

    const std::string sessionToken = NextToken();
    Answer created;
    const auto createOptions = [&](sd_bus_message* m, const std::string& token) {
        return (Steps{} << sd_bus_message_append(m, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                                 "session_handle_token", "s", sessionToken.c_str()))
            .Result;
    };
    if (!Ask(kRemoteDesktop, "CreateSession", createOptions, false, keepWaiting, created, error, abandoned) ||
        !answered(created, "CreateSession"))
        return failed();
    const char* sessionPath = nullptr;
    ForEachOption(created.Results.Message, [&](std::string_view key, sd_bus_message* v) {
        if (key == "session_handle") return ReadPath(v, &sessionPath);
        return sd_bus_message_skip(v, "v");
    });
    if (sessionPath == nullptr) {
        error = {PortalFailure::Broken, "CreateSession: no session handle"};
        return failed();
    }
    // Copied because the pointer leads into the message held by `created`, while the path is
    // needed for the whole session. From here on Close has a session to end.
    SessionPath_ = sessionPath;
    // Without the watch a session the user revokes would go unnoticed until
    // the next input failed; better to refuse now than to work half blind.
    if (sd_bus_match_signal(
            Bus_, &ClosedWatch_, nullptr, SessionPath_.c_str(), kSession, "Closed",
            [](sd_bus_message* m, void* userdata, sd_bus_error*) {
                // Only sets a flag; Alive and Close act on it later. The object can be neither
                // copied nor moved, so the `this` given as userdata stays right until Close drops
                // the slot.
                auto& self = *static_cast<PortalSession*>(userdata);
                const char* sender = sd_bus_message_get_sender(m);
                if (sender != nullptr && self.PortalOwner_ == sender) self.Ended_ = true;
                return 0;
            },
            this) < 0) {
        error = {PortalFailure::Broken, "CreateSession: cannot watch for the session's end"};
        return failed();
    }

    Answer devicesChosen;
    // A string_view need not end in a null, and the append below needs a C string.
    const std::string token(restoreToken);
    const auto deviceOptions = [&](sd_bus_message* m, const std::string& requestToken) {
        // The dictionary is opened by hand because its size varies: two entries on version 1,
        // three from version 2, four with a restore token.
        Steps steps;
        steps << sd_bus_message_append(m, "o", SessionPath_.c_str())
              << sd_bus_message_open_container(m, 'a', "{sv}")
              << sd_bus_message_append(m, "{sv}", "handle_token", "s", requestToken.c_str())
              << sd_bus_message_append(m, "{sv}", "types", "u",
                                       kPointerDevice | (OffersKeyboard_ ? kKeyboardDevice : 0u));
        // Kept permissions came with version 2; older portals refuse the keys.
        if (RemoteDesktopVersion_ >= 2) {
            steps << sd_bus_message_append(m, "{sv}", "persist_mode", "u", kPersistUntilRevoked);
            if (!token.empty()) steps << sd_bus_message_append(m, "{sv}", "restore_token", "s", token.c_str());
        }
        return (steps << sd_bus_message_close_container(m)).Result;
    };
    if (!Ask(kRemoteDesktop, "SelectDevices", deviceOptions, false, keepWaiting, devicesChosen, error, abandoned) ||
        !answered(devicesChosen, "SelectDevices"))
        return failed();

    Answer sourcesChosen;
    // An int and not a bool, since sd-bus reads a "b" argument as an int.
    const int multiple = streams == StreamChoice::EachMonitor ? 1 : 0;
    const auto sourceOptions = [&](sd_bus_message* m, const std::string& requestToken) {
        // The 4 is the number of dictionary entries that follow and must change with them; sd-bus
        // takes the variadic arguments by this count and the signatures, unchecked by the
        // compiler.
        return (Steps{} << sd_bus_message_append(m, "oa{sv}", SessionPath_.c_str(), 4, "handle_token", "s",
                                                 requestToken.c_str(), "types", "u", kMonitorSource, "multiple",
                                                 "b", multiple, "cursor_mode", "u", kCursorAsMetadata))
            .Result;
    };
    if (!Ask(kScreenCast, "SelectSources", sourceOptions, false, keepWaiting, sourcesChosen, error, abandoned) ||
        !answered(sourcesChosen, "SelectSources"))
        return failed();

    Answer started;
    const auto startArguments = [&](sd_bus_message* m, const std::string& requestToken) {
        return (Steps{} << sd_bus_message_append(m, "osa{sv}", SessionPath_.c_str(), parentWindow.c_str(), 1,
                                                 "handle_token", "s", requestToken.c_str()))
            .Result;
    };
    if (!Ask(kRemoteDesktop, "Start", startArguments, true, keepWaiting, started, error, abandoned) ||
        !answered(started, "Start"))
        return failed();

    // Starts at 0, so an answer without a readable device mask counts as granting neither pointer
    // nor keyboard.
    std::uint32_t devices = 0;
    // Cleared first because ReadMonitors appends: monitors from an earlier start would otherwise
    // stay in the list.
    grant = {};
    const char* newToken = nullptr;
    ForEachOption(started.Results.Message, [&](std::string_view key, sd_bus_message* v) {
        if (key == "devices") return ReadVariant(v, "u", &devices);
        if (key == "streams") return ReadMonitors(v, grant.Monitors);
        if (key == "restore_token") return ReadVariant(v, "s", &newToken);
        return sd_bus_message_skip(v, "v");
    });
    if (newToken != nullptr) grant.RestoreToken = newToken;
    // Without the keyboard, games that take a typed digit cannot be played,
    // but the pointer's work still can: not a reason to fail the session.
    HasKeyboard_ = (devices & kKeyboardDevice) != 0;
    if ((devices & kPointerDevice) == 0) {
        error = {PortalFailure::PointerNotAllowed, {}};
        return failed();
    }
    if (grant.Monitors.empty()) {
        error = {PortalFailure::NothingShared, {}};
        return failed();
    }
    return Outcome::Granted;
}

// The result is a duplicate that the caller owns and must close. It is made while the reply is
// still alive, is numbered 3 or higher to stay off the standard streams, and is not inherited
// across exec.
int PortalSession::OpenPipeWireRemote(PortalError& error) {
    MessageRef reply;
    const auto arguments = [this](sd_bus_message* m, const std::string&) {
        return sd_bus_message_append(m, "oa{sv}", SessionPath_.c_str(), 0);
    };
    if (!Call(kScreenCast, "OpenPipeWireRemote", arguments, error, &reply.Message)) return -1;
    int fd = -1;
    if (sd_bus_message_read(reply.Message, "h", &fd) < 0 || fd < 0) {
        error = {PortalFailure::Broken, "OpenPipeWireRemote: no file descriptor"};
        return -1;
    }
    // The message owns its descriptor and closes it with the message.
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own < 0) error = {PortalFailure::Broken, std::string("OpenPipeWireRemote: ") + std::strerror(errno)};
    return own;
}

// False before a successful CreateSession and after Close, as the path is empty then. Otherwise
// the queue is drained first, so a Closed signal already received counts in the result.
bool PortalSession::Alive() {
    if (SessionPath_.empty()) return false;
    while (sd_bus_process(Bus_, nullptr) > 0) {}
    return !Ended_;
}

// LastError_ is written on failure and not cleared on success, so it describes the latest failure
// and is worth reading only after a false return.
bool PortalSession::Input(const char* method, const Arguments& arguments) {
    if (!Alive()) {
        LastError_ = {PortalFailure::Broken, "the desktop ended the session"};
        return false;
    }
    return Call(kRemoteDesktop, method, arguments, LastError_);
}

bool PortalSession::MovePointer(std::uint32_t node, double x, double y) {
    // The 0 in the arguments stands for an empty options dictionary. Capturing by reference is
    // fine, as Input runs the callback before it returns.
    return Input("NotifyPointerMotionAbsolute", [&](sd_bus_message* m, const std::string&) {
        return sd_bus_message_append(m, "oa{sv}udd", SessionPath_.c_str(), 0, node, x, y);
    });
}

bool PortalSession::LeftButton(bool pressed) {
    return Input("NotifyPointerButton", [&](sd_bus_message* m, const std::string&) {
        // The button goes as a signed and the state as an unsigned 32-bit value, 1 for down and 0
        // for up; the types must match "iu".
        return sd_bus_message_append(m, "oa{sv}iu", SessionPath_.c_str(), 0, kLeftButton, pressed ? 1u : 0u);
    });
}

bool PortalSession::Key(std::uint32_t keysym, bool pressed) {
    // Tests what the user granted in Start, not what the portal offered in Open, and does so
    // without a bus call.
    if (!HasKeyboard_) {
        LastError_ = {PortalFailure::KeyboardNotAllowed, {}};
        return false;
    }
    return Input("NotifyKeyboardKeysym", [&](sd_bus_message* m, const std::string&) {
        // The portal takes the keysym as a signed number, hence the cast; the digit 5, keysym
        // 0x35, goes as 53.
        return sd_bus_message_append(m, "oa{sv}iu", SessionPath_.c_str(), 0, static_cast<std::int32_t>(keysym),
                                     pressed ? 1u : 0u);
    });
}

// A portal stuck enough to need closing may not answer the close either:
// sd-bus's own 25-s default would freeze the window long after it said it
// had given up.
void PortalSession::CallBriefly(const std::string& path, const char* interface, const char* method) {
    // Waits at most 1 s and drops both result and error, so callers carry on with their cleanup
    // whether or not the portal replied.
    if (MessageRef call;
        sd_bus_message_new_method_call(Bus_, &call.Message, kPortal, path.c_str(), interface, method) >= 0)
        sd_bus_call(Bus_, call.Message, kCloseLimitUs, nullptr, nullptr);
}

// Tells the desktop only if there is a session it has not ended itself. The path is cleared last,
// since the close call needs it, and the slot becomes null, so a repeated Close does nothing.
void PortalSession::Close() {
    if (!SessionPath_.empty() && !Ended_) CallBriefly(SessionPath_, kSession, "Close");
    ClosedWatch_ = sd_bus_slot_unref(ClosedWatch_);
    SessionPath_.clear();
}

}  // namespace devyatik
