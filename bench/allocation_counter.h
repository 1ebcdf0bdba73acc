#pragma once

#include <cstddef>

namespace devyatik::bench {

// Counts heap allocations made through operator new while an instance lives
// (the benchmark binary replaces the global operator new).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long long Count() const;

private:
    long long start_;
};

}  // namespace devyatik::bench
