#pragma once

#include <string_view>

namespace devyatik {

// The window program's --help, up to what differs by toolkit: each program
// follows it with its own notes and the pointer to devyatik-cli.
inline constexpr std::string_view kWindowUsage =
    "Usage: devyatik [--help | --version]\n"
    "\n"
    "Opens the Devyatik window, a Sudoku helper that stays on top of the game.\n"
    "Give it the puzzle with \"Карта чисел\" (typed, or read from the capture\n"
    "that \"Координаты\" takes with the pointer on the game's board); each\n"
    "\"Сделать ход\" finds one next cell and, with automation on, enters it in\n"
    "the game with the mouse.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n";

inline constexpr std::string_view kWindowUsageEnd = "For boards without the window, see devyatik-cli --help.\n";

}  // namespace devyatik
