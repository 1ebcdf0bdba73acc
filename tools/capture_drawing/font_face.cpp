#include "font_face.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRegularExpression>

#include <cstdlib>

namespace devyatik::drawing {
namespace {

// How far the weight of the style chosen may lie from the one asked for:
// a step and a half of the 100-900 scale. URW Bookman's regular is its
// "Light" (300), DejaVu's thinnest is "ExtraLight" (200), Inconsolata ships
// only "Medium" (500) and fontconfig rates Roboto's "Thin" at 250; a bold
// asked of a face without one lands two steps away and is refused instead of
// being emboldened by the rasteriser.
constexpr int kWeightSlack = 150;

int QtWeight(Weight weight) {
    switch (weight) {
        case Weight::Thin: return QFont::Thin;
        case Weight::Light: return QFont::Light;
        case Weight::Normal: return QFont::Normal;
        case Weight::Bold: return QFont::Bold;
        case Weight::Black: return QFont::Black;
    }
    return QFont::Normal;
}

// A font file's family, registering the file once per process.
QString FamilyOfFile(const QString& path) {
    static QHash<QString, QString> registered;
    if (const auto found = registered.constFind(path); found != registered.constEnd()) return *found;
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw MissingFace("font file " + path.toStdString() + " cannot be loaded");
    registered.insert(path, families.front());
    return families.front();
}

// "Nimbus Sans [urw]" -> "Nimbus Sans": the database names a family by its
// foundry too where two foundries ship one.
QString WithoutFoundry(QString family) {
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return family.remove(foundry);
}

// The family's upright style closest in weight to `weight`; of equals the
// shortest name, so "Book" over "Condensed". Empty for an unknown family.
QString NearestStyle(const QString& family, int weight) {
    QString best;
    int bestMiss = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style)) continue;
        const int miss = std::abs(QFontDatabase::weight(family, style) - weight);
        const bool closer = best.isEmpty() || miss < bestMiss || (miss == bestMiss && style.size() < best.size());
        if (closer) best = style, bestMiss = miss;
    }
    return best;
}

}  // namespace

QFont ResolveFont(const std::string& source, Weight weight) {
    const QString asked = QString::fromStdString(source);
    const QString family = asked.startsWith(u'/') ? FamilyOfFile(asked) : asked;
    const QString style = NearestStyle(family, QtWeight(weight));
    if (style.isEmpty()) throw MissingFace("face " + source + " is not installed");
    const int styleWeight = QFontDatabase::weight(family, style);
    if (std::abs(styleWeight - QtWeight(weight)) > kWeightSlack)
        throw MissingFace("face " + source + " has no " + WeightName(weight) + " style (nearest: " +
                          style.toStdString() + ")");
    QFont font(family);
    // By style name, so that the database takes that very font and never
    // emboldens or thins another one to reach a weight.
    font.setStyleName(style);
    font.setWeight(static_cast<QFont::Weight>(styleWeight));
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoFontMerging));
    const QFontInfo chosen(font);
    if (WithoutFoundry(chosen.family()).compare(family, Qt::CaseInsensitive) != 0)
        throw MissingFace("face " + source + " is not installed (the font database offers " +
                          chosen.family().toStdString() + ")");
    return font;
}

const char* WeightName(Weight weight) {
    switch (weight) {
        case Weight::Thin: return "thin";
        case Weight::Light: return "light";
        case Weight::Normal: return "normal";
        case Weight::Bold: return "bold";
        case Weight::Black: return "black";
    }
    return "normal";
}

}  // namespace devyatik::drawing
