// devyatik-cli: the move search without the window, for people and scripts.
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#ifdef _WIN32
#include <io.h>
// Lets Run use the POSIX spelling on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "board_runner.h"
#include "check_runner.h"
#include "image_reader.h"
#ifdef _WIN32
#include "windows_console.h"
#endif

namespace {

// Printed whole by --help. It is written by hand, so a change to an option, a JSON member or an
// exit status has to be repeated here; the statuses themselves come from Run and UsageError.
constexpr std::string_view kUsage =
    "Usage: devyatik-cli [--json] [--singles] solve [BOARD...]\n"
    "       devyatik-cli [--json] [--singles] next BOARD\n"
    "       devyatik-cli [--json] [--singles] check [BOARD...]\n"
    "       devyatik-cli [--json] read [--at X,Y] IMAGE...\n"
    "       devyatik-cli --help | --version\n"
    "\n"
    "A BOARD is 81 characters, row after row from the top: 1-9 for a digit,\n"
    "0 or . for an empty cell.\n"
    "\n"
    "  solve   make moves until none is found and print them with the final board;\n"
    "          with no BOARD, read one board per line from standard input. Each move\n"
    "          comes from the seven deductions, tried in order; when they find\n"
    "          nothing on a board with exactly one solution, from pencil marks and\n"
    "          the techniques (Pointing ... ForcingChain), or as a last resort from\n"
    "          the solution itself (BySolution)\n"
    "  next    print the single next move\n"
    "  check   for each BOARD, name every digit that stands more than once in a\n"
    "          row, column or block, with its cells (column x row, from 1; blocks\n"
    "          1-9 left to right, then down); tell whether the board has no\n"
    "          solution, exactly one or more than one; and make moves as solve\n"
    "          does, telling whether they fill the board, how many cells are left\n"
    "          and how many moves each deduction made; with no BOARD, read one\n"
    "          board per line from standard input\n"
    "  read    print the BOARD in each IMAGE (a PNG screenshot or capture, the board\n"
    "          anywhere in it, cells 16-128 pixels apart), one line per image: the\n"
    "          largest board, or with --at the board that holds the pixel X,Y; cells\n"
    "          that may be misread are named on standard error, column x row\n"
    "  --singles  only the seven deductions: no pencil marks, no techniques\n"
    "  --json  one JSON object per board, one per line:\n"
    "          {\"input\", \"moves\": [{\"x\", \"y\", \"digit\", \"deduction\"}], \"final\", \"solved\"}\n"
    "          where a move past the seven names the hardest technique it used and\n"
    "          adds \"steps\": [{\"technique\", \"cells\": [{\"x\", \"y\"}],\n"
    "          \"removed\": [{\"x\", \"y\", \"digit\"}]}], the pencil marks it removed first;\n"
    "          or {\"input\", \"error\"} for a board that cannot be read;\n"
    "          for check:\n"
    "          {\"input\", \"conflicts\": [{\"digit\", \"unit\", \"index\", \"cells\": [{\"x\", \"y\"}]}],\n"
    "           \"solutions\", \"deductions\": {\"solved\", \"moves\", \"left\", \"by\"}}\n"
    "          where unit is \"row\", \"column\" or \"block\", solutions is \"none\",\n"
    "          \"one\" or \"several\", solved means every cell filled with no digit\n"
    "          twice in a unit, and by maps each of the seven deductions, in the\n"
    "          order they are tried, to its number of moves (without --singles\n"
    "          every technique as well, and \"hardest\" names the hardest one a move\n"
    "          needed);\n"
    "          for read, one per image:\n"
    "          {\"image\", \"board\", \"doubtful\": [{\"x\", \"y\"}], \"grid\": {\"x\", \"y\", \"columns\", \"rows\"},\n"
    "           \"board_rect\": {\"x\", \"y\", \"width\", \"height\"}, \"pitch\", \"boards\"}\n"
    "          or {\"image\", \"error\"};\n"
    "          a cell's x (column) and y (row) and a unit's index count from 0,\n"
    "          the grid's x, y, columns and rows, board_rect (from the outer lines'\n"
    "          middles) and pitch (between cells) are pixels in the image; boards\n"
    "          is how many boards the image holds\n"
    "\n"
    "Exit status: 0 when every board or image was read and, for check, every\n"
    "board has exactly one solution; 1 otherwise; 2 for a usage error.\n";

// Returns the status rather than exiting, so that Run can report and leave in one statement.
// Status 2 sets a bad command line apart from 1, which means a board or image was not accepted.
// The length goes to printf explicitly because a string_view need not end in a null character.
int UsageError(std::string_view message) {
    std::fprintf(stderr, "devyatik-cli: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fprintf(stderr, "Try 'devyatik-cli --help'.\n");
    return 2;
}

// Called only when no board was given as an argument, so the settings of std::cin are otherwise
// left alone.
std::istream& BoardInput() {
#ifdef _WIN32
    // A null pointer here means that std::cin is read instead.
    if (std::istream* console = devyatik::cli::ConsoleInput()) return *console;
#endif
    // Has to come before the first read from std::cin to have a dependable effect. Boards are
    // printed through stdio, not std::cout, so giving up the synchronisation does not disturb the
    // order of the output.
    std::ios::sync_with_stdio(false);
    return std::cin;
}

// Each board's lines leave as soon as it is done, errors in their place
// among them, where a person watches: a terminal's line buffering does that
// on Linux, a Windows console's whole buffers (windows_console.h) need it
// done here. A pipe keeps its large writes.
template <typename Runner>
class Flushed {
public:
    // Keeps a reference to the runner, which therefore has to outlive this object.
    Flushed(Runner& runner, bool toTerminal) : runner_(runner), toTerminal_(toTerminal) {}

    // Has the form of a runner's own Process, so ProcessLines can take this object in the runner's
    // place. Standard output is flushed before standard error, which puts a board's result ahead
    // of the message about it.
    bool Process(std::string_view line) {
        const bool accepted = runner_.Process(line);
        if (toTerminal_) std::fflush(stdout);
        std::fflush(stderr);  // costs nothing unbuffered, as stderr is everywhere but on a console
        return accepted;
    }

private:
    Runner& runner_;
    bool toTerminal_;
};

// The boards given, or with none, one per line of standard input. Returns
// whether the runner accepted every one.
template <typename Runner>
bool ProcessBoards(Runner&& runner, const std::vector<std::string_view>& boards, bool toTerminal) {
    // Given a temporary, Runner is a plain type; given a named object, it is a reference type.
    // Removing the reference makes the wrapper's type the same for both.
    Flushed<std::remove_reference_t<Runner>> flushed(runner, toTerminal);
    if (boards.empty()) return devyatik::cli::ProcessLines(BoardInput(), flushed);
    bool allAccepted = true;
    // Process stands to the left of && on purpose: the other way round, the first rejected board
    // would keep all later ones from being processed.
    for (const auto board : boards) allAccepted = flushed.Process(board) && allAccepted;
    return allAccepted;
}

// The arguments after the program's name, in UTF-8.
int Run(std::span<const std::string_view> args) {
    devyatik::cli::Options options;
    std::string_view command;
    std::vector<std::string_view> operands;  // boards, or images for read
    std::optional<devyatik::TPoint> at;      // read: the board that holds this pixel
    // Options may stand before or after the command and between operands. Rules that tie an option
    // to a command therefore wait until the loop is over.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Acts as soon as it is met: "--help --bogus" prints the help, while "--bogus --help" is a
        // usage error. The same goes for --version.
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
        } else if (arg == "--singles") {
            options.singles = true;
        } else if (arg == "--at" || arg.starts_with("--at=")) {
            // "--at 640,400" takes the next argument and moves i past it; "--at=640,400" drops the
            // five characters of "--at=". A final "--at" with nothing behind it gives an empty
            // value, which ParsePoint turns down for want of a comma.
            const std::string_view value = arg == "--at" ? (i + 1 < args.size() ? args[++i] : "") : arg.substr(5);
            at = devyatik::cli::ParsePoint(value);
            if (!at) return UsageError("--at takes a pixel as X,Y, such as 640,400");
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("unknown option '" + std::string(arg) + "'");
        } else if (command.empty()) {
            // The first word that is not an option is the command, whatever it says; whether it is
            // a known one is tested after the loop.
            command = arg;
        } else {
            operands.push_back(arg);
        }
    }
    if (command.empty()) return UsageError("missing command: solve, next, check or read");
    if (at && command != "read") return UsageError("--at goes with read");
    if (options.singles && command == "read") return UsageError("--singles goes with solve, next and check");
    // Leaves before the buffering of stdout is changed and before a runner is made: ReadImages
    // flushes after each image by itself.
    if (command == "read") {
        if (operands.empty()) return UsageError("read takes one or more IMAGE files");
        const bool allRead = devyatik::cli::ReadImages(operands, at, options.json, stdout, stderr);
        std::fflush(stdout);
        return allRead ? 0 : 1;
    }
    if (command == "next") {
        // An empty list must not get through, since ProcessBoards would take it as a request to
        // read standard input.
        if (operands.size() != 1) return UsageError("next takes exactly one BOARD");
        options.singleMove = true;
    } else if (command != "solve" && command != "check") {
        return UsageError("unknown command '" + std::string(command) + "'");
    }

