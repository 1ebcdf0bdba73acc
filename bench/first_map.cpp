/*
 * Launches a program and gathers its first window map and its own memory figure into one result.
 * The root window is watched before the fork, and the child gets a pipe as its standard output.
 * One poll loop then serves both sources until the figure arrives, the output ends or time runs
 * out. The child is reaped last, and its exit status helps decide whether the run counts.
 */
#include "first_map.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace devyatik::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

bool SawMap(Display* display) {
    bool mapped = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        mapped = mapped || event.type == MapNotify;
    }
    return mapped;
}

// Reads the probe's "painted KB" line; 0 until it is complete.
long PaintedKilobytes(int fd, std::string& seen) {
    char buffer[64];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    const std::size_t at = seen.find("painted");
    // Text gathers in `seen` across reads, since the line may come in pieces; -1 means the output
    // ended or failed before the newline, which stops the caller's loop.
    if (at == std::string::npos || seen.find('\n', at) == std::string::npos) return n > 0 ? 0 : -1;
    // At least 1, because 0 means not yet complete: "painted 5120" gives 5120, "painted 0" gives
    // 1.
    return std::max(1L, std::atol(seen.c_str() + at + 7));
}

// Time on a processor, summed over the process's threads (schedstat's
// first field, in ns): unlike the wall time, it hardly grows when other
// programs share the machine.
double CpuSeconds(pid_t pid) {
    double seconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (stat >> nanoseconds) seconds += nanoseconds / 1e9;
    }
    return seconds;
}

pid_t Start(const std::string& program, int stdoutFd, int otherFd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(stdoutFd, STDOUT_FILENO);
    close(stdoutFd);
    close(otherFd);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    setenv("DEVYATIK_REPORT_FIRST_PAINT", "1", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; the status 127 then keeps the run from being ok.
    _exit(127);
}

}  // namespace

ProcessRun RunToFirstMap(const std::string& program, double timeoutSeconds) {
    const DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) return {};
    // Asked before the fork, so that no map can come before the watch.
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    // True discards events already queued, so an earlier window's map is not taken for this
    // program's.
    XSync(display.get(), True);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const auto start = Clock::now();
    const pid_t pid = Start(program, pipeFds[1], pipeFds[0]);
    // While the parent held this end open, the pipe would not report its end when the child exits.
    close(pipeFds[1]);
    ProcessRun run;
    long kilobytes = 0;
    std::string seen;
    bool mapped = false;
    pollfd watched[2] = {{ConnectionNumber(display.get()), POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
    while (pid > 0 && kilobytes == 0) {
        const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        // The added 1 rounds up: 0.4 ms left would truncate to 0 and make poll return at once,
        // whereas now it waits 1 ms.
        if (left <= 0 || poll(watched, 2, static_cast<int>(left * 1000) + 1) <= 0) break;
        if (!mapped && SawMap(display.get())) {
            mapped = true;
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            run.cpuSeconds = CpuSeconds(pid);
            watched[0].fd = -1;  // the rest of the server's events are not asked for
        }
        if (watched[1].revents != 0) kilobytes = PaintedKilobytes(pipeFds[0], seen);
    }
    close(pipeFds[0]);
    if (pid <= 0) return {};
    if (kilobytes <= 0) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = mapped && kilobytes > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKilobytes = kilobytes;
    return run;
}

}  // namespace devyatik::bench
