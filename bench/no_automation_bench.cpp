#include "automation_bench.h"
#include "first_map.h"

namespace devyatik::bench {

// Built without the window and its X11 backend: nothing to measure.
bool RegisterAutomationBenchmarks() { return false; }
ProcessRun RunToFirstMap(const std::string&, double) { return {}; }

}  // namespace devyatik::bench
