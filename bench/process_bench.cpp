/*
 * Runs a program as a child process and measures its wall time and peak memory, either to its end
 * or to the first paint it reports. Both ways build the argument array and read the clock before
 * fork, so process creation and program loading count as part of the time. Reap then collects the
 * exit status, so no started child is left as a zombie.
 */
#include "process_bench.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace devyatik::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' own storage, so `argv` must outlive the result and stay
// unchanged. The closing null is how execv finds the end.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// For the child, between fork and exec: a failure ends the process with 127, which Reap counts as
// not ok.
void RedirectOrNull(int fd, const std::string& path, int flags) {
    const int file = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
    if (file < 0) _exit(127);
    dup2(file, fd);
    close(file);
}

// wait4 blocks until this one child ends and gives its own resource usage, not a total over all
// children.
ProcessRun Reap(pid_t pid, Clock::time_point start, bool stopAtEnd) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ProcessRun run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;  // 1: some board rejected
    if (stopAtEnd) run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& input, const std::string& output) {
    const auto args = ArgvOf(argv);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        RedirectOrNull(STDIN_FILENO, input, O_RDONLY);
        RedirectOrNull(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC);
        execv(args[0], args.data());
        _exit(127);
    }
    // No child was started, so the default result, with ok false, stands for the failure.
    if (pid < 0) return {};
    return Reap(pid, start, true);
}

ProcessRun RunToFirstPaint(const std::string& program, double timeoutSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const std::vector<std::string> argv{program};  // outlives the pointers into it
    const auto args = ArgvOf(argv);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        RedirectOrNull(STDERR_FILENO, "", O_WRONLY);
        setenv("DEVYATIK_REPORT_FIRST_PAINT", "1", 1);
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent held this write end, read could not report end of file when the child quits
    // without painting.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return {};
    }
    std::string seen;
    bool painted = false;
    double seconds = 0;
    long reportedKilobytes = 0;
    pollfd poller{pipeFds[0], POLLIN, 0};
    while (!painted) {
        // Worked out anew on each pass, so the timeout covers the whole wait and not each read.
        // The added millisecond rounds up: 0.4 ms left polls for 1 ms, not 0.
        const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0 || poll(&poller, 1, static_cast<int>(left * 1000) + 1) <= 0) break;
        char buffer[64];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        const std::size_t at = seen.find("painted");
        // A read may stop mid-line, so the newline must have arrived before the number is taken:
        // "painted 81" could still become "painted 81234". The 7 is the length of "painted"; atol
        // skips the space.
        if (at != std::string::npos && seen.find('\n', at) != std::string::npos) {
            painted = true;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            reportedKilobytes = std::atol(seen.c_str() + at + 7);
        }
    }
    close(pipeFds[0]);
    // Without the kill, Reap could wait forever on a program that never painted.
    if (!painted) kill(pid, SIGKILL);
    ProcessRun run = Reap(pid, start, false);
    run.ok = run.ok && painted;
    run.seconds = seconds;
    run.peakKilobytes = reportedKilobytes;
    return run;
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an
// empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace devyatik::bench
