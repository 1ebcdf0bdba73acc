/*
 * Turns the result for one image into a single JSON object, streamed through rapidjson into the
 * caller's buffer. Both public functions open the object and name the image first; one goes on
 * with the reading and its placement, the other with an error message. The helpers for cells,
 * lines, grid and rectangle write a bare value, so the caller must write its key just before
 * calling them.
 */
#include "reading_json.h"

#include <array>
#include <cmath>
#include <string>

#include <rapidjson/writer.h>

#include "text.h"

namespace devyatik::cli {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed explicitly because a string_view need not end in a zero byte.
void String(Writer& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

// A file name is bytes, not necessarily UTF-8: bad bytes are shown as
// U+FFFD so that every line stays valid JSON.
void WriteImage(Writer& w, std::string_view image) {
    w.Key("image");
    String(w, ValidUtf8(image));
}

void WriteDoubtful(Writer& w, const BoardReading& reading) {
    w.StartArray();
    // Cells run row by row, so index 31 comes out as x 4, y 3, both counted from 0.
    for (int i = 0; i < 81; ++i) {
        if (!reading.Doubtful[static_cast<std::size_t>(i)]) continue;
        w.StartObject();
        w.Key("x");
        w.Int(i % 9);
        w.Key("y");
        w.Int(i / 9);
        w.EndObject();
    }
    w.EndArray();
}

void WriteLines(Writer& w, const std::array<int, 10>& lines) {
    w.StartArray();
    for (const int line : lines) w.Int(line);
    w.EndArray();
}

void WriteGrid(Writer& w, const BoardReading& reading) {
    const TPoint corner = reading.Offset();
    w.StartObject();
    w.Key("x");
    w.Int(corner.X);
    w.Key("y");
    w.Int(corner.Y);
    w.Key("columns");
    WriteLines(w, reading.ColumnLines);
    w.Key("rows");
    WriteLines(w, reading.RowLines);
    w.EndObject();
}

void WriteRect(Writer& w, const TRect& r) {
    w.StartObject();
    w.Key("x");
    w.Int(r.Left);
    w.Key("y");
    w.Int(r.Top);
    w.Key("width");
    // Right and Bottom lie just past the area: Left 100 and Right 577 give a width of 477.
    w.Int(r.Right - r.Left);
    w.Key("height");
    w.Int(r.Bottom - r.Top);
    w.EndObject();
}

}  // namespace

void WriteReadingJson(rapidjson::StringBuffer& out, std::string_view image, const BoardReading& reading,
                      const BoardPlacement& placement) {
    Writer w(out);
    w.StartObject();
    WriteImage(w, image);
    w.Key("board");
    String(w, reading.Text());
    w.Key("doubtful");
    WriteDoubtful(w, reading);
    w.Key("grid");
    WriteGrid(w, reading);
    w.Key("board_rect");
    WriteRect(w, placement.Place.Rect());
    w.Key("pitch");
    // Two decimals say all a fractional pitch means.
    w.Double(std::round(placement.Place.Pitch() * 100) / 100);
    w.Key("boards");
    w.Int(placement.Boards);
    w.EndObject();
}

void WriteImageErrorJson(rapidjson::StringBuffer& out, std::string_view image, std::string_view error) {
    Writer w(out);
    w.StartObject();
    WriteImage(w, image);
    w.Key("error");
    // rapidjson's writer does not check encoding by default, so bad bytes in the message would
    // otherwise go out as they are.
    String(w, ValidUtf8(error));
    w.EndObject();
}

}  // namespace devyatik::cli
