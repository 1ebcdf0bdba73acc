/*
 * Writes the findings on one board as a single JSON object and supplies the words for units and
 * solution counts. WriteCheckJson fixes the order of the members and hands the nested parts to
 * WriteConflict and WriteDeductions. They share one writer, so each has to close whatever it
 * opens, or the next key would land at the wrong depth.
 */
#include "check_json.h"

#include <rapidjson/writer.h>

#include "text.h"

namespace devyatik::cli {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void String(Writer& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void WriteConflict(Writer& w, const Conflict& c) {
    w.StartObject();
    w.Key("digit");
    w.Int(c.digit);
    w.Key("unit");
    String(w, UnitName(c.unit));
    w.Key("index");
    // Counts from 0, unlike the text output, where ConflictText adds 1.
    w.Int(c.index);
    w.Key("cells");
    w.StartArray();
    for (const TPoint p : c.cells) {
        w.StartObject();
        w.Key("x");
        w.Int(p.X);
        w.Key("y");
        w.Int(p.Y);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void WriteDeductions(Writer& w, const BoardCheck& check) {
    w.StartObject();
    w.Key("solved");
    w.Bool(check.solved);
    w.Key("moves");
    w.Int(check.moves);
    w.Key("left");
    w.Int(check.left);
    w.Key("by");
    w.StartObject();
    // The loop starts at 1 to pass over Deduction::None, hence the + 1: seven deductions give a
    // bound of 8 and the values 1 to 7.
    const std::size_t named = check.deep ? kDeductionCount : kSearchOrder.size() + 1;
    for (std::size_t i = 1; i < named; ++i) {
        const std::string_view name = DeductionName(static_cast<Deduction>(i));
        w.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        w.Int(check.movesBy[i]);
    }
    w.EndObject();
    if (check.deep) {
        w.Key("hardest");
        // None remains only when no move was made; the key is then written with null rather than
        // left out.
        if (check.hardest == Deduction::None)
            w.Null();
        else
            String(w, DeductionName(check.hardest));
    }
    w.EndObject();
}

}  // namespace

std::string_view UnitName(UnitKind unit) {
    switch (unit) {
        case UnitKind::Row: return "row";
        case UnitKind::Column: return "column";
        case UnitKind::Block: return "block";
    }
    // Reached only by a value outside the enumeration.
    return "unit";
}

std::string_view SolutionsName(SolutionCount solutions) {
    switch (solutions) {
        case SolutionCount::None: return "none";
        case SolutionCount::One: return "one";
        case SolutionCount::Several: return "several";
    }
    return "none";
}

void WriteCheckJson(rapidjson::StringBuffer& out, std::string_view input, const BoardCheck& check) {
    Writer w(out);
    w.StartObject();
    w.Key("input");
    String(w, ValidUtf8(input));
    w.Key("conflicts");
    w.StartArray();
    for (const Conflict& c : check.conflicts) WriteConflict(w, c);
    w.EndArray();
    w.Key("solutions");
    String(w, SolutionsName(check.solutions));
    w.Key("deductions");
    WriteDeductions(w, check);
    w.EndObject();
}

}  // namespace devyatik::cli
