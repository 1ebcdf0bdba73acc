// Writes whole screens with boards on them (search_scenes.h) as PNG files:
//
//   draw_screens --out DIR          every screen the finder's tests draw, to look at
//   draw_screens --bench DIR        the screen the benchmarks search
//   draw_screens --fuzz-seeds DIR   seeds for fuzz/board_search_fuzz.cpp
//
// DIR/index.tsv (not for the seeds) has one line per screen: the file, the
// scene's name, then for each board its 81 cells and its rectangle as
// left,top,right,bottom, tab-separated. The exit status is 1 when anything
// could not be drawn or written.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <fstream>
#include <iostream>
#include <random>

#include "draw_capture.h"
#include "fuzz_seed.h"
#include "game_looks.h"
#include "random_board.h"
#include "search_scenes.h"

using namespace devyatik::drawing;

namespace {

std::string Cells(const BoardPicture& picture) {
    std::string text;
    for (const auto digit : picture.Cells) text += static_cast<char>('0' + digit);
    return text;
}

std::string RectText(const devyatik::TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

// Screens have no transparency, and files kept in the tree are packed as
// tightly as PNG goes (Qt's quality 0).
bool SavePng(const QImage& image, const QString& path) {
    return image.convertToFormat(QImage::Format_RGB32).save(path, "PNG", 0);
}

bool WriteScenes(const std::vector<ScreenScene>& scenes, const QDir& out, const char* prefix) {
    std::ofstream index(out.filePath(QStringLiteral("index.tsv")).toStdString(), std::ios::app);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const ScreenScene& scene = scenes[i];
        const QString file = QString::asprintf("%s%02zu.png", prefix, i);
        if (!SavePng(DrawScreen(scene), out.filePath(file))) {
            std::cerr << "cannot write " << out.filePath(file).toStdString() << "\n";
            return false;
        }
        index << file.toStdString() << '\t' << scene.Name;
        for (const BoardOnScreen& board : scene.Boards)
            index << '\t' << Cells(board.Picture) << '\t'
                  << RectText(DrawnPlace(board.Style.Lines, {board.Corner.x(), board.Corner.y()}).Rect());
        index << '\n';
    }
    return static_cast<bool>(index);
}

bool WriteAll(const QDir& out) {
    QFile::remove(out.filePath(QStringLiteral("index.tsv")));
    return WriteScenes(PitchScenes(), out, "pitch") && WriteScenes(TwoBoardScenes(), out, "two") &&
           WriteScenes(TiledWindowScenes(), out, "tiled") &&
           WriteScenes(UnevenScenes(), out, "uneven") && WriteScenes(EmptyDesks(), out, "desk");
}

bool WriteBench(const QDir& out) {
    std::ofstream index(out.filePath(QStringLiteral("index.tsv")).toStdString());
    index << "# file\tscene\tthe 81 cells\tthe board's rectangle left,top,right,bottom\n";
    const ScreenScene scene = BenchScreen();
    const QString file = QStringLiteral("screen-1920x1080.png");
    if (!SavePng(DrawScreen(scene), out.filePath(file))) return false;
    const BoardOnScreen& board = scene.Boards.front();
    index << file.toStdString() << '\t' << scene.Name << '\t' << Cells(board.Picture) << '\t'
          << RectText(DrawnPlace(board.Style.Lines, {board.Corner.x(), board.Corner.y()}).Rect()) << '\n';
    return static_cast<bool>(index);
}

// A small board drawn at `pitch` with a margin of its game's background.
QImage SmallBoard(const std::string& look, double pitch, unsigned seed) {
    std::mt19937 rng(seed);
    CaptureStyle style = AtPitch(GameLook(look), pitch);
    const int margin = static_cast<int>(pitch / 2);
    style.CaptureSize = static_cast<int>(9 * pitch) + 2 * margin;
    style.Dx = style.Dy = margin;
    return DrawCapture(style, RandomBoardPicture(rng));
}

// Sixteen random colours in random order: edges everywhere and no line.
QImage Noise(int side) {
    std::mt19937 rng(16);
    QRgb colours[16];
    for (QRgb& c : colours) c = 0xFF000000u | (rng() & 0xFFFFFFu);
    QImage noise(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) noise.setPixel(x, y, colours[rng() % 16]);
    return noise;
}

bool WriteFuzzSeeds(const QDir& out) {
    struct Seed {
        const char* File;
        QImage Pattern;
        int Scale;
        QSize Bitmap;
    };
    QImage white(1, 1, QImage::Format_ARGB32);
    white.fill(Qt::white);
    QImage stripes(24, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 24; ++x) stripes.setPixel(x, 0, x % 24 == 0 ? 0xFF202020u : 0xFFF0F0F0u);
    const Seed seeds[] = {
        {"light_board_pitch20_tiled", SmallBoard("light-grey-givens", 10, 1), 2, {420, 300}},
        {"gold_tiles_pitch18", SmallBoard("gold-tiles", 9, 2), 2, {200, 200}},
        {"green_board_pitch24_large", SmallBoard("green-entries", 8, 3), 3, {1200, 1200}},
        {"dark_board_pitch16_cut", SmallBoard("dark-navy", 8, 4), 2, {130, 170}},
        {"white_screen", white, 1, {1200, 800}},
        {"noise_16_colours_477", Noise(120), 1, {477, 477}},
        {"lines_every_24px", stripes, 1, {600, 600}},
    };
    for (const Seed& seed : seeds) {
        QFile file(out.filePath(QString::fromUtf8(seed.File)));
        if (!file.open(QIODevice::WriteOnly) || file.write(FuzzSeed(seed.Pattern, seed.Scale, seed.Bitmap)) < 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::cerr << "usage: draw_screens --out DIR | --bench DIR | --fuzz-seeds DIR\n";
        return 2;
    }
    const QDir out(args[2]);
    if (!QDir().mkpath(out.path())) {
        std::cerr << "cannot create " << out.path().toStdString() << "\n";
        return 1;
    }
    try {
        bool ok = false;
        if (args[1] == QLatin1String("--out"))
            ok = WriteAll(out);
        else if (args[1] == QLatin1String("--bench"))
            ok = WriteBench(out);
        else if (args[1] == QLatin1String("--fuzz-seeds"))
            ok = WriteFuzzSeeds(out);
        else
            return std::cerr << "unknown option " << args[1].toStdString() << "\n", 2;
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
