#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <rapidjson/stringbuffer.h>

#include "deduction.h"
#include "geometry.h"
#include "technique_step.h"

namespace devyatik::cli {

struct MoveRecord {
    TCellInfo step;
    Deduction by;
    // The pencil-mark steps before a move of the deep search; none for the
    // seven. A view, held elsewhere: the seven's moves, nearly all of them,
    // then cost nothing to keep and clear.
    std::span<const TechniqueStep> steps = {};
};

// One line of --json output, without its newline, appended to `out`:
// {"input", "moves": [{"x", "y", "digit", "deduction"}], "final", "solved"};
// a move of the deep search adds "steps": [{"technique", "cells": [{"x", "y"}],
// "removed": [{"x", "y", "digit"}]}].
void WriteBoardJson(rapidjson::StringBuffer& out, std::string_view input, std::span<const MoveRecord> moves,
                    const std::array<std::uint8_t, 81>& final);
// {"input", "error"}
void WriteErrorJson(rapidjson::StringBuffer& out, std::string_view input, std::string_view error);

}  // namespace devyatik::cli
