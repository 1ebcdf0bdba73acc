// Writes the board reader's test pictures as PNG files, with an index:
//
//   draw_captures --out DIR [--boards N] [--seed S]
//
// DIR/index.tsv has one line per picture: the file, the style's name, the
// 81 cells the reader should give ("-" for a picture without a board) and
// the board's corner in the capture as dx,dy ("-" likewise). A style whose
// face is not installed is reported and its pictures are left out; the exit
// status is then 1.
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "corpus_styles.h"
#include "draw_capture.h"
#include "no_board_pictures.h"
#include "random_board.h"

using namespace devyatik::drawing;

namespace {

struct Options {
    QString Out;
    int Boards = 2;
    unsigned Seed = 1;
};

std::string Cells(const BoardPicture& picture) {
    std::string text;
    for (const auto digit : picture.Cells) text += static_cast<char>('0' + digit);
    return text;
}

bool Parse(const QStringList& args, Options& options) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (i + 1 >= args.size()) return false;
        bool number = true;
        if (arg == QLatin1String("--out"))
            options.Out = args[++i];
        else if (arg == QLatin1String("--boards"))
            options.Boards = args[++i].toInt(&number);
        else if (arg == QLatin1String("--seed"))
            options.Seed = args[++i].toUInt(&number);
        else
            return false;
        if (!number) return false;
    }
    return !options.Out.isEmpty() && options.Boards > 0;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    std::cerr << "cannot write " << path.toStdString() << "\n";
    return false;
}

// Writes every style's pictures; false when any could not be drawn or written.
bool DrawStyles(const Options& options, std::ofstream& index) {
    std::mt19937 rng(options.Seed);
    bool ok = true;
    const auto styles = CorpusStyles();
    for (std::size_t s = 0; s < styles.size(); ++s) {
        const CaptureStyle& style = styles[s];
        for (int b = 0; b < options.Boards; ++b) {
            const BoardPicture picture = RandomBoardPicture(rng);
            const QString file = QString::asprintf("style%03zu-board%d.png", s, b + 1);
            try {
                if (!Save(DrawCapture(style, picture), QDir(options.Out).filePath(file))) return false;
            } catch (const MissingFace& missing) {
                std::cerr << "style \"" << style.Name << "\": " << missing.what() << "\n";
                ok = false;
                break;
            }
            index << file.toStdString() << '\t' << style.Name << '\t' << Cells(picture) << '\t' << style.Dx << ','
                  << style.Dy << '\n';
        }
    }
    return ok;
}

bool DrawNoBoardPictures(const Options& options, std::ofstream& index) {
    for (const NoBoardPicture& picture : NoBoardPictures()) {
        const QString file = QStringLiteral("noboard-%1.png").arg(QString::fromStdString(picture.Name));
        if (!Save(picture.Image, QDir(options.Out).filePath(file))) return false;
        index << file.toStdString() << '\t' << picture.Name << "\t-\t-\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options options;
    if (!Parse(QGuiApplication::arguments(), options)) {
        std::cerr << "usage: draw_captures --out DIR [--boards N] [--seed S]\n";
        return 2;
    }
    if (!QDir().mkpath(options.Out)) {
        std::cerr << "cannot create " << options.Out.toStdString() << "\n";
        return 1;
    }
    std::ofstream index(QDir(options.Out).filePath(QStringLiteral("index.tsv")).toStdString());
    const bool styles = DrawStyles(options, index);
    const bool noBoards = DrawNoBoardPictures(options, index);
    return styles && noBoards && index ? 0 : 1;
}