    // A pipe gets large writes; a terminal keeps its line buffering so that
    // boards typed by hand are answered at once.
    const bool toTerminal = isatty(fileno(stdout)) != 0;
    // setvbuf has to precede any output on the stream. That holds here, as the paths above that
    // print to stdout have all returned. The buffer is 65536 bytes.
    if (!toTerminal) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    // The runner is a temporary that lives until the whole expression is evaluated, so one runner,
    // with its board count and buffers, serves all boards of the run. check takes the two flags
    // one by one; solve and next share BoardRunner and differ in options.singleMove.
    const bool allAccepted =
        command == "check"
            ? ProcessBoards(devyatik::cli::CheckRunner(options.json, options.singles, stdout, stderr), operands,
                            toTerminal)
            : ProcessBoards(devyatik::cli::BoardRunner(options, stdout, stderr), operands, toTerminal);
    // Sends out what a pipe's large buffer still holds before the status is returned.
    std::fflush(stdout);
    return allAccepted ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
// wmain: the arguments as typed, in UTF-16, rather than squeezed through the
// ANSI code page, which has no Cyrillic on most systems.
int wmain(int argc, wchar_t** argv) {
    // Declared first and so destroyed last, after Run has returned and the arguments are gone.
    const devyatik::cli::Utf8Console console;
    const std::vector<std::string> utf8 = devyatik::cli::Utf8Arguments(argc, argv);
    // The views point into the strings of utf8, which has to stay alive and unchanged while Run
    // uses them. The first entry, the program's name, is skipped; an empty list has none to skip,
    // and stepping past its end would be undefined.
    const std::vector<std::string_view> args(utf8.begin() + (utf8.empty() ? 0 : 1), utf8.end());
    return Run(args);
}
#else
// The views point straight into argv. argc may be 0, and then no name is skipped, as the range
// would otherwise start behind its end. With the name alone the list is empty, and Run answers
// with the usage error for a missing command.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Run(args);
}
#endif
