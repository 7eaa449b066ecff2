#include "interpolation.h"

#include "shortestnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Kind = InterpolationError::Kind;
using Role = InterpolationError::Role;

bool positiveFinite(double v) { return v > 0 && std::isfinite(v); }

QString mev(double energy) { return shortestNumberText(energy) + QStringLiteral(" MeV"); }

// Checks the rules a curve as a whole must follow.
std::optional<InterpolationError> checkCurve(const QVector<double>& energies, const QVector<double>& kermas, Role role)
{
    InterpolationError e;
    e.role = role;
    if (energies.size() != kermas.size()) {
        e.kind = Kind::LengthMismatch;
        e.energyCount = int(energies.size());
        e.kermaCount = int(kermas.size());
        return e;
    }
    if (energies.isEmpty()) {
        e.kind = Kind::EmptyTable;
        return e;
    }
    for (qsizetype i = 0; i < energies.size(); ++i) {
        const double energy = energies[i];
        if (!positiveFinite(energy)) {
            e.kind = Kind::EnergyNotPositive;
        } else if (i > 0 && !(energy > energies[i - 1])) {
            e.kind = Kind::EnergiesNotRising;
        } else {
            continue;
        }
        e.point = int(i + 1);
        e.pointEnergy = e.pointValue = energy;
        return e;
    }
    return std::nullopt;
}

KermaValue failure(Kind kind, double energy)
{
    KermaValue out;
    out.error = InterpolationError {};
    out.error->kind = kind;
    out.error->energy = energy;
    return out;
}

}

QString InterpolationError::message() const
{
    const bool reference = role == Role::Reference;
    const QString curve = reference ? QStringLiteral("the reference") : QStringLiteral("the table");
    const QString curves = reference ? QStringLiteral("the reference's") : QStringLiteral("the table's");
    switch (kind) {
    case Kind::EmptyTable:
        return curve + QStringLiteral(" has no point");
    case Kind::LengthMismatch:
        return curve + QStringLiteral(" has %1 energies but %2 kerma factors").arg(energyCount).arg(kermaCount);
    case Kind::EnergyNotPositive:
        return curves
            + QStringLiteral(" energy of point %1 is not a positive finite number: %2")
                  .arg(point)
                  .arg(shortestNumberText(pointValue));
    case Kind::EnergiesNotRising:
        return curves
            + QStringLiteral(" energies do not rise: point %1 (%2) is not above the point before it")
                  .arg(point)
                  .arg(mev(pointEnergy));
    case Kind::InvalidEnergy:
        return QStringLiteral("the energy is not a positive finite number: ") + shortestNumberText(energy);
    case Kind::OutsideRange:
        return mev(energy) + QStringLiteral(" is outside ") + curves + QStringLiteral(" range ")
            + shortestNumberText(first) + QStringLiteral(" to ") + mev(last);
    case Kind::KermaNotPositive:
        return curves
            + QStringLiteral(" kerma factor of point %1 (at %2) is not positive: %3")
                  .arg(point)
                  .arg(mev(pointEnergy), shortestNumberText(pointValue));
    case Kind::RatioOutOfRange:
        return QStringLiteral("the ratio of %1 to the reference's %2 at %3 is outside the range of numbers")
            .arg(shortestNumberText(pointValue), shortestNumberText(referenceValue), mev(energy));
    }
    return QString();
}

