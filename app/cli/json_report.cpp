#include "json_report.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <string>
#include <vector>

#include <rapidjson/writer.h>

#include "text.h"
#include "units.h"

namespace devyatik::cli {
namespace {

// RapidJSON's writer with two additions: an array of ready-made values and
// a string with nothing to escape, each copied in whole (its own RawValue
// copies character by character, which took half of a --json run, and its
// String looks each character up for escaping). Commas and nesting stay the
// writer's business.
class Writer : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    using rapidjson::Writer<rapidjson::StringBuffer>::Writer;

    template <typename Texts>
    void RawArray(const Texts& values) {
        Prefix(rapidjson::kArrayType);
        Put('[');
        bool first = true;
        for (const std::string_view value : values) {
            if (!first) Put(',');
            first = false;
            std::memcpy(os_->Push(value.size()), value.data(), value.size());
        }
        Put(']');
        EndValue(true);
    }

    // A string with nothing in it to escape (IsPlain), copied in whole.
    void PlainString(std::string_view s) {
        Prefix(rapidjson::kStringType);
        Put('"');
        std::memcpy(os_->Push(s.size()), s.data(), s.size());
        Put('"');
        EndValue(true);
    }

private:
    void Put(char c) { *os_->Push(1) = c; }
};

// Printable ASCII without a quote or a backslash: what RapidJSON would copy
// unchanged. A board line is that, digits and dots.
bool IsPlain(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

void String(Writer& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

// Input that is not valid UTF-8 is echoed with U+FFFD in place of the bad
// bytes, so every line of output stays valid JSON.
void WriteInput(Writer& w, std::string_view input) {
    if (IsPlain(input)) {
        w.PlainString(input);
        return;
    }
    const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        String(w, input);
        return;
    }
    String(w, ValidUtf8(input));
}

void WriteCell(Writer& w, int cell) {
    w.Key("x");
    w.Int(CellX(cell));
    w.Key("y");
    w.Int(CellY(cell));
}

void WriteStep(Writer& w, const TechniqueStep& step) {
    w.StartObject();
    w.Key("technique");
    String(w, DeductionName(step.technique));
    w.Key("cells");
    w.StartArray();
    for (const std::uint8_t cell : step.cells) {
        w.StartObject();
        WriteCell(w, cell);
        w.EndObject();
    }
    w.EndArray();
    w.Key("removed");
    w.StartArray();
    for (const Elimination e : step.removed) {
        w.StartObject();
        WriteCell(w, e.cell);
        w.Key("digit");
        w.Int(e.digit);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void WriteMove(Writer& w, const MoveRecord& m) {
    w.StartObject();
    w.Key("x");
    w.Int(m.step.Point.x);
    w.Key("y");
    w.Int(m.step.Point.y);
    w.Key("digit");
    w.Int(m.step.Value);
    w.Key("deduction");
    String(w, DeductionName(m.by));
    if (!m.steps.empty()) {
        w.Key("steps");
        w.StartArray();
        for (const TechniqueStep& step : m.steps) WriteStep(w, step);
        w.EndArray();
    }
    w.EndObject();
}

// A move with steps of its own, written whole.
std::string MoveWithSteps(const MoveRecord& m) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    WriteMove(w, m);
    return {buffer.GetString(), buffer.GetSize()};
}

// A move's object is one of 9 x 9 x 9 x 7 possible texts; each is written by
// the JSON writer the first time it is needed and reused after that, which
// keeps writing a small part of a --json run. The texts sit side by side in
// fixed slots, so that reusing one costs no pointer chase.
class MoveTexts {
public:
    std::string_view Of(const MoveRecord& m) {
        const int x = m.step.Point.x, y = m.step.Point.y, digit = m.step.Value;
        const int by = static_cast<int>(m.by);
        if (x < 0 || x > 8 || y < 0 || y > 8 || digit < 1 || digit > 9 || by < 1 || by > 7) return {};
        Slot& slot = slots_[static_cast<std::size_t>(((x * 9 + y) * 9 + digit - 1) * 7 + by - 1)];
        if (slot.length == 0) {
            rapidjson::StringBuffer buffer;
            Writer w(buffer);
            WriteMove(w, m);
            if (buffer.GetSize() > sizeof slot.text) return {};
            std::copy_n(buffer.GetString(), buffer.GetSize(), slot.text);
            slot.length = static_cast<std::uint8_t>(buffer.GetSize());
        }
        return {slot.text, slot.length};
    }

private:
    struct Slot {
        char text[63];
        std::uint8_t length = 0;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(9 * 9 * 9 * 7);
};

void WriteMoves(Writer& w, std::span<const MoveRecord> moves) {
    static thread_local MoveTexts texts;
    static thread_local std::vector<std::string_view> values;
    // Reserved up front, so that the views into it stay valid.
    static thread_local std::vector<std::string> deepMoves;
    values.clear();
    deepMoves.clear();
    deepMoves.reserve(moves.size());
    for (const MoveRecord& m : moves) {
        if (!m.steps.empty() || IsTechnique(m.by)) {
            values.push_back(deepMoves.emplace_back(MoveWithSteps(m)));
            continue;
        }
        const std::string_view text = texts.Of(m);
        if (text.empty()) {  // outside any real move: written the long way
            w.StartArray();
            for (const MoveRecord& each : moves) WriteMove(w, each);
            w.EndArray();
            return;
        }
        values.push_back(text);
    }
    w.RawArray(values);
}

}  // namespace

void WriteBoardJson(rapidjson::StringBuffer& out, std::string_view input, std::span<const MoveRecord> moves,
                    const std::array<std::uint8_t, 81>& final) {
    Writer w(out);
    w.StartObject();
    w.Key("input");
    WriteInput(w, input);
    w.Key("moves");
    WriteMoves(w, moves);
    char digits[81];
    bool solved = true;
    for (int i = 0; i < 81; ++i) {
        digits[i] = static_cast<char>('0' + final[i]);
        solved = solved && final[i] != 0;
    }
    w.Key("final");
    w.PlainString(std::string_view(digits, 81));
    w.Key("solved");
    w.Bool(solved);
    w.EndObject();
}

void WriteErrorJson(rapidjson::StringBuffer& out, std::string_view input, std::string_view error) {
    Writer w(out);
    w.StartObject();
    w.Key("input");
    WriteInput(w, input);
    w.Key("error");
    String(w, error);
    w.EndObject();
}

}  // namespace devyatik::cli
