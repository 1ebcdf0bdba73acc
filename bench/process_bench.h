#pragma once

#include <string>
#include <vector>

namespace devyatik::bench {

struct ProcessRun {
    bool ok = false;
    double seconds = 0;     // wall time: to the end, or to the first paint
    long peakKilobytes = 0;  // peak resident set size
    double cpuSeconds = 0;   // on a processor, all threads, to the first map (RunToFirstMap)
};

// Runs `argv` with standard input from `input` and standard output to
// `output` (files; empty for /dev/null), and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& input, const std::string& output);

// Starts a window program with DEVYATIK_REPORT_FIRST_PAINT set, times it to
// the "painted KB" line it writes after its first paint (KB: its own peak
// resident memory), then waits for it to quit, which it does by itself.
ProcessRun RunToFirstPaint(const std::string& program, double timeoutSeconds);

double Median(std::vector<double> values);

}  // namespace devyatik::bench
