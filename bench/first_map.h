#pragma once

#include <string>

#include "process_bench.h"

namespace devyatik::bench {

// Starts a window program with DEVYATIK_REPORT_FIRST_PAINT set and times it
// from just before its exec to the X server's first MapNotify of a top-level
// window (no window manager: the program's own window, mapped straight on
// the root), with the time it spent on a processor by then. The peak
// resident memory is the one its probe reports after the first paint, once
// it has quit by itself.
ProcessRun RunToFirstMap(const std::string& program, double timeoutSeconds);

}  // namespace devyatik::bench
