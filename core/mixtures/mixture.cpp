/*
 * Weights elemental kerma factors into one factor per energy, then derives a relative standard
 * deviation from the covariance and condenses both into one accuracy record per band.
 * computeMixture works in a fixed order: resolve the symbols to table rows, sum the factors,
 * refuse the result if a sum is not positive, and only then divide by the sums. On a refusal,
 * zeroFactorRuns looks for the elements responsible and runsText words them through
 * zeroFactorElements. The text methods of BandAccuracy and Mixture work later, from the finished
 * bands alone.
 */
#include "mixture.h"

#include "printfnumber.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Neighbouring bands share an end, so a grid point at 1.00E-06 MeV counts in both the first and
// the second band. A point below the first band or above the last counts in none.
bool inBand(double energy, const EnergyBand& band)
{
    // The grid's energies were written with three significant digits; allow for that at the ends.
    return energy >= band.lowMeV * (1.0 - 1e-9) && energy <= band.highMeV * (1.0 + 1e-9);
}

QString energyText(double energy) { return QString::fromLatin1(formatC("%.2E", energy)); }

// Where the computed factor is not positive (`bad`, ascending point indices),
// the runs of neighbouring energies at which each element present has a
// factor of zero (the table's reader refuses negative ones); elements of no weight contribute nothing and are
// not named. Empty when some bad point is not explained by any element.
QList<ZeroFactorRun> zeroFactorRuns(const Composition& composition, const std::vector<int>& index,
    const ElementTable& table, const std::vector<int>& bad)
{
    QList<ZeroFactorRun> runs;
    // Parallel to `bad`: explained[b] turns true once some element has a zero factor at the point
    // bad[b].
    std::vector<bool> explained(bad.size(), false);
    QStringList named;
    for (size_t i = 0; i < index.size(); ++i) {
        const CompositionEntry& entry = composition.entries.at(qsizetype(i));
        // The negated test also skips a NaN weight. A symbol met before is skipped because its
        // runs are already in the list.
        if (!(entry.weight > 0.0) || named.contains(entry.symbol))
            continue;
        named << entry.symbol;
        for (size_t b = 0; b < bad.size(); ++b) {
            if (!(table.factor(index[i], bad[b]) <= 0.0))
                continue;
            explained[b] = true;
            const double energy = table.energies()[size_t(bad[b])];
            ZeroFactorRun* last = runs.isEmpty() ? nullptr : &runs.last();
            // A run grows only if the previous bad point is the direct grid neighbour and this
            // element is zero there too. With bad points 3, 4 and 6 and an element that is zero at
            // all of them, 3 and 4 form one run of 2 points and 6 starts a new one.
            if (last && last->symbol == entry.symbol && b > 0 && bad[b - 1] == bad[b] - 1
                && table.factor(index[i], bad[b - 1]) <= 0.0) {
                ++last->points;
                last->highMeV = energy;
            } else {
                runs.append({ entry.symbol, 1, energy, energy });
            }
        }
    }
    // One unexplained point discards all runs, so the caller falls back to its general message
    // instead of naming only part of the cause.
    if (std::find(explained.cbegin(), explained.cend(), false) != explained.cend())
        return {};
    return runs;
}

// "for O at 5 energies (2.53E-08 – 1.10E-07, 2.00E-06 MeV) and for Fe at 1 energy (2.00E-06 MeV)"
QString runsText(const QList<ZeroFactorRun>& runs)
{
    QStringList parts;
    for (const ZeroFactorElement& element : zeroFactorElements(runs))
        parts << QStringLiteral("for %1 at %2 (%3 MeV)")
                     .arg(element.symbol,
                         element.points == 1 ? QStringLiteral("1 energy")
                                             : QStringLiteral("%1 energies").arg(element.points),
                         element.energies);
    return parts.join(QStringLiteral(" and "));
}

}

