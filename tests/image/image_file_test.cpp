// Image files as a user hands them over: a capture saved as PNG, and every
// kind of file that is not one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "image_file.h"
#include "png_bytes.h"
#include "png_codec.h"

namespace devyatik {
namespace {

using test::Bytes;

// The same name gives the same path throughout a process, which lets a test build the path again
// for its expected message. Names must therefore differ between files in use together.
std::string TempPath(const std::string& name) {
    // ctest runs each test as its own process, several at once.
    return ::testing::TempDir() + "/devyatik_image_" + std::to_string(getpid()) + "_" + name;
}

// Every pixel differs from its neighbours in each channel, so a swapped
// channel, a flipped row or a shifted column shows.
Bitmap Distinct(int width, int height) {
    Bitmap b;
    b.Resize(width, height);
    // Pixel (2, 1) is 0xFF4F3E1C: red 79, green 62, blue 28. In a wide bitmap the red term passes
    // 255, but its excess falls into alpha bits that are already set, so every pixel stays opaque.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Pixels[static_cast<std::size_t>(y * width + x)] =
                0xFF000000u | static_cast<std::uint32_t>(x * 37 + 5) << 16 | static_cast<std::uint32_t>(y * 53 + 9) << 8 |
                static_cast<std::uint32_t>((x * 7 + y * 11 + 3) & 0xFF);
    return b;
}

// Goes through a real file because SavePng writes to a path. The damaged files below start from
// these bytes, so they depend on SavePng working.
Bytes SavedPng(const Bitmap& bitmap) {
    const std::string path = TempPath("saved.png");
    SavePng(bitmap, path);
    Bytes bytes = test::ReadBytes(path);
    std::remove(path.c_str());
    return bytes;
}

// Gives the message of an ImageError, or "(loaded)" if nothing was thrown, so a missing refusal
// shows up as a plain text mismatch. Another type of exception is not caught here and fails the
// test.
template <typename Load>
std::string ErrorOf(Load load) {
    try {
        load();
    } catch (const ImageError& e) {
        return e.what();
    }
    return "(loaded)";
}

std::string LoadError(const std::string& path, const ImageLimits& limits = {}) {
    return ErrorOf([&] { LoadImageFile(path, limits); });
}

TEST(ImageFile, SavedCaptureLoadsPixelForPixel) {
    // Unequal sides, so that a mix-up of width and height cannot pass.
    const Bitmap saved = Distinct(7, 5);
    const std::string path = TempPath("round_trip.png");
    SavePng(saved, path);
    const Bitmap loaded = LoadImageFile(path);
    std::remove(path.c_str());
    EXPECT_EQ(loaded.Width, 7);
    EXPECT_EQ(loaded.Height, 5);
    EXPECT_EQ(loaded.Pixels, saved.Pixels);
}

TEST(ImageFile, SaveSaysWhyItCannot) {
    const std::string nowhere = TempPath("no_such_folder") + "/capture.png";
    EXPECT_EQ(ErrorOf([&] { SavePng(Distinct(2, 2), nowhere); }),
              "cannot save " + nowhere + ": No such file or directory");
    // Three pixels for a 2 x 2 bitmap: the size check must refuse it, although the path itself
    // could be written.
    Bitmap torn = Distinct(2, 2);
    torn.Pixels.pop_back();
    EXPECT_EQ(ErrorOf([&] { SavePng(torn, TempPath("torn.png")); }),
              "cannot save " + TempPath("torn.png") + ": the bitmap has no pixels or the wrong number of them");
}

TEST(ImageFile, TransparencyIsShownOverWhite) {
    Bitmap b;
    b.Resize(3, 1);
    // Over white, alpha 0 gives white whatever the colour beneath; black at alpha 0x80 leaves 255
    // - 128 = 127, which is 0x7F; an opaque pixel stays as it is.
    b.Pixels = {0x00123456u, 0x80000000u, 0xFF102030u};
    const Bitmap loaded = DecodePng(SavedPng(b));
    EXPECT_EQ(loaded.Pixels, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFF7F7F7Fu, 0xFF102030u}));
}

struct BadBytes {
    // Serves as file name and as test name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    std::function<Bytes(Bytes good)> make;  // from a good PNG
    std::string message;                    // exactly, or its start when `prefixOnly`
    bool prefixOnly = false;
    // GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
    friend void PrintTo(const BadBytes& c, std::ostream* os) { *os << c.name; }
};

class BadImageFiles : public ::testing::TestWithParam<BadBytes> {};

TEST_P(BadImageFiles, AreRefusedWithTheReason) {
    const BadBytes& c = GetParam();
    const std::string path = TempPath(c.name);
    test::WriteBytes(path, c.make(SavedPng(Distinct(40, 30))));
    const std::string error = LoadError(path);
    std::remove(path.c_str());
    // The tail of such a message comes from the decoding library, so the test fixes just our own
    // start and asks that something follows it.
    if (c.prefixOnly) {
        EXPECT_TRUE(error.starts_with(c.message)) << error;
        EXPECT_GT(error.size(), c.message.size()) << "libpng's own reason is missing";
    } else {
        EXPECT_EQ(error, c.message);
    }
}

// A chunk is 4 bytes of length, 4 of type, the data and a 4-byte CRC, so the data begins at idat +
// 8. With 100 bytes of data, the file would end after the 50th.
Bytes Truncated(Bytes png) {
    const std::size_t idat = test::FindChunk(png, "IDAT");
    png.resize(idat + 8 + test::ChunkLength(png, idat) / 2);
    return png;
}

