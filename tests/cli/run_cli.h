#pragma once

// The command-line tool as a user runs it: a real process, real pipes.
#include <string>
#include <vector>

namespace devyatik::test {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result RunCli(const std::vector<std::string>& args, const std::string& input = "");
std::vector<std::string> Lines(const std::string& text);
std::string ReadFile(const std::string& path);
// A file name of the test's own in the test folder: ctest runs each test as
// its own process, several at once.
std::string TempPath(const std::string& name);

}  // namespace devyatik::test
