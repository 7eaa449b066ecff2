/*
 * Checks plotted tables once, then turns them into values, ratios and text at a chosen energy. A
 * CurveSet holds for each curve either a checked KermaCurve or the error its table gave, and
 * valueAt is the gate through which ratios, lines and tables get their numbers. The CurveReadout
 * functions keep no state: they ask the set, format what has a value and put a dash or an empty
 * cell where there is none. Curves are known by their index in plot order throughout.
 */
#include "curvereadout.h"

#include <QHash>

#include <algorithm>
#include <numeric>

#include "shortestnumber.h"
#include "statedsd.h"

#include <cmath>

// Delegates with an empty earlier set, so no check can be taken over and all tables are checked.
CurveSet::CurveSet(const QVector<PlottedCurve>& curves, const CurveSds& sds)
    : CurveSet(curves, sds, CurveSet())
{
}

// Works in two passes: the first finds the distinct curves, the second builds the entries. Entries
// are matched with the earlier set by index, so a curve that has moved to another place is checked
// again.
CurveSet::CurveSet(const QVector<PlottedCurve>& curves, const CurveSds& sds, const CurveSet& earlier)
{
    m_entries.reserve(curves.size());
    // Curves of one name, by their first index: only those are compared whole.
    QHash<QString, QVector<int>> byName;
    for (int i = 0; i < curves.size(); ++i) {
        QVector<int>& same = byName[curves[i].name];
        const bool repeated = std::any_of(same.cbegin(), same.cend(), [&](int earlier) {
            return curves[earlier].energies == curves[i].energies && curves[earlier].kermas == curves[i].kermas;
        });
        // Plotting A, B and A again gives the distinct indices 0 and 1. A curve with a known name
        // but another table is kept, and joins the list that later ones are compared with.
        if (!repeated) {
            same.append(i);
            m_distinct.append(i);
        }
    }
    for (const PlottedCurve& plotted : curves) {
        const qsizetype index = m_entries.size();
        QVector<double> energies, relativeSd;
        // The sds are taken only when there is one per tabulated point; 2 sds for 3 points count
        // as none. Both vectors then stay empty, and an empty relativeSd is what marks a curve
        // without a stated sd.
        if (index < sds.size() && sds[index].size() == plotted.energies.size() && !sds[index].isEmpty()) {
            energies = plotted.energies;
            relativeSd = sds[index];
        }
        // A table checked by the earlier set is not checked again: a plot
        // appends one curve, and checking all of them made a plot's cost
        // grow with the curves. The same tables compare at the cost of a
        // pointer test, as the curves share them.
        const Entry* before = index < earlier.m_entries.size() ? &earlier.m_entries[index] : nullptr;
        // Null when the earlier table broke a rule, so such a table goes through make again and
        // gets its error afresh.
        const KermaCurve* checked = before ? std::get_if<KermaCurve>(&before->made) : nullptr;
        auto made = checked && checked->energies() == plotted.energies && checked->kermas() == plotted.kermas
            ? before->made
            : KermaCurve::make(plotted.energies, plotted.kermas);
        m_entries.append(
            Entry { plotted.name, std::move(made), std::move(energies), std::move(relativeSd), plotted.colorIndex });
    }
}

// The index must be from 0 to size() - 1; it is not checked here.
KermaValue CurveSet::valueAt(int curve, double energy) const
{
    const Entry& entry = m_entries[curve];
    if (const auto* checked = std::get_if<KermaCurve>(&entry.made))
        return checked->at(energy);
    KermaValue out;
    // The variant has just these two alternatives, so std::get cannot throw once the first is
    // ruled out.
    out.error = std::get<InterpolationError>(entry.made);
    return out;
}

// The numerator is asked first, so when both curves fail its error is the one returned, with its
// role unchanged.
KermaValue CurveSet::ratioAt(int curve, int reference, double energy) const
{
    KermaValue numerator = valueAt(curve, energy);
    if (!numerator.ok())
        return numerator;
    KermaValue denominator = valueAt(reference, energy);
    if (!denominator.ok()) {
        denominator.error->role = InterpolationError::Role::Reference;
        return denominator;
    }
    numerator.value /= denominator.value; // both finite and above 0
    return numerator;
}

bool CurveSet::anySd() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [](const Entry& e) { return !e.relativeSd.isEmpty(); });
}

std::optional<double> CurveSet::relativeSdAt(int curve, double energy) const
{
    const Entry& entry = m_entries[curve];
    if (entry.relativeSd.isEmpty())
        return std::nullopt;
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes other arguments.
    return ::relativeSdAt(entry.energies, entry.relativeSd, energy);
}

std::optional<double> CurveSet::ratioRelativeSdAt(int curve, int reference, double energy) const
{
    return ratioRelativeSd(relativeSdAt(curve, energy), relativeSdAt(reference, energy));
}

namespace CurveReadout {

const QString NoValue = QStringLiteral("—");

// One digit before the point and three after it; QString::number ignores the locale.
QString kermaText(double value) { return QString::number(value, 'E', 3); }

QString energyText(double mev) { return QString::number(mev, 'E', 3); }

QString ratioText(double ratio)
{
    const double size = std::abs(ratio);
    // Zero leaves here as well, which keeps it away from the logarithm below.
    if (!std::isfinite(ratio) || size < 1e-3 || size >= 1e4)
        return QString::number(ratio, 'E', 3);
    // Four significant figures: 1.023 has floor(log10) 0 and gets 3 decimals, 0.9876 has -1 and
    // gets 4, 1234.5 has 3 and gets none.
    const int decimals = std::max(0, 3 - int(std::floor(std::log10(size))));
    QString text = QString::number(ratio, 'f', decimals);
    // Rounded up to the next power of ten ("10.000"): one digit fewer.
    if (decimals > 0 && std::abs(text.toDouble()) >= std::pow(10.0, 4 - decimals))
        text = QString::number(ratio, 'f', decimals - 1);
    return text;
}

namespace {

