#include "screenunits.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ScreenUnits {

qreal logicalDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}

int twipsToPixels(int twips) { return int(std::lround(twips * logicalDpi() / TwipsPerInch)); }

int pixelsToTwips(int pixels) { return int(std::lround(pixels * TwipsPerInch / logicalDpi())); }

QRect twipsRect(int left, int top, int width, int height)
{
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    // Size from the far edge, so neighbouring controls meet where their twips meet.
    return QRect(x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y);
}

QSize twipsSize(int width, int height) { return QSize(twipsToPixels(width), twipsToPixels(height)); }

}

void installFontSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QString::fromUtf8(FontNames::TimesNewRoman),
            { QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif") });
        QFont::insertSubstitutions(QString::fromUtf8(FontNames::Meiryo),
            { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans") });
        QFont::insertSubstitutions(QString::fromUtf8(FontNames::MsPGothic),
            { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans") });
        QFont::insertSubstitutions(QString::fromUtf8(FontNames::MsGothic),
            { QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                QStringLiteral("DejaVu Sans Mono") });
    });
}

// The requested family where the machine has it, else its first installed
// substitute; resolved once per family against the list of installed
// families, so that the font system never searches for a missing family.
static QString installedFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(family);
    if (known != resolved.constEnd())
        return *known;
    static const QStringList installed = QFontDatabase::families();
    // The installed spelling: the substitute table keeps names in lower case.
    auto installedName = [](const QString& name) {
        const auto at = std::find_if(installed.begin(), installed.end(),
            [&name](const QString& known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
        return at == installed.end() ? QString() : *at;
    };
    QString chosen = installedName(family);
    if (chosen.isEmpty()) {
        chosen = family;
        for (const QString& substitute : QFont::substitutes(family)) {
            if (const QString name = installedName(substitute); !name.isEmpty()) {
                chosen = name;
                break;
            }
        }
    }
    resolved.insert(family, chosen);
    return chosen;
}

// The Noto CJK substitutes are drawn without hinting. Hinting their complex
// glyphs cost about a millisecond of start-up (each glyph is loaded hinted
// even to be measured), and at the windows' sizes it only sharpened horizontal
// strokes by a shade; the metrics are the same either way.
static bool drawnUnhinted(const QString& family)
{
    return family.compare(QLatin1String("Noto Sans CJK JP"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Noto Sans Mono CJK JP"), Qt::CaseInsensitive) == 0;
}

// A substitute whose Latin glyphs are wider than the requested face's is
// drawn condensed to the requested face's advances, so that texts measured for
// it stay within their controls. IPA P Gothic's digits and "+" are wider than
// MS PGothic's: a data row such as "  2.50E+00   3.33E-15" takes 197 pixels at
// 14.25 pt, more than the data list's 195, and 187 at 95 %.
static int substituteStretch(const QString& requested, const QString& drawn)
{
    struct Condensed {
        const char* requested;
        const char* drawn;
        int stretch;
    };
    static const Condensed condensed[] = {
        { FontNames::MsPGothic, "IPAPGothic", 95 },
    };
    for (const Condensed& entry : condensed) {
        if (requested == QString::fromUtf8(entry.requested)
            && drawn.compare(QLatin1String(entry.drawn), Qt::CaseInsensitive) == 0)
            return entry.stretch;
    }
    return QFont::Unstretched;
}

QFont uiFont(const QString& family, qreal pointSize, bool italic)
{
    installFontSubstitutes();
    const QString drawn = installedFamily(family);
    QFont font(drawn);
    font.setPointSizeF(pointSize);
    font.setItalic(italic);
    font.setWeight(QFont::Normal);
    if (const int stretch = substituteStretch(family, drawn); stretch != QFont::Unstretched)
        font.setStretch(stretch);
    if (drawnUnhinted(drawn))
        font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont uiFont(const char* familyUtf8, qreal pointSize, bool italic)
{
    return uiFont(QString::fromUtf8(familyUtf8), pointSize, italic);
}

QFont figureFont(qreal pointSize, bool japanese)
{
    QFont font = uiFont(FontNames::TimesNewRoman, pointSize);
    if (!japanese)
        return font;
    // A Mincho face to go with the serif design face; a Gothic one where none is installed.
    static const QString serif = [] {
        for (const char* family : { "IPAMincho", "Noto Serif CJK JP", "Noto Sans CJK JP" }) {
            QString name = installedFamily(QString::fromLatin1(family));
            if (QFontDatabase::hasFamily(name))
                return name;
        }
        return QString();
    }();
    if (serif.isEmpty())
        return font; // the system's fallback faces
    QFont japaneseFont(serif);
    japaneseFont.setPointSizeF(pointSize);
    japaneseFont.setWeight(QFont::Normal);
    japaneseFont.setStyleStrategy(QFont::NoFontMerging);
    return japaneseFont;
}
