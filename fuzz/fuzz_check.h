#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the fuzzer with the reason, and the input that
// broke it is kept as a crash file.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                    \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
