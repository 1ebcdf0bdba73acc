#include "image_reader.h"

#include <new>
#include <optional>
#include <string>

#include <rapidjson/stringbuffer.h>

#include <charconv>

#include "board_finder.h"
#include "board_reader.h"
#include "image_file.h"
#include "reading_json.h"

namespace devyatik::cli {
namespace {

struct ImageResult {
    std::optional<BoardReading> reading;
    std::string error;  // set when there is no reading
    BoardPlacement placement{};
};

// A capture as "Координаты" took it before boards were looked for anywhere:
// a 53-px board at its corner, perhaps cut off by a pixel or two.
BoardPlacement CornerPlacement(const BoardReading& reading) {
    BoardPlace place;
    for (std::size_t k = 0; k < 10; ++k) {
        place.Columns[k] = reading.ColumnLines[k];
        place.Rows[k] = reading.RowLines[k];
    }
    return {place, 1};
}

ImageResult ReadImage(const std::string& path, std::optional<TPoint> at) {
    try {
        const Bitmap image = LoadImageFile(path);
        if (auto found = FindBoard(image, at)) return {found->Reading, {}, {found->Place, found->Boards}};
        if (auto reading = ReadBoard(image)) {
            const BoardPlacement corner = CornerPlacement(*reading);
            if (!at || corner.Place.Holds(*at)) return {reading, {}, corner};
        }
        return {std::nullopt, at ? "no board found at " + std::to_string(at->X) + "," + std::to_string(at->Y)
                                 : "no board found"};
    } catch (const ImageError& e) {
        return {std::nullopt, e.what()};
    } catch (const std::bad_alloc&) {  // an image within the limits, on a machine short of memory
        return {std::nullopt, "not enough memory to read the image"};
    }
}

void Put(std::FILE* f, std::string_view s) { std::fwrite(s.data(), 1, s.size(), f); }

void Complain(std::FILE* err, std::string_view path, std::string_view message) {
    Put(err, "devyatik-cli: " + std::string(path) + ": " + std::string(message) + "\n");
}

void WriteJsonLine(std::FILE* out, std::string_view path, const ImageResult& result) {
    rapidjson::StringBuffer json;
    if (result.reading)
        WriteReadingJson(json, path, *result.reading, result.placement);
    else
        WriteImageErrorJson(json, path, result.error);
    Put(out, std::string_view(json.GetString(), json.GetSize()));
    Put(out, "\n");
}

}  // namespace

std::optional<TPoint> ParsePoint(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    };
    const auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return TPoint{*x, *y};
}

bool ReadImages(std::span<const std::string_view> paths, std::optional<TPoint> at, bool json, std::FILE* out,
                std::FILE* err) {
    bool allRead = true;
    for (const std::string_view path : paths) {
        const ImageResult result = ReadImage(std::string(path), at);
        if (json)
            WriteJsonLine(out, path, result);
        else if (result.reading)
            Put(out, result.reading->Text() + "\n");
        // Each image's lines leave together, so that with both streams in one
        // log the messages stay next to the board they are about.
        std::fflush(out);
        if (!result.reading) {
            Complain(err, path, result.error);
            allRead = false;
        } else if (result.reading->DoubtfulCount() > 0) {
            Complain(err, path, "check cells " + DoubtfulCellsText(*result.reading));
        }
        std::fflush(err);  // a no-op unbuffered, as stderr is everywhere but on a Windows console
    }
    return allRead;
}

}  // namespace devyatik::cli
