/*
 * Reads a stated relative sd at an energy, combines the sds of two tables into that of their
 * ratio, and writes the result as a percentage. The first two functions return an empty optional
 * when there is nothing to state, so callers test for a value before passing it on to the text.
 */
#include "statedsd.h"

#include <algorithm>
#include <cmath>

std::optional<double> relativeSdAt(const QVector<double>& energies, const QVector<double>& relativeSd, double energy)
{
    // Negated comparisons also turn away a NaN energy. Past this test some point is >= energy, so
    // the search below cannot return the end.
    if (energies.isEmpty() || energies.size() != relativeSd.size() || !(energy >= energies.constFirst())
        || !(energy <= energies.constLast()))
        return std::nullopt;
    const auto it = std::lower_bound(energies.cbegin(), energies.cend(), energy);
    const qsizetype upper = it - energies.cbegin();
    if (*it == energy || upper == 0)
        return relativeSd[upper];
    const qsizetype lower = upper - 1;
    // With points at 1 and 100 MeV, energy 10 gives t = ln 10 / ln 100 = 0.5, so sds 0.02 and 0.04
    // give 0.03.
    const double t = std::log(energy / energies[lower]) / std::log(energies[upper] / energies[lower]);
    return relativeSd[lower] + t * (relativeSd[upper] - relativeSd[lower]);
}

std::optional<double> ratioRelativeSd(std::optional<double> table, std::optional<double> reference)
{
    if (!table && !reference)
        return std::nullopt;
    return std::hypot(table.value_or(0.0), reference.value_or(0.0));
}

QString relativeSdText(double relative)
{
    const double percent = relative * 100.0;
    QString digits;
    // Zero, negative and non-finite values have no usable log10, so they skip the digit count.
    if (!std::isfinite(percent) || percent <= 0.0)
        digits = QString::number(percent, 'g', 2);
    else {
        // Two significant digits, written without an exponent ("0.0012", "15", "120").
        const int magnitude = int(std::floor(std::log10(percent)));
        // For 0.15 the magnitude is -1, giving 2 decimals.
        const int decimals = std::max(0, 1 - magnitude);
        if (magnitude >= 2) {
            // 123.4 has magnitude 2 and step 10, and is written "120".
            const double step = std::pow(10.0, magnitude - 1);
            digits = QString::number(std::round(percent / step) * step, 'f', 0);
        } else {
            digits = QString::number(percent, 'f', decimals);
            // 9.96 first becomes "10.0", three digits, and is written again as "10".
            if (decimals > 0 && digits.toDouble() >= std::pow(10.0, 2 - decimals))
                digits = QString::number(percent, 'f', decimals - 1); // rounded up to the next power of ten
        }
    }
    return QStringLiteral("± ") + digits + QStringLiteral(" %");
}
