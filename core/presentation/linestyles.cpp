/*
 * Maps curve positions and palette colours to integer line styles, and those integers to dash
 * arrays. Style numbers may grow without limit, because dashPattern wraps them onto its five
 * patterns. colourNames and the table in defaultColourIndex must keep the same order, since
 * colourIndexByName uses a position in the first as an index into the second.
 */
#include "linestyles.h"

#include "palette.h"
#include "viewstate.h"

#include <QHash>

namespace LineStyles {

QVector<qreal> dashPattern(int style)
{
    if (style <= Solid)
        return {};
    // Flat-capped in pen widths: a 2-pixel pen gives an 8-pixel dash with a
    // 3-pixel gap, and dots 2 pixels long, so each reads at a glance.
    switch ((style - 1) % PatternCount) {
    // Styles 1 and 6 both land here: (6 - 1) % 5 = 0.
    case 0:
        return { 4, 1.5 };
    case 1:
        return { 1, 1.5 };
    case 2:
        return { 4, 1.5, 1, 1.5 };
    case 3:
        return { 8, 2.5 };
    default:
        return { 4, 1.5, 1, 1.5, 1, 1.5 };
    }
}

int viewerStyle(int index, bool distinguish) { return distinguish && index > 0 ? index : Solid; }

qint16 defaultColourIndex(int index)
{
    static constexpr qint16 order[]
        = { ColorIndexes::Red, ColorIndexes::Blue, ColorIndexes::DarkGreen, ColorIndexes::Black };
    // The second remainder keeps a negative index in range: -1 gives (-1 + 4) % 4 = 3, black.
    return order[(index % 4 + 4) % 4];
}

QStringList colourNames()
{
    return { QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("darkgreen"), QStringLiteral("black") };
}

std::optional<qint16> colourIndexByName(const QString& name)
{
    const qsizetype at = colourNames().indexOf(name.trimmed().toLower());
    if (at < 0)
        return std::nullopt;
    return defaultColourIndex(int(at));
}

QVector<int> figureStyles(const QVector<qint16>& colourIndices, bool eachStyled)
{
    QVector<int> styles;
    styles.reserve(colourIndices.size());
    QHash<qint16, int> lastOfColour;
    for (qsizetype i = 0; i < colourIndices.size(); ++i) {
        int style = Solid;
        if (eachStyled) {
            style = int(i);
        } else {
            const auto seen = lastOfColour.constFind(colourIndices[i]);
            if (seen != lastOfColour.constEnd())
                style = *seen + 1;
        }
        // Overwrites the colour's earlier style, so red, red, blue, red gives 0, 1, 0, 2.
        lastOfColour.insert(colourIndices[i], style);
        styles.append(style);
    }
    return styles;
}

}
