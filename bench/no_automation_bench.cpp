#include "automation_bench.h"

namespace devyatik::bench {

// Built without the window and its X11 backend: nothing to measure.
bool RegisterAutomationBenchmarks() { return false; }

}  // namespace devyatik::bench
