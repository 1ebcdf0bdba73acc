/*
 * RunCli runs the tool through the shell with its three streams redirected to temporary files,
 * then reads the output back into a Result and deletes the files. Quote keeps each argument
 * literal on that command line, and Lines splits the output for the tests.
 */
#include "run_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace devyatik::test {
namespace {

std::string Quote(const std::string& arg) {
    std::string q = "'";
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "/devyatik_cli_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

Result RunCli(const std::vector<std::string>& args, const std::string& input) {
    const std::string in = TempPath("in"), out = TempPath("out"), err = TempPath("err");
    // The unnamed stream closes here, so the input is on disk before the command starts.
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = DEVYATIK_CLI;
    for (const auto& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    cmd += " <" + in + " >" + out + " 2>" + err;
    const int raw = std::system(cmd.c_str());
    // Only a normal exit has a status to take; anything else becomes -1.
    Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    for (const auto& path : {in, out, err}) std::remove(path.c_str());
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

}  // namespace devyatik::test