    Line energyLine(double energy)
    {
        Line line;
        line.text = energyText(energy) + QStringLiteral(" MeV");
        return line;
    }

}

QVector<Line> valueLines(const CurveSet& curves, double energy)
{
    QVector<int> all(curves.size());
    std::iota(all.begin(), all.end(), 0);
    return valueLines(curves, energy, all);
}

// The indices in `which` go straight to the set, so they must be valid, unlike in ratioLines,
// which skips bad ones.
QVector<Line> valueLines(const CurveSet& curves, double energy, const QVector<int>& which)
{
    QVector<Line> lines;
    lines.reserve(which.size() + 1);
    lines.append(energyLine(energy));
    for (const int i : which) {
        const KermaValue value = curves.valueAt(i, energy);
        Line line;
        line.curve = i;
        line.hasValue = value.ok();
        line.text = curves.name(i) + QStringLiteral("  ")
            + (value.ok() ? kermaText(value.value) + QStringLiteral(" Gy m²") : NoValue);
        if (value.ok())
            if (const std::optional<double> sd = curves.relativeSdAt(i, energy))
                line.text += QStringLiteral("  ") + relativeSdText(*sd);
        lines.append(line);
    }
    return lines;
}

QVector<Line> ratioLines(const CurveSet& curves, int reference, double energy)
{
    QVector<int> all;
    all.reserve(curves.size());
    for (int i = 0; i < curves.size(); ++i)
        all.append(i);
    return ratioLines(curves, reference, energy, all);
}

QVector<Line> ratioLines(const CurveSet& curves, int reference, double energy, const QVector<int>& which)
{
    QVector<Line> lines;
    lines.reserve(which.size() + 1);
    lines.append(energyLine(energy));
    // Without a usable reference the energy line stands alone.
    if (reference < 0 || reference >= curves.size())
        return lines;
    for (const int i : which) {
        // Must come before ratioAt, which indexes the set unchecked.
        if (i == reference || i < 0 || i >= curves.size())
            continue;
        const KermaValue ratio = curves.ratioAt(i, reference, energy);
        Line line;
        line.curve = i;
        line.hasValue = ratio.ok();
        line.text = curves.name(i) + QStringLiteral(" / ") + curves.name(reference) + QStringLiteral("  ")
            + (ratio.ok() ? ratioText(ratio.value) : NoValue);
        if (ratio.ok())
            if (const std::optional<double> sd = curves.ratioRelativeSdAt(i, reference, energy))
                line.text += QStringLiteral("  ") + relativeSdText(*sd);
        lines.append(line);
    }
    return lines;
}

QString plainText(const QVector<Line>& lines)
{
    QString text;
    for (const Line& line : lines) {
        // The line end goes before a line, not after it, so the text does not finish with one.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += line.text;
    }
    return text;
}

// Rows follow the energies as given, repeats included. A cell without a value keeps its error.
ValueTable valueTable(const CurveSet& curves, const QVector<double>& energies)
{
    ValueTable table;
    table.energies = energies;
    for (int i = 0; i < curves.size(); ++i) {
        table.names.append(curves.name(i));
        table.hasSd.append(curves.hasSd(i));
    }
    table.cells.reserve(energies.size());
    table.relativeSds.reserve(energies.size());
    for (const double energy : energies) {
        QVector<KermaValue> row;
        QVector<std::optional<double>> sds;
        row.reserve(curves.size());
        sds.reserve(curves.size());
        for (int i = 0; i < curves.size(); ++i) {
            row.append(curves.valueAt(i, energy));
            // An entry is added even where there is no sd, so that relativeSds has the same rows
            // and columns as cells.
            sds.append(row.constLast().ok() ? curves.relativeSdAt(i, energy) : std::nullopt);
        }
        table.cells.append(row);
        table.relativeSds.append(sds);
    }
    return table;
}

QString columnName(const QString& name)
{
    QString out = name;
    // Characters are replaced one for one, so CR LF becomes two blanks. A tab or line end left in
    // a name would shift the columns or split the header.
    for (QChar& c : out) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return out;
}

QString tableText(const ValueTable& table)
{
    // Decided once for the whole table, so that the header and all rows have the same number of
    // columns.
    const bool withSd = std::find(table.hasSd.cbegin(), table.hasSd.cend(), true) != table.hasSd.cend();
    QString text = QStringLiteral("Energy (MeV)");
    for (const QString& name : table.names) {
        text += QLatin1Char('\t') + columnName(name);
        if (withSd)
            text += QLatin1Char('\t') + columnName(name) + QStringLiteral(" 1 sd");
    }
    text += QLatin1Char('\n');
    for (qsizetype r = 0; r < table.energies.size(); ++r) {
        text += shortestNumberText(table.energies[r]);
        for (qsizetype c = 0; c < table.cells[r].size(); ++c) {
            const KermaValue& cell = table.cells[r][c];
            // The tab is written even when the cell is empty, so later values stay under their
            // names.
            text += QLatin1Char('\t');
            if (cell.ok())
                text += shortestNumberText(cell.value);
            if (withSd) {
                text += QLatin1Char('\t');
                // A table filled without relativeSds, or with fewer of them, is still printed;
                // what is absent counts as no sd.
                const std::optional<double> sd = r < table.relativeSds.size() && c < table.relativeSds[r].size()
                    ? table.relativeSds[r][c]
                    : std::nullopt;
                // Turns the relative sd into an absolute one: 0.002 of 6.0E-15 gives 1.2E-17.
                if (cell.ok() && sd)
                    text += shortestNumberText(*sd * cell.value);
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}

}
