/*
 * Runs a python-dbusmock process as the desktop portal and gives tests two ways to look at it.
 * Calls, Forget and SessionPath read the child's log file from the start each time, while Pointer,
 * Clicks and CloseSession ask the child over D-Bus, on a connection opened for that one request.
 * The constructor returns only once the portal's bus name is owned, so queries can follow at once.
 * The destructor waits up to five seconds for the name to go, so that portals can follow one
 * another in one process.
 */
#include "stand_in_portal.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace devyatik::test {

namespace {

std::string Environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && *value != '\0' ? value : fallback;
}

template <typename Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

bool PortalNameOwned() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return false;
    // An int, not a bool: sd-bus stores a "b" value through an int pointer.
    int owned = 0;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", nullptr, &reply, "s", "org.freedesktop.portal.Desktop") >= 0)
        sd_bus_message_read(reply, "b", &owned);
    // After a failed call reply is still null, which the unref accepts, and owned is still 0.
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return owned != 0;
}

StandInPortal::StandInPortal(const std::string& parameters) {
    static int started = 0;
    LogPath_ = Environment("TMPDIR", "/tmp") + "/stand-in-portal-" + std::to_string(getpid()) + "-" +
               std::to_string(++started) + ".log";
    std::remove(LogPath_.c_str());
    const std::string python = Environment("PORTAL_MOCK_PYTHON", "/usr/bin/python3");
    const std::string templatePath = Environment("PORTAL_MOCK_TEMPLATE", "portal_mock.py");
    std::vector<std::string> arguments = {python, "-m", "dbusmock", "--session", "--template", templatePath,
                                          "-l", LogPath_, "-p", parameters};
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must stay unchanged until the
    // spawn returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&Pid_, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + python);
    if (!WaitUntil(PortalNameOwned, std::chrono::seconds(15))) {
        // A throwing constructor gets no destructor call, so the child is killed and reaped here.
        kill(Pid_, SIGKILL);
        waitpid(Pid_, nullptr, 0);
        throw std::runtime_error("the stand-in portal did not come up (parameters " + parameters + ")");
    }
}

StandInPortal::~StandInPortal() {
    kill(Pid_, SIGTERM);
    waitpid(Pid_, nullptr, 0);
    // The next test's portal needs the name free.
    WaitUntil([] { return !PortalNameOwned(); }, std::chrono::seconds(5));
    std::remove(LogPath_.c_str());
}

std::vector<std::string> StandInPortal::Calls() const {
    // Masks the segment after session or request and keeps the rest: "/session/1_42/tok" becomes
    // "/session/C/tok".
    static const std::regex caller(R"(/(session|request)/[^/" ]+/)");
    std::ifstream log(LogPath_);
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(log, line)) {
        // "<time> <method> <arguments>"; signals the portal sent are logged as "emit".
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string call = line.substr(space + 1);
        // Property reads are the client's own business; the log keeps the calls that act.
        if (call.starts_with("emit ") || call.starts_with("Get ") || call.starts_with("GetAll ")) continue;
        calls.push_back(std::regex_replace(call, caller, "/$1/C/"));
    }
    if (Forgotten_ >= calls.size()) return {};
    // With Forgotten_ at 3 and five calls logged, the last two are returned.
    return {calls.begin() + static_cast<std::ptrdiff_t>(Forgotten_), calls.end()};
}

// Calls leaves out what was already forgotten, so its size is added: 3 forgotten and 2 new make 5.
void StandInPortal::Forget() { Forgotten_ += Calls().size(); }

// Takes the path unmasked, as CloseSession needs it, and ignores Forget. Empty if no line names a
// session.
std::string StandInPortal::SessionPath() const {
    std::ifstream log(LogPath_);
    static const std::regex session(R"(/org/freedesktop/portal/desktop/session/[A-Za-z0-9_]+/[A-Za-z0-9_]+)");
    std::string line;
    std::smatch match;
    while (std::getline(log, line))
        if (std::regex_search(line, match, session)) return match.str();
    return {};
}

namespace {

// A test control's answer, on a connection of its own.
struct ControlReply {
    sd_bus* Bus = nullptr;
    sd_bus_message* Message = nullptr;
    explicit ControlReply(const char* method) {
        if (sd_bus_open_user(&Bus) < 0) throw std::runtime_error("no session bus");
        if (sd_bus_call_method(Bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                               "org.freedesktop.DBus.Mock", method, nullptr, &Message, "") < 0)
            throw std::runtime_error(std::string(method) + " failed");
    }
    ~ControlReply() {
        sd_bus_message_unref(Message);
        sd_bus_flush_close_unref(Bus);
    }
    ControlReply(const ControlReply&) = delete;
    ControlReply& operator=(const ControlReply&) = delete;
};

}  // namespace

TPoint StandInPortal::Pointer() const {
    ControlReply reply("Pointer");
    TPoint at;
    if (sd_bus_message_read(reply.Message, "(ii)", &at.X, &at.Y) < 0) throw std::runtime_error("Pointer: bad reply");
    return at;
}

std::vector<TPoint> StandInPortal::Clicks() const {
    ControlReply reply("Clicks");
    std::vector<TPoint> clicks;
    if (sd_bus_message_enter_container(reply.Message, 'a', "(ii)") < 0) throw std::runtime_error("Clicks: bad reply");
    // Each read yields one point; at the array's end it returns 0, which stops the loop.
    TPoint at;
    while (sd_bus_message_read(reply.Message, "(ii)", &at.X, &at.Y) > 0) clicks.push_back(at);
    return clicks;
}

void StandInPortal::CloseSession(const std::string& sessionPath) const {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) throw std::runtime_error("no session bus");
    // The result is kept so that the connection is released before any throw. Type "o" demands a
    // valid object path, so an empty sessionPath fails here.
    const int r = sd_bus_call_method(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.DBus.Mock", "CloseSession", nullptr, nullptr, "o",
                                     sessionPath.c_str());
    sd_bus_flush_close_unref(bus);
    if (r < 0) throw std::runtime_error("CloseSession failed");
}

}  // namespace devyatik::test
