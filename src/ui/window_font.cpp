#include "window_font.h"

#include <QFile>
#include <QFontDatabase>

namespace devyatik {
namespace {

// Debian's fonts-wine ships a metric-compatible Tahoma (Cyrillic included)
// outside fontconfig's folders; register it for this process if present.
// Not asked of the font database first: listing its families loads every
// installed font, which would double the window's start-up time.
void RegisterTahomaIfMissing() {
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
}

}  // namespace

QFont WindowFont() {
    static const bool registered = (RegisterTahomaIfMissing(), true);
    (void)registered;
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace devyatik
