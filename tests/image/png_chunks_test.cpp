// The chunk check that runs before the Windows decoder, held against libpng
// on the same damaged files: what it refuses, libpng refuses with the same
// words, so that both programs tell a user the same thing.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include <png.h>
#include <unistd.h>

#include "png_bytes.h"
#include "png_chunks.h"
#include "png_codec.h"

namespace devyatik {
namespace {

using test::Bytes;

// Stands for a check that threw no ImageError, so that a row can expect success or a refusal
// through one string comparison.
constexpr std::string_view kRead = "(read)";

// A picture with pixels worth decoding, written by libpng.
Bytes GoodPng() {
    Bitmap b;
    b.Resize(40, 30);
    for (std::size_t i = 0; i < b.Pixels.size(); ++i)
        b.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    const std::string path = ::testing::TempDir() + "/devyatik_png_chunks_" + std::to_string(::getpid()) + ".png";
    SavePng(b, path);
    Bytes png = test::ReadBytes(path);
    std::remove(path.c_str());
    return png;
}

// A grey picture, which libpng reads with any palette or none.
Bytes GreyPng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.format = PNG_FORMAT_GRAY;
    image.width = 4;
    image.height = 2;
    const std::uint8_t pixels[8] = {0, 40, 80, 120, 160, 200, 240, 255};
    Bytes png(1024);
    // Goes in as the room in the buffer and comes back as the bytes written, which the resize
    // below then trims the buffer to.
    png_alloc_size_t size = png.size();
    if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr) == 0)
        throw std::runtime_error(image.message);
    png.resize(size);
    return png;
}

// Turns a check into text that can be compared: the message of its ImageError, or kRead. Another
// kind of exception is not caught and fails the test that called it.
template <typename Check>
std::string Outcome(Check check) {
    try {
        check();
    } catch (const ImageError& e) {
        return e.what();
    }
    return std::string(kRead);
}

std::string ChunkCheck(const Bytes& png) { return Outcome([&] { CheckPngChunks(png, {}); }); }
std::string Libpng(const Bytes& png) { return Outcome([&] { DecodePng(png); }); }

// Builds a whole chunk: big-endian length, type, data, then four bytes of room for the CRC.
// SignChunk finds that room through the length written first, so signing has to come last. Ten
// bytes of data make a chunk of 22 bytes.
Bytes Chunk(std::string_view type, Bytes data) {
    Bytes chunk(4);
    for (int i = 0; i < 4; ++i)
        chunk[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(data.size() >> (24 - 8 * i));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.resize(chunk.size() + 4);
    test::SignChunk(chunk, 0);
    return chunk;
}

// The size is meant to be no larger than the file: a larger one would add zero bytes instead of
// cutting.
Bytes Cut(Bytes png, std::size_t size) {
    png.resize(size);
    return png;
}

Bytes Insert(Bytes png, std::size_t at, const Bytes& part) {
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), part.begin(), part.end());
    return png;
}

std::size_t Idat(const Bytes& png) { return test::FindChunk(png, "IDAT"); }
std::size_t Iend(const Bytes& png) { return test::FindChunk(png, "IEND"); }
// The signature takes 8 bytes and the header chunk 25: 13 of data and 12 of length, type and CRC.
// The next chunk therefore starts at 33.
std::size_t AfterIhdr() { return 8 + 25; }

// The chunk right after the header.
Bytes WithChunk(const Bytes& png, std::string_view type, const Bytes& data) {
    return Insert(png, AfterIhdr(), Chunk(type, data));
}
// Steps over the first IDAT chunk, 12 bytes plus its data. The result is a second IDAT only if one
// follows directly, as it does after SplitImageData.
std::size_t SecondIdat(const Bytes& png) { return Idat(png) + 12 + test::ChunkLength(png, Idat(png)); }
Bytes Part(const Bytes& png, std::size_t from, std::size_t to) {
    return Bytes(png.begin() + static_cast<std::ptrdiff_t>(from), png.begin() + static_cast<std::ptrdiff_t>(to));
}

// The field is an offset into the header's data: 8 is the bit depth, 9 the colour type, 12 the
// interlace method. The two eights skip the signature, then the chunk's length and type. Signing
// again makes the refusal come from the value and not from the CRC.
Bytes WithHeaderByte(Bytes png, std::size_t field, std::uint8_t value) {
    png[8 + 8 + field] = value;
    test::SignChunk(png, 8);
    return png;
}

