#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <rapidjson/stringbuffer.h>

#include "deduction.h"
#include "geometry.h"

namespace devyatik::cli {

struct MoveRecord {
    TCellInfo step;
    Deduction by;
};

// One line of --json output, without its newline, appended to `out`:
// {"input", "moves": [{"x", "y", "digit", "deduction"}], "final", "solved"}
void WriteBoardJson(rapidjson::StringBuffer& out, std::string_view input, std::span<const MoveRecord> moves,
                    const std::array<std::uint8_t, 81>& final);
// {"input", "error"}
void WriteErrorJson(rapidjson::StringBuffer& out, std::string_view input, std::string_view error);

}  // namespace devyatik::cli
