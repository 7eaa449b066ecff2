/*
 * Builds the chart's spoken description from translated phrases, with the Japanese source text as
 * the lookup key. curvesPart and crosshairPart return an empty string when they have nothing to
 * say, and chartDescription drops empty parts, so a caller can pass them on without testing them.
 * The functions keep no state between calls.
 */
#include "accessibletext.h"

#include "palette.h"
#include "patternnumber.h"

#include <QCoreApplication>
#include <QHash>

namespace AccessibleText {

QString colorName(qint16 colorIndex)
{
    switch (colorIndex) {
    case ColorIndexes::Red:
        return QCoreApplication::translate("AccessibleText", "赤");
    case ColorIndexes::Blue:
        return QCoreApplication::translate("AccessibleText", "青");
    case ColorIndexes::DarkGreen:
        return QCoreApplication::translate("AccessibleText", "濃緑");
    case ColorIndexes::Black:
        return QCoreApplication::translate("AccessibleText", "黒");
    default:
        return QString();
    }
}

QString chartContents()
{
    return QCoreApplication::translate("AccessibleText",
        "エネルギーに対する中性子カーマファクター、両対数: 1.0E-08 ～ 1.0E+02 MeV、1.0E-20 ～ 1.0E-13 Gy m²");
}

QString curvesPart(const ViewState& state)
{
    if (state.Curves.isEmpty())
        return QString();
    // Each text looked up once, not once a curve: with many curves the
    // lookups were most of a plot's time.
    const QString phrase = QCoreApplication::translate("AccessibleText", "%1 (%2色)");
    // Keyed by palette index, so colorName runs once per distinct colour: ten curves in two
    // colours make two calls.
    QHash<qint16, QString> colours;
    QStringList curves;
    curves.reserve(state.Curves.size());
    for (const PlottedCurve& curve : state.Curves) {
        auto colour = colours.find(curve.colorIndex);
        if (colour == colours.end())
            colour = colours.insert(curve.colorIndex, colorName(curve.colorIndex));
        // One arg call fills both places in a single pass, so a curve name that itself contains %2
        // is left as it is.
        curves.append(phrase.arg(curve.name, *colour));
    }
    return QCoreApplication::translate("AccessibleText", "曲線: %1").arg(curves.join(QStringLiteral(", ")));
}

QString crosshairPart(const ViewState& state, int slot)
{
    // The tables are used from index 1, so slot 0 is refused; row 0 of the data list is slot 1.
    if (slot < 1 || slot > TablePointCount)
        return QString();
    const TableSlot& energy = state.EnergyTable[size_t(slot)];
    const TableSlot& kerma = state.KermaTable[size_t(slot)];
    if (!energy || !kerma)
        return QString();
    return QCoreApplication::translate("AccessibleText", "%1 MeV, %2 Gy m²")
        .arg(FormatNumber(*energy, NumberPatterns::Energy).trimmed(),
            FormatNumber(*kerma, NumberPatterns::Kerma).trimmed());
}

QString chartDescription(const QStringList& parts)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown.append(part);
    return shown.join(QStringLiteral("; "));
}

}
