// Any bytes as the command-line tool's standard input, --json on or off and
// solve, next or check chosen by the first byte. Never a crash; with --json
// exactly one valid JSON object per board line, in order, each with its input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "board_line.h"
#include "board_runner.h"
#include "check_runner.h"
#include "deduction.h"
#include "fuzz_check.h"

namespace {

using namespace devyatik;

struct MemoryFile {
    char* data = nullptr;
    std::size_t size = 0;
    // data and size must stay declared above file: members are initialised in order, and
    // open_memstream keeps their addresses to update them later.
    std::FILE* file = open_memstream(&data, &size);
    ~MemoryFile() {
        // Closing flushes and may still move the buffer, so the free comes after it.
        if (file != nullptr) std::fclose(file);
        std::free(data);
    }
    std::string Text() {
        // data and size are only brought up to date by a flush or a close.
        std::fflush(file);
        return std::string(data, size);
    }
};

std::size_t BoardLines(const std::string& input) {
    std::istringstream in(input);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) count += !cli::TrimBlanks(line).empty();
    return count;
}

void CheckSolveJson(const rapidjson::Document& d) {
    FUZZ_CHECK(d["moves"].IsArray() && d["final"].IsString() && d["final"].GetStringLength() == 81);
    FUZZ_CHECK(d["solved"].IsBool());
}

// Past the seven, "by" names every technique too, and "hardest" is given.
void CheckCheckJson(const rapidjson::Document& d, bool singles) {
    FUZZ_CHECK(d.HasMember("conflicts") && d["conflicts"].IsArray());
    FUZZ_CHECK(d.HasMember("solutions") && d["solutions"].IsString());
    const std::string solutions = d["solutions"].GetString();
    FUZZ_CHECK(solutions == "none" || solutions == "one" || solutions == "several");
    // Digits that already clash leave no solution, so conflicts rule out "one" and "several".
    FUZZ_CHECK(d["conflicts"].Empty() || solutions == "none");
    FUZZ_CHECK(d.HasMember("deductions") && d["deductions"].IsObject());
    const auto& deductions = d["deductions"];
    const std::size_t named = singles ? kSearchOrder.size() : kDeductionCount - 1;
    FUZZ_CHECK(deductions["by"].IsObject() && deductions["by"].MemberCount() == named);
    FUZZ_CHECK(deductions.HasMember("hardest") == !singles);
    int moves = 0;
    for (const auto& m : deductions["by"].GetObject()) moves += m.value.GetInt();
    FUZZ_CHECK(deductions["moves"].GetInt() == moves);
    // Checked one way only: nothing left without solved is let through.
    FUZZ_CHECK(!deductions["solved"].GetBool() || deductions["left"].GetInt() == 0);
}

void CheckJson(const std::string& input, const std::string& output, bool check, bool singles) {
    std::istringstream lines(output);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        rapidjson::Document d;
        // Bytes that are not valid UTF-8 count as a parse error here, as does a second object on
        // the same line.
        d.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str(), line.size());
        FUZZ_CHECK(!d.HasParseError());
        FUZZ_CHECK(d.IsObject() && d.HasMember("input") && d["input"].IsString());
        if (d.HasMember("error")) {
            FUZZ_CHECK(d["error"].IsString() && !d.HasMember("moves") && !d.HasMember("solutions"));
        } else if (check) {
            CheckCheckJson(d, singles);
        } else {
            CheckSolveJson(d);
        }
    }
    FUZZ_CHECK(count == BoardLines(input));
    // getline also accepts a last line without its newline, so the count above would not notice
    // one missing.
    FUZZ_CHECK(output.empty() || output.back() == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const cli::Options options{
        .json = (data[0] & 1) != 0, .singleMove = (data[0] & 2) != 0, .singles = (data[0] & 8) != 0};
    // The first byte's bits are 1 for JSON, 2 for a single move, 4 for check and 8 for singles: 13
    // = 8 + 4 + 1 is check with JSON, singles only. Check ignores the single-move bit.
    const bool check = (data[0] & 4) != 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    MemoryFile out, err;
    FUZZ_CHECK(out.file != nullptr && err.file != nullptr);
    std::istringstream in(input);
    if (check) {
        cli::CheckRunner runner(options.json, options.singles, out.file, err.file);
        cli::ProcessLines(in, runner);
    } else {
        cli::BoardRunner runner(options, out.file, err.file);
        cli::ProcessLines(in, runner);
    }
    // The runner's block has ended by now, so whatever it wrote up to its destruction is in out.
    // Plain text output is only exercised, not compared.
    if (options.json) CheckJson(input, out.Text(), check, options.singles);
    return 0;
}
