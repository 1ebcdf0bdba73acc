#pragma once

#include <string_view>

#include <rapidjson/stringbuffer.h>

#include "board_reader.h"

namespace devyatik::cli {

// One line of `read --json` output, without its newline, appended to `out`:
// {"image", "board", "doubtful": [{"x", "y"}], "grid": {"x", "y", "columns", "rows"}}
void WriteReadingJson(rapidjson::StringBuffer& out, std::string_view image, const BoardReading& reading);
// {"image", "error"}
void WriteImageErrorJson(rapidjson::StringBuffer& out, std::string_view image, std::string_view error);

}  // namespace devyatik::cli