namespace {

// Akima's slope at point p of the run [s, r] of valid points: from the four
// secants around it, those past the run's ends extended linearly (as Akima
// extends them), weighted by how much the secants on the far side differ.
template <class Secant> double akimaSlope(const Secant& secant, qsizetype p)
{
    const double m0 = secant(p - 2), m1 = secant(p - 1), m2 = secant(p), m3 = secant(p + 1);
    const double f1 = std::fabs(m3 - m2), f2 = std::fabs(m1 - m0);
    // Both sides straight (m0 == m1, m2 == m3): the slope is not defined; the mean.
    if (!(f1 + f2 > 0))
        return 0.5 * (m1 + m2);
    return (f1 * m1 + f2 * m2) / (f1 + f2);
}

int signOf(double v) { return (v > 0) - (v < 0); }

// The monotone cubic's one-sided three-point slope at an end of a run.
double pchipEndSlope(double h0, double h1, double m0, double m1)
{
    double d = ((2 * h0 + h1) * m0 - h0 * m1) / (h0 + h1);
    if (signOf(d) != signOf(m0))
        d = 0;
    else if (signOf(m0) != signOf(m1) && std::fabs(d) > 3 * std::fabs(m0))
        d = 3 * m0;
    return d;
}

// The monotone cubic's slope inside a run: the weighted harmonic mean of the
// secants on both sides, 0 at a local extremum of the points.
double pchipInnerSlope(double hBefore, double hAfter, double mBefore, double mAfter)
{
    if (signOf(mBefore) != signOf(mAfter) || mBefore == 0 || mAfter == 0)
        return 0;
    const double w1 = 2 * hAfter + hBefore, w2 = hAfter + 2 * hBefore;
    return (w1 + w2) / (w1 / mBefore + w2 / mAfter);
}

// The segment between points i and i + 1 (0-based), both with a positive
// finite kerma factor. Its neighbours count as far as they are valid: a bad
// point further away ends the run the slopes are taken from, as if the table
// ended there.
LogLogSegment segmentOf(const QVector<double>& energies, const QVector<double>& kermas, qsizetype i)
{
    const qsizetype n = energies.size();
    const auto valid = [&](qsizetype j) { return positiveFinite(kermas[j]); };
    qsizetype s = i, r = i + 1; // the run of valid points used, at most 3 either side
    while (s > 0 && s > i - 3 && valid(s - 1))
        --s;
    while (r + 1 < n && r < i + 4 && valid(r + 1))
        ++r;

    LogLogSegment out;
    out.u0 = std::log(energies[i]);
    out.h = std::log(energies[i + 1] / energies[i]);
    out.y0 = std::log(kermas[i]);
    out.y1 = std::log(kermas[i + 1]);
    const double straight = (out.y1 - out.y0) / out.h;
    out.d0 = out.d1 = straight;
    out.monotone = true;
    if (r - s < 2) // two points: the straight line
        return out;

    const auto spacing = [&](qsizetype j) { return std::log(energies[j + 1] / energies[j]); };
    const auto inner = [&](qsizetype j) { return (std::log(kermas[j + 1]) - std::log(kermas[j])) / spacing(j); };
    if (energies[i + 1] <= SmoothBelowMeV * (1 + 1e-9)) {
        // Secant j (from point j to j + 1), extended by two past each end of the run.
        const auto secant = [&](qsizetype j) -> double {
            if (j < s) {
                const double first = inner(s), second = inner(s + 1);
                const double before = 2 * first - second;
                return j == s - 1 ? before : 2 * before - first;
            }
            if (j >= r) {
                const double last = inner(r - 1), previous = inner(r - 2);
                const double after = 2 * last - previous;
                return j == r ? after : 2 * after - last;
            }
            return inner(j);
        };
        out.d0 = akimaSlope(secant, i);
        out.d1 = akimaSlope(secant, i + 1);
        out.monotone = false;
        return out;
    }
    const auto slopeAt = [&](qsizetype p) {
        if (p == s)
            return pchipEndSlope(spacing(s), spacing(s + 1), inner(s), inner(s + 1));
        if (p == r)
            return pchipEndSlope(spacing(r - 1), spacing(r - 2), inner(r - 1), inner(r - 2));
        return pchipInnerSlope(spacing(p - 1), spacing(p), inner(p - 1), inner(p));
    };
    out.d0 = slopeAt(i);
    out.d1 = slopeAt(i + 1);
    return out;
}

// The value at `energy` on a curve that follows the rules checked by checkCurve.
KermaValue interpolate(const QVector<double>& energies, const QVector<double>& kermas, double energy)
{
    if (!positiveFinite(energy))
        return failure(Kind::InvalidEnergy, energy);
    if (energy < energies.constFirst() || energy > energies.constLast()) {
        KermaValue out = failure(Kind::OutsideRange, energy);
        out.error->first = energies.constFirst();
        out.error->last = energies.constLast();
        return out;
    }
    // The first tabulated energy not below `energy`: there is one, as energy ≤ last.
    const auto it = std::lower_bound(energies.cbegin(), energies.cend(), energy);
    const qsizetype upper = it - energies.cbegin();
    const bool exact = *it == energy;
    const qsizetype lower = exact ? upper : upper - 1;

    for (qsizetype i : { lower, upper }) {
        if (!positiveFinite(kermas[i])) {
            KermaValue out = failure(Kind::KermaNotPositive, energy);
            out.error->point = int(i + 1);
            out.error->pointEnergy = energies[i];
            out.error->pointValue = kermas[i];
            return out;
        }
    }
    KermaValue out;
    if (exact) {
        out.value = kermas[upper];
        return out;
    }
    const LogLogSegment segment = segmentOf(energies, kermas, lower);
    // t from the energies themselves: ln(E / e0) keeps its digits close to e0.
    const double t = std::log(energy / energies[lower]) / segment.h;
    out.value = segment.valueAtFraction(t);
    if (segment.monotone)
        out.value
            = std::clamp(out.value, std::min(kermas[lower], kermas[upper]), std::max(kermas[lower], kermas[upper]));
    return out;
}

}