// Relies on the runs of one element standing next to each other, as zeroFactorRuns appends them; a
// symbol that came back after another one would start a second entry.
QList<ZeroFactorElement> zeroFactorElements(const QList<ZeroFactorRun>& runs)
{
    QList<ZeroFactorElement> elements;
    QStringList energies;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const ZeroFactorRun& run = runs.at(r);
        if (elements.isEmpty() || elements.last().symbol != run.symbol) {
            // The texts gathered so far belong to the previous element: they are joined into it
            // and the list is emptied for the new one. The last element has no successor to
            // trigger this, so it gets its texts after the loop.
            if (!elements.isEmpty())
                elements.last().energies = std::exchange(energies, {}).join(QStringLiteral(", "));
            elements.append({ run.symbol, 0, QString() });
        }
        elements.last().points += run.points;
        energies << (run.points == 1 ? energyText(run.lowMeV)
                                     : energyText(run.lowMeV) + QStringLiteral(" – ") + energyText(run.highMeV));
    }
    if (!elements.isEmpty())
        elements.last().energies = energies.join(QStringLiteral(", "));
    return elements;
}

QString BandAccuracy::warning() const
{
    if (!warns())
        return {};
    const bool one = undetermined.size() == 1;
    return QStringLiteral("%1 %2 %3 % of the kerma at %4 MeV; the data do not determine %5")
        .arg(undetermined.join(QStringLiteral(", ")), one ? QStringLiteral("carries") : QStringLiteral("carry"),
            QString::fromLatin1(formatC("%.1f", 100.0 * undeterminedShare)), energyText(undeterminedEnergy),
            one ? QStringLiteral("it") : QStringLiteral("them"));
}

bool Mixture::rough() const
{
    return std::any_of(bands.begin(), bands.end(), [](const BandAccuracy& band) { return band.rough(); });
}

// Uses the same two tests as BandAccuracy::rough(), so the list is empty exactly when rough() is
// false. When both apply, the sd comes before the warning on the band's line.
QStringList Mixture::roughness() const
{
    QStringList lines;
    for (const BandAccuracy& band : bands) {
        QStringList why;
        if (band.sdTooLarge())
            why << QStringLiteral("1 sd %1 % at %2 MeV")
                       .arg(
                           QString::fromLatin1(formatC("%.2f", 100.0 * band.relativeSd)), energyText(band.worstEnergy));
        if (band.warns())
            why << band.warning();
        if (!why.isEmpty())
            lines << QString::fromUtf8(band.band.label) + QStringLiteral(": ") + why.join(QStringLiteral("; "));
    }
    return lines;
}