// Flips one bit in the first CRC byte, right after the data, and leaves the data as it was, so the
// checksum is the one thing wrong.
Bytes CrcBroken(Bytes png, std::string_view chunk) {
    const std::size_t at = test::FindChunk(png, chunk);
    png[at + 8 + test::ChunkLength(png, at)] ^= 0x01;
    return png;
}

// The chunk is intact as a chunk (its CRC matches) but its compressed data
// is not: zlib's complaint must come through.
Bytes DataBroken(Bytes png) {
    const std::size_t idat = test::FindChunk(png, "IDAT");
    // Starts at 2 to keep the two-byte zlib header, so that the fault lies in the compressed data
    // behind it. The chunk must hold at least 12 bytes, which is not checked here.
    for (std::size_t i = 2; i < 12; ++i) png[idat + 8 + i] ^= 0x5A;
    test::SignChunk(png, idat);
    return png;
}

const std::string kBoardText = "530070000600195000098000060800060003400803001700020006060000280000419005000080079\n";

// The declared size is refused before the decoder allocates for it: were it
// allocated first, 100000 x 100000 would fail for want of memory instead.
const std::string kLimit = ", above the limit of 16384 pixels a side and 64 megapixels";

// The three declared sizes test the limits apart: 100000 square breaks both, 1 x 16385 just the
// side, and 8000 x 8001 just the area, with 64008000 pixels against 64 million. Files cut or
// changed inside the image data compare by prefix; the others must match the whole message.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImageFiles,
    ::testing::Values(
        BadBytes{"empty", [](Bytes) { return Bytes{}; }, "empty file, not an image"},
        BadBytes{"cut_inside_signature", [](Bytes png) { return Bytes(png.begin(), png.begin() + 5); },
                 "damaged PNG image: the file ends inside its signature"},
        BadBytes{"cut_inside_image_data", Truncated, "damaged PNG image: ", true},
        BadBytes{"header_crc", [](Bytes png) { return CrcBroken(png, "IHDR"); }, "damaged PNG image: IHDR: CRC error"},
        BadBytes{"image_data_crc", [](Bytes png) { return CrcBroken(png, "IDAT"); }, "damaged PNG image: IDAT: CRC error"},
        BadBytes{"image_data_not_deflate", DataBroken, "damaged PNG image: ", true},
        BadBytes{"jpeg", [](Bytes) { return test::BytesOf("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01"); },
                 "JPEG images are not read; save the capture as PNG"},
        BadBytes{"gif", [](Bytes) { return test::BytesOf("GIF89a\x01\x00\x01\x00\x80\x00\x00"); },
                 "GIF images are not read; save the capture as PNG"},
        BadBytes{"board_text", [](Bytes) { return test::BytesOf(kBoardText); }, "a text file, not an image"},
        BadBytes{"binary", [](Bytes) { return Bytes{0x00, 0x01, 0x02, 0xFE, 0x89, 0x50, 0x4E, 0x47, 0x00}; },
                 "not a PNG image"},
        BadBytes{"declares_100000_square", [](Bytes png) { return test::WithDeclaredSize(png, 100000, 100000); },
                 "image too large: 100000 x 100000 pixels" + kLimit},
        BadBytes{"declares_one_side_too_long", [](Bytes png) { return test::WithDeclaredSize(png, 1, 16385); },
                 "image too large: 1 x 16385 pixels" + kLimit},
        BadBytes{"declares_too_many_pixels", [](Bytes png) { return test::WithDeclaredSize(png, 8000, 8001); },
                 "image too large: 8000 x 8001 pixels" + kLimit}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(ImageFile, SizeLimitsIncludeTheirBounds) {
    const Bytes png = SavedPng(Distinct(16, 16));
    const auto decode = [&](ImageLimits limits) { return ErrorOf([&] { DecodePng(png, limits); }); };
    const std::string tooLarge = "image too large: 16 x 16 pixels, above the limit of ";
    // 16 x 16 is 256 pixels, so this sits exactly on both limits and must load. The next two lower
    // one limit by 1 at a time, so each refusal has a single cause.
    EXPECT_EQ(decode({.maxSide = 16, .maxPixels = 256}), "(loaded)");
    EXPECT_EQ(decode({.maxSide = 15, .maxPixels = 256}), tooLarge + "15 pixels a side and 256 pixels");
    EXPECT_EQ(decode({.maxSide = 16, .maxPixels = 255}), tooLarge + "16 pixels a side and 255 pixels");
}

TEST(ImageFile, FilesThatCannotBeReadSaySo) {
    const std::string directory = TempPath("folder");
    // An ASSERT, because the directory case below means nothing without the folder.
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string big = TempPath("big.png");
    // These bytes are no PNG either, so the expected message also shows that the size is judged
    // before the content.
    test::WriteBytes(big, Bytes(200, 0x89));
    const ImageLimits small{.maxFileBytes = 100};
    struct Case {
        std::string path;
        ImageLimits limits;
        std::string message;
    };
    // Opening a directory for reading succeeds on Linux and the read fails, hence "cannot read"
    // there and "cannot open" for the missing file. /dev/zero has no end, so a loader that did not
    // stop at the limit would not return.
    const Case cases[] = {
        {TempPath("missing.png"), {}, "cannot open: No such file or directory"},
        {directory, {}, "cannot read: Is a directory"},
        {big, small, "file too large: 200 bytes, above the limit of 100 bytes"},
        // A device has no size to check beforehand; it is read up to the limit.
        {"/dev/zero", small, "file too large: more than the limit of 100 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.path, c.limits), c.message) << c.path;
    // Reached even after a mismatch, since EXPECT_EQ lets the test go on.
    rmdir(directory.c_str());
    std::remove(big.c_str());
}

}  // namespace
}  // namespace devyatik
