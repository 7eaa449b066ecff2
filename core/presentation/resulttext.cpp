#include "resulttext.h"

#include "patternnumber.h"

#include <QLocale>

namespace ResultText {

QString listRow(const ViewState& state, int row)
{
    if (row < 0 || row >= TablePointCount)
        return QString();
    const size_t slot = size_t(row) + 1;
    const TableSlot& energy = state.EnergyTable[slot];
    const TableSlot& kerma = state.KermaTable[slot];
    if (!energy || !kerma)
        return QString();
    return FormatNumber(*energy, NumberPatterns::Energy) + FormatNumber(*kerma, NumberPatterns::Kerma);
}

QStringList listRowForms(const QString& row)
{
    QStringList forms { row };
    qsizetype start = 0;
    while (start < row.size() && row.at(start) == u' ')
        ++start;
    const QString unpadded = row.mid(start);
    if (unpadded != forms.constLast())
        forms.append(unpadded);
    const QString tight = unpadded.simplified();
    if (tight != forms.constLast())
        forms.append(tight);
    return forms;
}

QString number(const TableSlot& slot)
{
    if (!slot)
        return QString();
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

QString titleCell(const QString& title)
{
    // A title never spans lines or columns of the sheet, and carries no
    // control character (NUL, ESC, DEL, C1) to what it is pasted into.
    QString cell = title;
    for (QChar& c : cell) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    // A sheet takes text starting with = + - @ (also full-width, and after
    // blanks, which some trim) as a formula; the apostrophe marks it as text.
    static const QString formulaStarts = QStringLiteral("=+-@\uFF1D\uFF0B\uFF0D\uFF20");
    for (const QChar c : cell) {
        if (c == QLatin1Char(' '))
            continue;
        if (formulaStarts.contains(c))
            cell.prepend(QLatin1Char('\''));
        break;
    }
    return cell;
}

QString table(const QString& title, const ViewState& state, int rowCount)
{
    QString text = titleCell(title) + QLatin1Char('\n') + headings() + QLatin1Char('\n');
    const int rows = qBound(0, rowCount, TablePointCount);
    for (int r = 0; r < rows; ++r)
        text += row(state, r) + QLatin1Char('\n');
    return text;
}

}