std::variant<Mixture, CompositionError> computeMixture(
    const Composition& composition, const ElementTable& table, const QStringList& undetermined)
{
    if (composition.entries.isEmpty())
        return CompositionError { 0, QStringLiteral("the composition names no element") };
    // index[i] is the table row of entry i. The symbols and fractions follow the same order, and
    // the loops below use one i for all of them.
    std::vector<int> index;
    for (const CompositionEntry& entry : composition.entries) {
        const int i = table.indexOf(entry.symbol);
        if (i < 0)
            return CompositionError { entry.position,
                QStringLiteral("no elemental kerma factor for %1 (the data give factors for %2 only)")
                    .arg(entry.symbol, table.symbols().join(QStringLiteral(", "))) };
        index.push_back(i);
    }
    const double total = composition.totalWeight();
    // Written as a negation so that a NaN total is refused as well; the total is a divisor below.
    if (!(total > 0.0) || !std::isfinite(total))
        return CompositionError { 0, QStringLiteral("the composition has no mass") };

    Mixture mixture;
    for (const CompositionEntry& entry : composition.entries)
        mixture.symbols.append(entry.symbol);
    mixture.fractions = composition.massFractions();
    mixture.energies = table.energies();
    const size_t n = index.size();
    const int points = table.pointCount();

    // The factor at every energy first: where it is not positive, the
    // elements and energies responsible are named together.
    std::vector<double> kermas(static_cast<size_t>(points));
    std::vector<double> undeterminedShare(static_cast<size_t>(points));
    std::vector<int> bad;
    for (int p = 0; p < points; ++p) {
        double k = 0.0;
        double fromUndetermined = 0.0;
        for (size_t i = 0; i < n; ++i) {
            // Weights need not sum to 1: weights 1 and 3 have the total 4 and enter as 0.25 and
            // 0.75.
            const double term = (composition.entries.at(qsizetype(i)).weight / total) * table.factor(index[i], p);
            k += term;
            if (undetermined.contains(mixture.symbols.at(qsizetype(i))))
                fromUndetermined += term;
        }
        kermas[size_t(p)] = k;
        // A k of 0 makes this quotient meaningless, but that point then goes into `bad` and the
        // function returns before the shares are read.
        undeterminedShare[size_t(p)] = fromUndetermined / k;
        if (!(k > 0.0) || !std::isfinite(k))
            bad.push_back(p);
    }
    if (!bad.empty()) {
        // Zero factors can explain a sum of zero but not an infinite or NaN one, so such a sum
        // goes straight to the general message.
        const bool allFinite
            = std::all_of(bad.cbegin(), bad.cend(), [&](int p) { return std::isfinite(kermas[size_t(p)]); });
        const QList<ZeroFactorRun> runs
            = allFinite ? zeroFactorRuns(composition, index, table, bad) : QList<ZeroFactorRun>();
        // No element accounts for all the points, so only the first bad energy and its value are
        // reported.
        if (runs.isEmpty()) {
            const int p = bad.front();
            return CompositionError { 0,
                QStringLiteral("the computed kerma factor at %1 MeV is %2, not a positive number")
                    .arg(energyText(mixture.energies[size_t(p)]),
                        QString::fromLatin1(formatC("%.3E", kermas[size_t(p)]))),
                {} };
        }
        return CompositionError { 0,
            QStringLiteral("the tables leave the elemental kerma factor at 0 %1, so the computed kerma factor is "
                           "not positive there")
                .arg(runsText(runs)),
            runs };
    }

    std::vector<double> relativeSd(static_cast<size_t>(points));
    for (int p = 0; p < points; ++p) {
        const double k = kermas[size_t(p)];
        double variance = 0.0;
        // Runs over all ordered pairs, so the covariance of two different elements enters twice,
        // as the quadratic form needs. Fractions 0.5 and 0.5 with variances 4 and 4 and covariance
        // 2 give 0.25 · (4 + 2 + 2 + 4) = 3.
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b)
                variance += mixture.fractions.at(qsizetype(a)) * mixture.fractions.at(qsizetype(b))
                    * table.covariance(index[a], index[b], p);
        mixture.kermas.push_back(k);
        // Rounding can leave a tiny negative variance, whose root would be NaN, hence the floor at
        // 0. The divisor k is positive here because other values have already led to a return.
        relativeSd[size_t(p)] = std::sqrt(std::max(variance, 0.0)) / k;
    }

    // The same names go into each band, whatever their share there. An undetermined element listed
    // with a fraction of 0 is left out, so that a warning does not name it.
    QStringList presentUndetermined;
    for (qsizetype i = 0; i < mixture.symbols.size(); ++i)
        if (undetermined.contains(mixture.symbols.at(i)) && mixture.fractions.at(i) > 0.0)
            presentUndetermined.append(mixture.symbols.at(i));
    for (const EnergyBand& band : AccuracyBands) {
        BandAccuracy accuracy;
        accuracy.band = band;
        accuracy.undetermined = presentUndetermined;
        bool any = false;
        for (int p = 0; p < points; ++p) {
            const double energy = mixture.energies[size_t(p)];
            if (!inBand(energy, band))
                continue;
            // The first point in the band is taken even if its value is 0, so that the energy
            // noted is one of the grid. After that only a larger value replaces it, so the earlier
            // point wins a tie. The sd and the share are tracked separately and can peak at
            // different energies. A band without points keeps zeros and is not rough.
            if (!any || relativeSd[size_t(p)] > accuracy.relativeSd) {
                accuracy.relativeSd = relativeSd[size_t(p)];
                accuracy.worstEnergy = energy;
            }
            if (!any || undeterminedShare[size_t(p)] > accuracy.undeterminedShare) {
                accuracy.undeterminedShare = undeterminedShare[size_t(p)];
                accuracy.undeterminedEnergy = energy;
            }
            any = true;
        }
        mixture.bands.push_back(accuracy);
    }
    // Moved only now because the band loop above still reads the vector.
    mixture.relativeSds = std::move(relativeSd);
    return mixture;
}
