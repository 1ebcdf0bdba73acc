#pragma once

namespace devyatik::bench {

// Registers the capture and mouse benchmarks when an X display with XTEST
// answers; returns whether it did.
bool RegisterAutomationBenchmarks();

}  // namespace devyatik::bench
