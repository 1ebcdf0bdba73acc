// devyatik-cli: the move search without the window, for people and scripts.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "board_runner.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: devyatik-cli [--json] solve [BOARD...]\n"
    "       devyatik-cli [--json] next BOARD\n"
    "       devyatik-cli --help | --version\n"
    "\n"
    "A BOARD is 81 characters, row after row from the top: 1-9 for a digit,\n"
    "0 or . for an empty cell.\n"
    "\n"
    "  solve   make moves until none is found and print them with the final board;\n"
    "          with no BOARD, read one board per line from standard input\n"
    "  next    print the single next move\n"
    "  --json  one JSON object per board, one per line:\n"
    "          {\"input\", \"moves\": [{\"x\", \"y\", \"digit\", \"deduction\"}], \"final\", \"solved\"}\n"
    "          or {\"input\", \"error\"} for a board that cannot be read\n"
    "\n"
    "Exit status: 0 when every board was read, 1 when any was rejected, 2 for a usage error.\n";

int UsageError(std::string_view message) {
    std::fprintf(stderr, "devyatik-cli: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fprintf(stderr, "Try 'devyatik-cli --help'.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devyatik::cli::Options options;
    std::string_view command;
    std::vector<std::string_view> boards;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("devyatik-cli %s\n", DEVYATIK_VERSION);
            return 0;
        }
        if (arg == "--json") {
            options.json = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("unknown option '" + std::string(arg) + "'");
        } else if (command.empty()) {
            command = arg;
        } else {
            boards.push_back(arg);
        }
    }
    if (command.empty()) return UsageError("missing command: solve or next");
    if (command == "next") {
        if (boards.size() != 1) return UsageError("next takes exactly one BOARD");
        options.singleMove = true;
    } else if (command != "solve") {
        return UsageError("unknown command '" + std::string(command) + "'");
    }

    // A pipe gets large writes; a terminal keeps its line buffering so that
    // boards typed by hand are answered at once.
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    devyatik::cli::BoardRunner runner(options, stdout, stderr);
    bool allLoaded = true;
    if (boards.empty()) {
        std::ios::sync_with_stdio(false);
        allLoaded = devyatik::cli::ProcessLines(std::cin, runner);
    } else {
        for (const auto board : boards) allLoaded = runner.Process(board) && allLoaded;
    }
    std::fflush(stdout);
    return allLoaded ? 0 : 1;
}
