/*
 * Divides curves by one chosen reference curve and turns the result into a value range, a copyable
 * text table and axis ticks. ratiosTo builds the RatioSet, which ratioRange and ratioTableText
 * then only read. The set holds indices, not curves, so ratioTableText must be given the same
 * curve list, in the same order, that the set was built from. linearTicks and tickText work on
 * plain numbers and share the decimals count.
 */
#include "ratioset.h"

#include "curvereadout.h"
#include "shortestnumber.h"
#include "statedsd.h"

#include <QMap>

#include <algorithm>
#include <cmath>

RatioSet ratiosTo(const QVector<PlottedCurve>& curves, int reference)
{
    RatioSet set;
    // An index out of range yields the default set: reference -1 and no series, which
    // ratioTableText answers with a bare header line.
    if (reference < 0 || reference >= curves.size())
        return set;
    set.reference = reference;
    const PlottedCurve& ref = curves[reference];
    for (int i = 0; i < curves.size(); ++i) {
        if (i == reference)
            continue;
        RatioSeries series;
        // The position in `series` is not the curve's index once the reference is skipped: with
        // reference 1 of three curves, series 0 and 1 hold curves 0 and 2.
        series.curve = i;
        series.ratio = ratioToReference(curves[i].energies, curves[i].kermas, ref.energies, ref.kermas);
        set.series.append(series);
    }
    return set;
}

// On false, `*low` and `*high` are left as they were, so read them only after true.
bool ratioRange(const RatioSet& set, double* low, double* high)
{
    bool any = false;
    double lo = 0, hi = 0;
    for (const RatioSeries& series : set.series) {
        for (const RatioPoint& point : series.ratio.points) {
            if (!point.ok() || !std::isfinite(point.ratio))
                continue;
            // The first usable ratio seeds both bounds; the initial zeros never take part.
            lo = any ? std::min(lo, point.ratio) : point.ratio;
            hi = any ? std::max(hi, point.ratio) : point.ratio;
            any = true;
        }
    }
    if (any) {
        *low = lo;
        *high = hi;
    }
    return any;
}

QString ratioTableText(const QVector<PlottedCurve>& curves, const RatioSet& set, const CurveSds& sds)
{
    QString text = QStringLiteral("Energy (MeV)");
    if (set.reference < 0)
        return text + QLatin1Char('\n');
    const QString reference = CurveReadout::columnName(curves[set.reference].name);
    // The stated relative sd of a curve at an energy, when it has one.
    const auto sdOf = [&](int curve, double energy) -> std::optional<double> {
        if (curve >= sds.size() || sds[curve].isEmpty())
            return std::nullopt;
        return relativeSdAt(curves[curve].energies, sds[curve], energy);
    };
    const auto hasSd = [&](int curve) { return curve < sds.size() && !sds[curve].isEmpty(); };
    // One curve with a stated sd gives every series a second column, so the layout stays regular.
    const bool withSd = hasSd(set.reference)
        || std::any_of(set.series.cbegin(), set.series.cend(), [&](const RatioSeries& s) { return hasSd(s.curve); });
    // Each energy once, rising; per energy the ratio text of each series (and its sd's).
    QMap<double, QVector<QString>> rows;
    const int columns = int(set.series.size()) * (withSd ? 2 : 1);
    for (int c = 0; c < int(set.series.size()); ++c) {
        const RatioSeries& series = set.series[c];
        const QString name = CurveReadout::columnName(curves[series.curve].name) + QStringLiteral(" / ") + reference;
        text += QLatin1Char('\t') + name;
        if (withSd)
            text += QLatin1Char('\t') + name + QStringLiteral(" 1 sd");
        // With sds, series 1 writes its ratio to column 2 and its sd to column 3.
        const int column = withSd ? 2 * c : c;
        for (const RatioPoint& point : series.ratio.points) {
            // Series share a row only when their energies are exactly equal as doubles. The row is
            // made before the ok() check, so an energy without a ratio still appears, with an
            // empty cell.
            QVector<QString>& row = rows[point.energy];
            row.resize(columns);
            if (!point.ok())
                continue;
            row[column] = shortestNumberText(point.ratio);
            if (withSd) {
                const std::optional<double> sd
                    = ratioRelativeSd(sdOf(series.curve, point.energy), sdOf(set.reference, point.energy));
                // The sd is relative, so it is scaled by the ratio: 1.2 with 0.05 gives 0.06.
                if (sd)
                    row[column + 1] = shortestNumberText(point.ratio * *sd);
            }
        }
    }
    text += QLatin1Char('\n');
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        text += shortestNumberText(it.key());
        for (int c = 0; c < columns; ++c)
            text += QLatin1Char('\t') + (c < it.value().size() ? it.value()[c] : QString());
        text += QLatin1Char('\n');
    }
    return text;
}

LinearTicks linearTicks(double dataLow, double dataHigh, int maxTicks)
{
    LinearTicks ticks;
    if (!std::isfinite(dataLow) || !std::isfinite(dataHigh))
        dataLow = dataHigh = 1;
    if (dataLow > dataHigh)
        std::swap(dataLow, dataHigh);
    // A flat range still gets an axis: a small span around its value.
    if (!(dataHigh - dataLow > std::abs(dataHigh) * 1e-9)) {
        const double half = std::max(std::abs(dataHigh) * 0.05, 1e-6);
        dataLow -= half;
        dataHigh += half;
    }
    maxTicks = std::max(maxTicks, 2);
    // The smallest step of 1, 2, 2.5 or 5 times a power of ten that covers
    // the range with at most maxTicks ticks.
    double exponent = std::floor(std::log10((dataHigh - dataLow) / maxTicks));
    for (;; exponent += 1) {
        const double magnitude = std::pow(10.0, exponent);
        for (const double factor : { 1.0, 2.0, 2.5, 5.0 }) {
            const double step = factor * magnitude;
            // The 1e-9 slack keeps a bound that is already a tick from gaining an extra one
            // through rounding: 0.3 / 0.1 comes out just below 3 and would floor to 2.
            const double first = std::floor(dataLow / step + 1e-9);
            const double last = std::ceil(dataHigh / step - 1e-9);
            if (last - first + 1 > maxTicks)
                continue;
            ticks.step = step;
            ticks.low = first * step;
            ticks.high = last * step;
            // A factor of 2.5 needs one digit more than its power of ten.
            ticks.decimals = std::max(0, int(-exponent) + (factor == 2.5 ? 1 : 0));
            // Each tick is a whole multiple of the step, so rounding errors do not add up along
            // the axis.
            for (double n = first; n <= last + 0.5; n += 1)
                ticks.values.append(n * step);
            return ticks;
        }
    }
}

QString tickText(double value, int decimals)
{
    // A tick that lands a rounding error from 0 shows "0", not "-0".
    if (std::abs(value) < 1e-300 || QString::number(value, 'f', decimals).toDouble() == 0)
        value = 0;
    return QString::number(value, 'f', decimals);
}