Bytes FlipCrc(Bytes png, std::size_t chunk) {
    // Flips one bit in the first of the four CRC bytes. The data stays as it was, so the mismatch
    // is the only damage.
    png[chunk + 8 + test::ChunkLength(png, chunk)] ^= 0x01;
    return png;
}

// The image data in two chunks, as encoders with a small buffer write it.
Bytes SplitImageData(Bytes png) {
    const std::size_t at = Idat(png);
    const std::uint32_t length = test::ChunkLength(png, at);
    const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
    // Both halves are copied out before the erase below, which makes iterators into the file
    // invalid. An odd length leaves the extra byte in the second half: 101 bytes become 50 and 51.
    const Bytes first = Chunk("IDAT", Bytes(data, data + length / 2));
    const Bytes second = Chunk("IDAT", Bytes(data + length / 2, data + length));
    // Removes the old chunk from its length field to the end of its CRC, which is the 4 after the
    // data.
    png.erase(png.begin() + static_cast<std::ptrdiff_t>(at), data + length + 4);
    // Both go in at the same offset, so the second half is inserted first and the first half then
    // pushes it back into place.
    return Insert(Insert(png, at, second), at, first);
}

// The picture's header made indexed (8 bits an entry), with `palette` as its
// PLTE chunk: the image data then reads as indexes, whatever they show.
Bytes Indexed(Bytes png, const Bytes& palette) {
    return WithChunk(WithHeaderByte(png, 9, 3), "PLTE", palette);
}

struct DamagedPng {
    const char* name;
    // Gets its own copy of the good file to damage. The rows about grey pictures ignore it and
    // start from GreyPng.
    std::function<Bytes(Bytes good)> make;
    std::string_view message;  // what both say, or kRead when both read the file
    // Lets GoogleTest show a row by its name in failure output, as it has no readable form for the
    // function inside.
    friend void PrintTo(const DamagedPng& c, std::ostream* os) { *os << c.name; }
};

class DamagedPngs : public ::testing::TestWithParam<DamagedPng> {};

TEST_P(DamagedPngs, AreRefusedInLibpngsWords) {
    // Each answer is compared with the row's text and not with the other answer. A change in
    // libpng's wording thus shows up as its own failure, apart from a fault in the chunk check.
    // EXPECT lets both be reported in one run.
    const DamagedPng& c = GetParam();
    const Bytes png = c.make(GoodPng());
    EXPECT_EQ(Libpng(png), c.message) << "libpng's answer changed: the row is out of date";
    EXPECT_EQ(ChunkCheck(png), c.message);
}

