// Damaged copies of PNG files, to hold two decoders against each other on
// them: the Linux program and the Windows one under wine, in
// tests/win/cli_under_wine.sh.
//   damaged_pngs OUT_DIR COUNT SOURCE.png...
// For each SOURCE, into OUT_DIR: one file per named fault below, and COUNT
// copies with a few bytes changed at random, every chunk signed again so
// that the changes get past the CRCs into the decoder. The same arguments
// always give the same files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "png_bytes.h"

namespace {

using devyatik::test::Bytes;
namespace png = devyatik::test;

Bytes CutInImageData(Bytes b) {
    const std::size_t idat = png::FindChunk(b, "IDAT");
    b.resize(idat + 8 + png::ChunkLength(b, idat) / 2);
    return b;
}

Bytes ImageDataCrc(Bytes b) {
    const std::size_t idat = png::FindChunk(b, "IDAT");
    b[idat + 8 + png::ChunkLength(b, idat)] ^= 0x01;
    return b;
}

// Compressed data that is no longer a deflate stream, correctly signed: the
// decoder itself must refuse it.
Bytes ImageDataScrambled(Bytes b) {
    const std::size_t idat = png::FindChunk(b, "IDAT");
    for (std::size_t i = 2; i < 12 && i < png::ChunkLength(b, idat); ++i) b[idat + 8 + i] ^= 0x5A;
    png::SignChunk(b, idat);
    return b;
}

// The header's size against the data's: one row more, one column more.
std::uint32_t HeaderNumber(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

Bytes Declared(const Bytes& b, int moreColumns, int moreRows) {
    return png::WithDeclaredSize(b, HeaderNumber(b, 16) + static_cast<std::uint32_t>(moreColumns),
                                 HeaderNumber(b, 20) + static_cast<std::uint32_t>(moreRows));
}

struct Fault {
    const char* name;
    std::function<Bytes(Bytes)> make;
};

const Fault kFaults[] = {
    {"cut-in-image-data", CutInImageData},
    {"image-data-crc", ImageDataCrc},
    {"image-data-scrambled", ImageDataScrambled},
    {"declares-100000-square", [](Bytes b) { return png::WithDeclaredSize(b, 100000, 100000); }},
    {"declares-a-row-more", [](Bytes b) { return Declared(b, 0, 1); }},
    {"declares-a-column-more", [](Bytes b) { return Declared(b, 1, 0); }},
    {"declares-a-row-less", [](Bytes b) { return Declared(b, 0, -1); }},
};

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    png::WriteBytes(path.string(), bytes);
    if (std::filesystem::file_size(path) != bytes.size()) {
        std::fprintf(stderr, "damaged_pngs: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: damaged_pngs OUT_DIR COUNT SOURCE.png...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int count = std::atoi(argv[2]);
    std::filesystem::create_directories(out);
    for (int s = 3; s < argc; ++s) {
        const Bytes good = png::ReadBytes(argv[s]);
        if (good.size() < 33) {
            std::fprintf(stderr, "damaged_pngs: %s is not a PNG file\n", argv[s]);
            return 1;
        }
        const std::string stem = std::filesystem::path(argv[s]).stem().string();
        for (const Fault& fault : kFaults) Write(out / (stem + "-" + fault.name + ".png"), fault.make(good));
        std::mt19937 random(static_cast<unsigned>(s));
        for (int n = 0; n < count; ++n) {
            Bytes b = good;
            const int changes = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < changes; ++i) b[8 + random() % (b.size() - 8)] = static_cast<std::uint8_t>(random());
            png::SignAllChunks(b);
            char name[32];
            std::snprintf(name, sizeof name, "-random-%04d.png", n);
            Write(out / (stem + name), b);
        }
    }
    return 0;
}