double LogLogSegment::logValueAtFraction(double t) const
{
    // The straight line plus the cubic's departure from it, which vanishes when
    // both slopes equal the secant: a power law stays one exactly.
    const double secant = (y1 - y0) / h;
    return y0 + t * (y1 - y0) + h * t * (1 - t) * ((1 - t) * (d0 - secant) - t * (d1 - secant));
}

double LogLogSegment::valueAtFraction(double t) const
{
    // In logarithms throughout: k1 / k0 overflows for neighbours such as 1e300
    // and 1e-300. A curve that dips or rises beyond its points still stays a
    // positive finite number.
    return std::clamp(
        std::exp(logValueAtFraction(t)), std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max());
}

std::optional<LogLogSegment> KermaCurve::segment(int i) const
{
    if (i < 0 || i + 1 >= size() || !positiveFinite(m_kermas[i]) || !positiveFinite(m_kermas[i + 1]))
        return std::nullopt;
    return segmentOf(m_energies, m_kermas, i);
}

std::variant<KermaCurve, InterpolationError> KermaCurve::make(
    const QVector<double>& energies, const QVector<double>& kermas)
{
    if (auto error = checkCurve(energies, kermas, Role::Table))
        return *error;
    KermaCurve curve;
    curve.m_energies = energies;
    curve.m_kermas = kermas;
    return curve;
}

KermaValue KermaCurve::at(double energy) const { return interpolate(m_energies, m_kermas, energy); }

KermaValue kermaAt(const QVector<double>& energies, const QVector<double>& kermas, double energy)
{
    if (auto error = checkCurve(energies, kermas, Role::Table)) {
        KermaValue out;
        out.error = error;
        return out;
    }
    return interpolate(energies, kermas, energy);
}

CurveRatio ratioToReference(const QVector<double>& energies, const QVector<double>& kermas,
    const QVector<double>& referenceEnergies, const QVector<double>& referenceKermas)
{
    CurveRatio out;
    if ((out.error = checkCurve(energies, kermas, Role::Table)))
        return out;
    auto made = KermaCurve::make(referenceEnergies, referenceKermas);
    if (auto* error = std::get_if<InterpolationError>(&made)) {
        out.error = *error;
        out.error->role = Role::Reference;
        return out;
    }
    const KermaCurve& reference = std::get<KermaCurve>(made);

    out.points.reserve(energies.size());
    for (qsizetype i = 0; i < energies.size(); ++i) {
        RatioPoint point;
        point.energy = energies[i];
        const double kerma = kermas[i];
        if (!(kerma >= 0 && std::isfinite(kerma))) {
            InterpolationError e;
            e.kind = Kind::KermaNotPositive;
            e.energy = e.pointEnergy = point.energy;
            e.point = int(i + 1);
            e.pointValue = kerma;
            point.problem = e;
        } else {
            const KermaValue denominator = reference.at(point.energy);
            if (denominator.ok()) {
                point.ratio = kerma / denominator.value;
                // 1e300 / 1e-300 is no number, and 1e-300 / 1e300 is not 0.
                if (!std::isfinite(point.ratio) || (point.ratio == 0 && kerma > 0)) {
                    InterpolationError e;
                    e.kind = Kind::RatioOutOfRange;
                    e.energy = e.pointEnergy = point.energy;
                    e.point = int(i + 1);
                    e.pointValue = kerma;
                    e.referenceValue = denominator.value;
                    point.problem = e;
                }
            } else {
                point.problem = denominator.error;
                point.problem->role = Role::Reference;
            }
        }
        out.points.append(point);
    }
    return out;
}
