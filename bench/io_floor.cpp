// The floor under the command-line tool: reads the same input the same way
// and writes the same output bytes, doing no work in between. The bytes come
// from a file that is mapped, not read, so that the floor pays for no more
// I/O than the tool does.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: io_floor EXPECTED_OUTPUT < INPUT\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) return 2;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (size != 0 && mapped == MAP_FAILED) return 2;
    std::string_view answers(static_cast<const char*>(mapped), size);

    std::ios::sync_with_stdio(false);
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    for (std::string line; std::getline(std::cin, line) && !answers.empty();) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::size_t end = answers.find('\n');
        const std::string_view answer = answers.substr(0, end == std::string_view::npos ? answers.size() : end + 1);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        answers.remove_prefix(answer.size());
    }
    return 0;
}
