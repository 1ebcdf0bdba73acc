#pragma once

// The report of the Windows test programs, which run under wine without a
// test framework: a line per check, "ok" or "FAIL", and a closing count.

#include <cstdio>
#include <string>

namespace devyatik {

class CheckReport {
public:
    void Check(bool ok, const std::string& what) {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
        ++(ok ? passed_ : failed_);
    }
    // Prints "N passed, N failed"; the program's exit status.
    int Finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        std::fflush(stdout);
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace devyatik
