#include "image_reader.h"

#include <new>
#include <optional>
#include <string>

#include <rapidjson/stringbuffer.h>

#include "board_reader.h"
#include "image_file.h"
#include "reading_json.h"

namespace devyatik::cli {
namespace {

struct ImageResult {
    std::optional<BoardReading> reading;
    std::string error;  // set when there is no reading
};

ImageResult ReadImage(const std::string& path) {
    try {
        std::optional<BoardReading> reading = ReadBoard(LoadImageFile(path));
        if (!reading) return {std::nullopt, "no board found"};
        return {std::move(reading), {}};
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
        WriteReadingJson(json, path, *result.reading);
    else
        WriteImageErrorJson(json, path, result.error);
    Put(out, std::string_view(json.GetString(), json.GetSize()));
    Put(out, "\n");
}

}  // namespace

bool ReadImages(std::span<const std::string_view> paths, bool json, std::FILE* out, std::FILE* err) {
    bool allRead = true;
    for (const std::string_view path : paths) {
        const ImageResult result = ReadImage(std::string(path));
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
