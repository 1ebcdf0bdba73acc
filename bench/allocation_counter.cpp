/*
 * Replaces the global operator new and delete with malloc and free, adding to one process-wide
 * total while at least one counter lives. An instance remembers the total at its start and reports
 * the difference, so counters may nest and allocations from other threads are included.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};
std::atomic<int> counting{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for running out of memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace devyatik::bench {

AllocationCounter::AllocationCounter() : start_(allocations.load()) { counting.fetch_add(1); }
AllocationCounter::~AllocationCounter() { counting.fetch_sub(1); }
long long AllocationCounter::Count() const { return allocations.load() - start_; }

}  // namespace devyatik::bench
