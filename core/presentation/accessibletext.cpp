#include "accessibletext.h"

#include "palette.h"
#include "patternnumber.h"

#include <QCoreApplication>

namespace AccessibleText {

QString colorName(qint16 colorIndex)
{
    switch (colorIndex) {
    case ColorIndexes::Red:
        return QCoreApplication::translate("AccessibleText", "red");
    case ColorIndexes::Blue:
        return QCoreApplication::translate("AccessibleText", "blue");
    case ColorIndexes::DarkGreen:
        return QCoreApplication::translate("AccessibleText", "dark green");
    case ColorIndexes::Black:
        return QCoreApplication::translate("AccessibleText", "black");
    default:
        return QString();
    }
}

QString chartContents()
{
    return QCoreApplication::translate("AccessibleText",
        "Neutron kerma factor against energy, log-log: 1.0E-08 to 1.0E+02 MeV, 1.0E-20 to 1.0E-13 Gy m²");
}

QString curvesPart(const ViewState& state)
{
    if (state.Curves.isEmpty())
        return QString();
    QStringList curves;
    for (const PlottedCurve& curve : state.Curves)
        curves.append(
            QCoreApplication::translate("AccessibleText", "%1 in %2").arg(curve.name, colorName(curve.colorIndex)));
    return QCoreApplication::translate("AccessibleText", "curves: %1").arg(curves.join(QStringLiteral(", ")));
}

QString crosshairPart(const ViewState& state, int slot)
{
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
