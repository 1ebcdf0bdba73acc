#include "windows_console.h"

#include <cstdio>
#include <streambuf>
#include <string_view>

#include <fcntl.h>
#include <io.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "text.h"

namespace devyatik::cli {
namespace {

bool IsConsole(DWORD stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

// A lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// What the user types, a line (or a buffer's worth of it) at a time.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type underflow() override {
        if (gptr() == egptr() && !Fill()) return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

private:
    bool Fill() {
        // The answer to the last line shows before the next one is awaited.
        std::fflush(stdout);
        std::fflush(stderr);
        text_.clear();
        while (text_.empty()) {
            wchar_t typed[4096];
            DWORD count = 0;
            if (ReadConsoleW(console_, typed, 4096, &count, nullptr) == 0 || count == 0) return false;
            // Ctrl-Z first on a line ends the input, as it does for every
            // console program that reads through the C library.
            if (pending_.empty() && typed[0] == 0x1A) return false;
            pending_.append(typed, count);
            // A pair split between two reads waits for its second half.
            const bool split = IsHighSurrogate(pending_.back());
            text_ = Utf8(std::wstring_view(pending_).substr(0, pending_.size() - (split ? 1 : 0)));
            pending_.erase(0, pending_.size() - (split ? 1 : 0));
        }
        setg(text_.data(), text_.data(), text_.data() + text_.size());
        return true;
    }

    HANDLE console_;
    std::wstring pending_;
    std::string text_;
};

}  // namespace

Utf8Console::Utf8Console() {
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    const bool outputToConsole = IsConsole(STD_OUTPUT_HANDLE), errorsToConsole = IsConsole(STD_ERROR_HANDLE);
    if (outputToConsole || errorsToConsole) {
        outputCodePage_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
    // The C library hands an unbuffered stream to the console piecemeal
    // (wine's byte by byte), and a character whose UTF-8 bytes arrive in
    // two writes shows as garbage. A console's streams are buffered whole
    // instead, and flushed after each board or image and before input is
    // read, where a terminal's line buffering would have let them out.
    if (outputToConsole) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (errorsToConsole) std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
}

Utf8Console::~Utf8Console() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (outputCodePage_ != 0) SetConsoleOutputCP(outputCodePage_);
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8(argv[i]));
    return arguments;
}

std::istream* ConsoleInput() {
    if (!IsConsole(STD_INPUT_HANDLE)) return nullptr;
    static ConsoleBuffer buffer(GetStdHandle(STD_INPUT_HANDLE));
    static std::istream input(&buffer);
    return &input;
}

}  // namespace devyatik::cli