// A tEXt chunk's data is a keyword, a zero byte and the text. The rows that use it thus differ
// from a proper comment only in its place or its CRC.
const Bytes kText{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
constexpr std::string_view kEnd = "damaged PNG image: read beyond end of data";

// Names become part of the test names, so they must be unique and made of letters, digits and
// underscores. Rows that set bytes directly do not sign again, because the length is outside the
// CRC or the refusal comes before the CRC is reached. Setting png[11] turns the header's length
// from 13 to 12. A first length byte of 0x90 goes past the 31-bit limit, while 0x70 in the second
// byte asks for over 7 million bytes, a legal length that the file is too short for.
INSTANTIATE_TEST_SUITE_P(
    Png, DamagedPngs,
    ::testing::Values(
        DamagedPng{"intact", [](Bytes png) { return png; }, kRead},
        DamagedPng{"image_data_in_two_chunks", SplitImageData, kRead},
        DamagedPng{"ends_after_signature", [](Bytes png) { return Cut(png, 8); }, kEnd},
        DamagedPng{"ends_inside_header", [](Bytes png) { return Cut(png, 20); }, kEnd},
        DamagedPng{"ends_after_header", [](Bytes png) { return Cut(png, AfterIhdr()); }, kEnd},
        DamagedPng{"ends_inside_image_data", [](Bytes png) { return Cut(png, Idat(png) + 20); }, kEnd},
        DamagedPng{"ends_inside_image_data_crc", [](Bytes png) { return Cut(png, Iend(png) - 2); }, kEnd},
        DamagedPng{"header_crc", [](Bytes png) { return FlipCrc(png, 8); }, "damaged PNG image: IHDR: CRC error"},
        DamagedPng{"image_data_crc", [](Bytes png) { return FlipCrc(png, Idat(png)); },
                   "damaged PNG image: IDAT: CRC error"},
        DamagedPng{"second_image_data_crc", [](Bytes png) {
                       // Splitting comes first, so that the first IDAT chunk is sound and the
                       // error can only be found by going on to the second.
                       png = SplitImageData(png);
                       return FlipCrc(png, SecondIdat(png));
                   },
                   "damaged PNG image: IDAT: CRC error"},
        DamagedPng{"header_of_12_bytes", [](Bytes png) { png[11] = 12; return png; },
                   "damaged PNG image: IHDR: invalid"},
        DamagedPng{"zero_width", [](Bytes png) { return test::WithDeclaredSize(png, 0, 30); },
                   "damaged PNG image: Invalid IHDR data"},
        DamagedPng{"wider_than_libpng_takes", [](Bytes png) { return test::WithDeclaredSize(png, 1'000'001, 1); },
                   "damaged PNG image: Invalid IHDR data"},
        DamagedPng{"width_beyond_31_bits", [](Bytes png) { return test::WithDeclaredSize(png, 0x80000000u, 1); },
                   "damaged PNG image: PNG unsigned integer out of range"},
        DamagedPng{"bit_depth_7", [](Bytes png) { return WithHeaderByte(png, 8, 7); },
                   "damaged PNG image: Invalid IHDR data"},
        DamagedPng{"palette_of_16_bits", [](Bytes png) { return WithHeaderByte(WithHeaderByte(png, 9, 3), 8, 16); },
                   "damaged PNG image: Invalid IHDR data"},
        DamagedPng{"interlace_method_2", [](Bytes png) { return WithHeaderByte(png, 12, 2); },
                   "damaged PNG image: Invalid IHDR data"},
        DamagedPng{"chunk_length_beyond_31_bits", [](Bytes png) { png[AfterIhdr()] = 0x90; return png; },
                   "damaged PNG image: PNG unsigned integer out of range"},
        DamagedPng{"chunk_longer_than_the_file", [](Bytes png) { png[Idat(png) + 1] = 0x70; return png; }, kEnd},
        DamagedPng{"chunk_type_with_a_digit", [](Bytes png) { png[Idat(png) + 5] = '1'; return png; },
                   "damaged PNG image: I[31]AT: invalid chunk type"},
        DamagedPng{"image_data_first",
                   [](Bytes png) { return Insert(png, 8, Part(png, Idat(png), Iend(png))); },
                   "damaged PNG image: IDAT: Missing IHDR before IDAT"},
        DamagedPng{"text_first", [](Bytes png) { return Insert(png, 8, Chunk("tEXt", kText)); },
                   "damaged PNG image: tEXt: missing IHDR"},
        DamagedPng{"end_first", [](Bytes png) { return Insert(png, 8, Chunk("IEND", {})); },
                   "damaged PNG image: IEND: out of place"},
        DamagedPng{"second_header", [](Bytes png) { return Insert(png, AfterIhdr(), Part(png, 8, AfterIhdr())); },
                   "damaged PNG image: IHDR: out of place"},
        DamagedPng{"end_before_image_data", [](Bytes png) { return WithChunk(png, "IEND", {}); },
                   "damaged PNG image: IEND: out of place"},
        DamagedPng{"unknown_critical_chunk", [](Bytes png) { return WithChunk(png, "ZZZZ", {1, 2}); },
                   "damaged PNG image: ZZZZ: unhandled critical chunk"},
        DamagedPng{"palette_of_4_bytes", [](Bytes png) { return Indexed(png, Bytes{0, 0, 0, 255}); },
                   "damaged PNG image: PLTE: invalid"},
        DamagedPng{"palette_of_257_entries", [](Bytes png) { return Indexed(png, Bytes(3 * 257, 7)); },
                   "damaged PNG image: PLTE: invalid"},
        DamagedPng{"palette_empty", [](Bytes png) { return Indexed(png, Bytes{}); },
                   "damaged PNG image: Invalid palette"},
        DamagedPng{"palette_empty_in_rgb", [](Bytes png) { return WithChunk(png, "PLTE", {}); },
                   "damaged PNG image: Invalid palette"},
        DamagedPng{"palette_twice",
                   [](Bytes png) { return WithChunk(Indexed(png, Bytes(6, 1)), "PLTE", Bytes(6, 2)); },
                   "damaged PNG image: PLTE: duplicate"},
        DamagedPng{"indexed_without_palette", [](Bytes png) { return WithHeaderByte(png, 9, 3); },
                   "damaged PNG image: IDAT: Missing PLTE before IDAT"},
        DamagedPng{"declares_100000_square", [](Bytes png) { return test::WithDeclaredSize(png, 100000, 100000); },
                   "image too large: 100000 x 100000 pixels, above the limit of 16384 pixels a side and 64 megapixels"},
        // libpng leaves these alone: a palette a picture has no use for, a
        // broken comment, and anything after the image data.
        DamagedPng{"palette_of_4_bytes_in_rgb", [](Bytes png) { return WithChunk(png, "PLTE", {0, 0, 0, 255}); },
                   kRead},
        DamagedPng{"palette_empty_in_grey", [](Bytes) { return WithChunk(GreyPng(), "PLTE", {}); }, kRead},
        DamagedPng{"palette_of_4_bytes_in_grey", [](Bytes) { return WithChunk(GreyPng(), "PLTE", {1, 2, 3, 4}); },
                   kRead},
        DamagedPng{"comment_crc", [](Bytes png) { return FlipCrc(WithChunk(png, "tEXt", kText), AfterIhdr()); },
                   kRead},
        DamagedPng{"no_end_chunk", [](Bytes png) { return Cut(png, Iend(png)); }, kRead},
        DamagedPng{"ends_inside_end_chunk", [](Bytes png) { return Cut(png, Iend(png) + 6); }, kRead},
        DamagedPng{"end_chunk_crc", [](Bytes png) { return FlipCrc(png, Iend(png)); }, kRead},
        DamagedPng{"unknown_critical_chunk_after_image_data",
                   [](Bytes png) { return Insert(png, Iend(png), Chunk("ZZZZ", {1})); },
                   kRead},
        DamagedPng{"bytes_after_the_end", [](Bytes png) { return Insert(png, png.size(), test::BytesOf("junk")); },
                   kRead}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Bytes changed at random, every chunk then signed again so that the damage
// gets past the CRCs: up to the image data, the check refuses what libpng
// refuses, in the same words, and nothing else.
TEST(PngChunks, RandomDamageIsRefusedInLibpngsWords) {
    const Bytes good = GoodPng();
    // A fixed seed, and a generator whose sequence the C++ standard lays down, give the same
    // damage on every run. The run number in a failure message is therefore enough to find the
    // file again.
    std::mt19937 random(20250101);
    int refused = 0;
    for (int run = 0; run < 20000; ++run) {
        Bytes png = good;
        const int changes = 1 + static_cast<int>(random() % 3);
        // Offsets run from 8 to the last byte, so the signature stays whole and the damage lands
        // in the chunks. Two changes may hit the same byte.
        for (int i = 0; i < changes; ++i) png[8 + random() % (png.size() - 8)] = static_cast<std::uint8_t>(random());
        // Signing follows the lengths as they now stand. A damaged length moves the place where
        // later chunks are taken to begin, or ends the signing early.
        test::SignAllChunks(png);
        const std::string start = Outcome([&] { CheckPngStart(png, {}); });
        const std::string libpng = Libpng(png);
        // Three outcomes are possible. If libpng reads the file, the check must accept it. If both
        // refuse, the words must match. If only libpng refuses, the run passes, since the fault
        // may lie beyond the part that CheckPngStart looks at. ASSERT stops at the first mismatch,
        // so one fault does not fill the log with thousands of failures.
        if (libpng == kRead) {
            ASSERT_EQ(start, kRead) << "run " << run;
        } else if (start != kRead) {
            ASSERT_EQ(start, libpng) << "run " << run;
            ++refused;
        }
    }
    // Without this floor the test would still pass if no run reached the comparison of messages,
    // for example when each damaged file was accepted by CheckPngStart.
    EXPECT_GT(refused, 100) << "the damage no longer reaches the chunk structure";
}

}  // namespace
}  // namespace devyatik
