#include "interpolation.h"

#include "shortestnumber.h"

#include <algorithm>
#include <cmath>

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
    out.value = logLogValue(energies[lower], kermas[lower], energies[upper], kermas[upper], energy);
    return out;
}

}

double logLogValue(double e0, double k0, double e1, double k1, double energy)
{
    // In logarithms throughout: k1 / k0 overflows for neighbours such as 1e300
    // and 1e-300. The result lies between k0 and k1; rounding cannot take it
    // out of that range (so never to 0 or infinity).
    const double t = std::log(energy / e0) / std::log(e1 / e0);
    const double logK0 = std::log(k0);
    const double value = std::exp(logK0 + t * (std::log(k1) - logK0));
    return std::clamp(value, std::min(k0, k1), std::max(k0, k1));
}

double logLogExponent(double e0, double k0, double e1, double k1)
{
    return (std::log(k1) - std::log(k0)) / std::log(e1 / e0);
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
