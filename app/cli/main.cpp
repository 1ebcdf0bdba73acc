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
#include "image_reader.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: devyatik-cli [--json] solve [BOARD...]\n"
    "       devyatik-cli [--json] next BOARD\n"
    "       devyatik-cli [--json] read IMAGE...\n"
    "       devyatik-cli --help | --version\n"
    "\n"
    "A BOARD is 81 characters, row after row from the top: 1-9 for a digit,\n"
    "0 or . for an empty cell.\n"
    "\n"
    "  solve   make moves until none is found and print them with the final board;\n"
    "          with no BOARD, read one board per line from standard input\n"
    "  next    print the single next move\n"
    "  read    print the BOARD in each IMAGE, a PNG capture whose top-left corner is\n"
    "          the board's (as \"Координаты\" takes it), one line per image; cells\n"
    "          that may be misread are named on standard error, column x row\n"
    "  --json  one JSON object per board, one per line:\n"
    "          {\"input\", \"moves\": [{\"x\", \"y\", \"digit\", \"deduction\"}], \"final\", \"solved\"}\n"
    "          or {\"input\", \"error\"} for a board that cannot be read;\n"
    "          for read, one per image:\n"
    "          {\"image\", \"board\", \"doubtful\": [{\"x\", \"y\"}], \"grid\": {\"x\", \"y\", \"columns\", \"rows\"}}\n"
    "          or {\"image\", \"error\"}\n"
    "\n"
    "Exit status: 0 when every board or image was read, 1 when any was not,\n"
    "2 for a usage error.\n";

int UsageError(std::string_view message) {
    std::fprintf(stderr, "devyatik-cli: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fprintf(stderr, "Try 'devyatik-cli --help'.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devyatik::cli::Options options;
    std::string_view command;
    std::vector<std::string_view> operands;  // boards, or images for read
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
            operands.push_back(arg);
        }
    }
    if (command.empty()) return UsageError("missing command: solve, next or read");
    if (command == "read") {
        if (operands.empty()) return UsageError("read takes one or more IMAGE files");
        const bool allRead = devyatik::cli::ReadImages(operands, options.json, stdout, stderr);
        std::fflush(stdout);
        return allRead ? 0 : 1;
    }
    if (command == "next") {
        if (operands.size() != 1) return UsageError("next takes exactly one BOARD");
        options.singleMove = true;
    } else if (command != "solve") {
        return UsageError("unknown command '" + std::string(command) + "'");
    }

    // A pipe gets large writes; a terminal keeps its line buffering so that
    // boards typed by hand are answered at once.
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    devyatik::cli::BoardRunner runner(options, stdout, stderr);
    bool allLoaded = true;
    if (operands.empty()) {
        std::ios::sync_with_stdio(false);
        allLoaded = devyatik::cli::ProcessLines(std::cin, runner);
    } else {
        for (const auto board : operands) allLoaded = runner.Process(board) && allLoaded;
    }
    std::fflush(stdout);
    return allLoaded ? 0 : 1;
}
