#pragma once

// Windows only: the command line, the console and the standard streams in
// UTF-8 and with bare line feeds, as a Linux terminal and pipe have them, so
// that the tool's output is the same bytes on both systems.
#include <istream>
#include <string>
#include <vector>

namespace devyatik::cli {

// For as long as it lives: standard input, output and error in binary mode
// (no CR added before LF, a CR LF typed in a file reaches the board parser,
// which drops the CR, and a Ctrl-Z byte is data), and a console that output
// or errors go to shows UTF-8, written a whole buffer at a time. The
// console's code page is put back after, since it outlives the program in
// the window it belongs to.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned outputCodePage_ = 0;  // 0: not changed
};

// The arguments in UTF-8, from the UTF-16 ones that wmain gets.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// Standard input as typed lines in UTF-8 when it is a console (which holds
// UTF-16, whatever its code page); nullptr when it is a file or a pipe,
// whose bytes are read as they come.
std::istream* ConsoleInput();

}  // namespace devyatik::cli
