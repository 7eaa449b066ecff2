/*
 * Turns the loaded table into text: rounded rows for a list, and tab-separated rows at full
 * precision that table() puts under a title and headings. Rows count from 0, slots from 1.
 */
#include "resulttext.h"

#include "formatnumber.h"

#include <QLocale>

namespace ResultText {

QString listRow(const ViewState& state, int row)
{
    if (row < 0 || row >= TablePointCount)
        return QString();
    const size_t slot = size_t(row) + 1;
    const TableSlot& energy = state.EnergyTable[slot];
    const TableSlot& kerma = state.KermaTable[slot];
    // Half a pair is not shown; row() below instead leaves the missing column empty and keeps its
    // tab.
    if (!energy || !kerma)
        return QString();
    return FormatNumber(*energy, NumberPatterns::Energy) + FormatNumber(*kerma, NumberPatterns::Kerma);
}

QString number(const TableSlot& slot)
{
    if (!slot)
        return QString();
    // The shortest digits that read back as the same double.
    return QString::number(*slot, 'g', QLocale::FloatingPointShortest);
}

QString headings() { return QStringLiteral("Energy (MeV)\tKerma factor (Gy m²)"); }

QString row(const ViewState& state, int row)
{
    if (row < 0 || row >= TablePointCount)
        return QString();
    const size_t slot = size_t(row) + 1;
    return number(state.EnergyTable[slot]) + QLatin1Char('\t') + number(state.KermaTable[slot]);
}

QString table(const QString& title, const ViewState& state, int rowCount)
{
    // A title never spans lines or columns of the sheet.
    QString line = title;
    for (QChar& c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    QString text = line + QLatin1Char('\n') + headings() + QLatin1Char('\n');
    // A negative count gives the title and headings alone.
    const int rows = qBound(0, rowCount, TablePointCount);
    for (int r = 0; r < rows; ++r)
        text += row(state, r) + QLatin1Char('\n');
    return text;
}

}
