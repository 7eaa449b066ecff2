#include "fold.h"

#include "quadrature.h"
#include "shortestnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A power law on ln E: value(u) = exp(logAt0 + slope · (u − u0)); zero when `none`.
struct PowerLaw {
    double u0 = 0;
    double logAt0 = 0;
    double slope = 0;
    bool none = false;
    double at(double u) const { return none ? 0.0 : std::exp(logAt0 + slope * (u - u0)); }
    // ∫ value du over [a, b], in closed form.
    double integral(double a, double b) const
    {
        if (none)
            return 0.0;
        const double w = b - a, x = slope * w;
        const double start = std::exp(logAt0 + slope * (a - u0));
        return std::fabs(x) < 1e-12 ? start * w : start * std::expm1(x) / slope;
    }
};

// The curve (and its sd) on ln E, piece by piece: piece 0 lies below the
// first tabulated energy (the 1/v extension), piece i (1 ≤ i < n) between
// points i and i+1 (1-based), and above the last point there is nothing.
struct Pieces {
    std::vector<double> u; // ln E of each point
    std::vector<PowerLaw> kerma, sd; // one per piece, n of each
    bool withSd = false;

    // The piece holding ln E = x (x below u.back()).
    size_t pieceOf(double x) const { return size_t(std::upper_bound(u.cbegin(), u.cend(), x) - u.cbegin()); }
};

// The law through two points, log-log; with a zero end, the larger value flat
// (an upper bound for an sd).
PowerLaw segment(double u0, double e0, double v0, double e1, double v1, bool kerma)
{
    PowerLaw p;
    p.u0 = u0;
    if (v0 > 0 && v1 > 0) {
        p.logAt0 = std::log(v0);
        p.slope = logLogExponent(e0, v0, e1, v1);
    } else if (!kerma && std::max(v0, v1) > 0) {
        p.logAt0 = std::log(std::max(v0, v1));
    } else {
        p.none = true;
    }
    return p;
}

std::variant<Pieces, FoldError> piecesOf(const KermaCurve& curve, const std::optional<QVector<double>>& relativeSd)
{
    const QVector<double>& e = curve.energies();
    const QVector<double>& k = curve.kermas();
    const int n = curve.size();
    for (int i = 0; i < n; ++i)
        if (!(k[i] > 0) || !std::isfinite(k[i]))
            return FoldError { FoldError::Kind::KermaNotPositive, 0, i + 1 };
    std::vector<double> sigma;
    if (relativeSd) {
        if (relativeSd->size() != n)
            return FoldError { FoldError::Kind::SdMismatch, 0, int(std::min<qsizetype>(relativeSd->size(), n)) + 1 };
        for (int i = 0; i < n; ++i) {
            const double r = (*relativeSd)[i];
            if (!(r >= 0) || !std::isfinite(r))
                return FoldError { FoldError::Kind::SdMismatch, 0, i + 1 };
            sigma.push_back(r * k[i]);
        }
    }
    Pieces p;
    p.withSd = relativeSd.has_value();
    for (int i = 0; i < n; ++i)
        p.u.push_back(std::log(e[i]));
    // Below the first point: k ∝ E^−1/2, and its sd in the same proportion.
    PowerLaw below;
    below.u0 = p.u[0];
    below.logAt0 = std::log(k[0]);
    below.slope = -0.5;
    p.kerma.push_back(below);
    if (p.withSd) {
        PowerLaw sdBelow = below;
        sdBelow.none = !(sigma[0] > 0);
        sdBelow.logAt0 = sdBelow.none ? 0 : std::log(sigma[0]);
        p.sd.push_back(sdBelow);
    }
    for (int i = 0; i + 1 < n; ++i) {
        p.kerma.push_back(segment(p.u[size_t(i)], e[i], k[i], e[i + 1], k[i + 1], true));
        if (p.withSd)
            p.sd.push_back(segment(p.u[size_t(i)], e[i], sigma[size_t(i)], e[i + 1], sigma[size_t(i) + 1], false));
    }
    return p;
}

// The sums the result is made of, in the spectrum's own unit.
struct Sums {
    double total = 0, above = 0, below = 0;
    double kerma = 0, sd = 0; // ∫ k φ dE and ∫ σ φ dE over what is covered
};

// A density constant per unit lethargy on [a, b] (in ln E): closed form.
void addFlat(const Pieces& p, double a, double b, double density, Sums& s)
{
    const double top = p.u.back();
    s.total += density * (b - a);
    if (b > top) {
        s.above += density * (b - std::max(a, top));
        b = top;
    }
    if (!(b > a))
        return;
    if (a < p.u.front())
        s.below += density * (std::min(b, p.u.front()) - a);
    for (size_t i = p.pieceOf(a); i < p.kerma.size(); ++i) {
        const double lo = std::max(a, i == 0 ? a : p.u[i - 1]);
        const double hi = std::min(b, i < p.u.size() ? p.u[i] : b);
        if (hi > lo) {
            s.kerma += density * p.kerma[i].integral(lo, hi);
            if (p.withSd)
                s.sd += density * p.sd[i].integral(lo, hi);
        }
        if (i < p.u.size() && p.u[i] >= b)
            break;
    }
}

// A continuous form: adaptive quadrature on each piece.
void addContinuous(const Pieces& p, const Spectrum& spectrum, Sums& s)
{
    const double lo = std::log(spectrum.supportLow()), hi = std::log(spectrum.supportHigh());
    const double top = p.u.back();
    auto density = [&](double u) { return std::exp(spectrum.logLethargyDensity(std::exp(u))); };
    double kScale = 0;
    for (const PowerLaw& law : p.kerma)
        kScale = std::max(kScale, law.at(law.u0));
    // Steps of the peak's width; the density integrates to 1, so the tolerance is absolute.
    const double step = spectrum.peakWidth();
    const double tolerance = 1e-13 * step;
    // The parts of [lo, hi] split at the tabulated energies, and at the top.
    std::vector<double> cuts { lo };
    for (const double u : p.u)
        if (u > lo && u < hi)
            cuts.push_back(u);
    cuts.push_back(hi);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const double a = cuts[c], b = cuts[c + 1];
        if (a >= top) {
            const auto f = [&](double u) { return Quadrature::Values<1> { density(u) }; };
            for (double x = a; x < b; x += step) {
                const double part = Quadrature::integrate<1>(f, x, std::min(x + step, b), 1e-11, { tolerance })[0];
                s.above += part;
                s.total += part;
            }
            continue;
        }
        const size_t i = p.pieceOf(0.5 * (a + b));
        const PowerLaw& k = p.kerma[i];
        const PowerLaw* sd = p.withSd ? &p.sd[i] : nullptr;
        const auto f = [&](double u) {
            const double d = density(u);
            return Quadrature::Values<3> { d, d * k.at(u), sd ? d * sd->at(u) : 0.0 };
        };
        for (double x = a; x < b; x += step) {
            const auto part = Quadrature::integrate<3>(
                f, x, std::min(x + step, b), 1e-11, { tolerance, tolerance * kScale, tolerance * kScale });
            s.total += part[0];
            if (i == 0)
                s.below += part[0];
            s.kerma += part[1];
            s.sd += part[2];
        }
    }
}

}

QString FoldError::message() const
{
    switch (kind) {
    case Kind::AllAbove:
        return QStringLiteral("all of the spectrum's fluence lies above the table's last energy, ")
            + shortestNumberText(last) + QStringLiteral(" MeV (nothing is extrapolated there)");
    case Kind::KermaNotPositive:
        return QStringLiteral("the kerma factor of point %1 is not a positive number").arg(point);
    case Kind::SdMismatch:
        return QStringLiteral("the sd of point %1 is missing or not a number ≥ 0").arg(point);
    }
    return QString();
}

std::variant<FoldResult, FoldError> fold(
    const KermaCurve& curve, const Spectrum& spectrum, const std::optional<QVector<double>>& relativeSd)
{
    auto made = piecesOf(curve, relativeSd);
    if (auto* error = std::get_if<FoldError>(&made))
        return *error;
    const Pieces& p = std::get<Pieces>(made);
    const double last = curve.energies().constLast();

    Sums s;
    switch (spectrum.form()) {
    case SpectrumForm::Mono: {
        const double e = *spectrum.lineEnergy();
        s.total = 1;
        if (e > last) {
            s.above = 1;
            break;
        }
        const double u = std::log(e);
        const size_t i = p.pieceOf(u);
        // At or between tabulated points, the readouts' own value.
        const KermaValue k = curve.at(e);
        s.kerma = k.ok() ? k.value : p.kerma[i].at(u);
        s.below = i == 0 && e < curve.energies().constFirst() ? 1 : 0;
        if (p.withSd) {
            const auto hit = std::lower_bound(p.u.cbegin(), p.u.cend(), u);
            const bool exact = hit != p.u.cend() && curve.energies()[hit - p.u.cbegin()] == e;
            s.sd = exact ? (*relativeSd)[hit - p.u.cbegin()] * curve.kermas()[hit - p.u.cbegin()] : p.sd[i].at(u);
        }
        break;
    }
    case SpectrumForm::Lethargy: {
        const QVector<double>& q = spectrum.parameters();
        addFlat(p, std::log(q[0]), std::log(q[1]), 1.0, s);
        break;
    }
    case SpectrumForm::Groups:
        for (const SpectrumGroup& g : spectrum.groups()) {
            if (g.fluence > 0) {
                const double a = std::log(g.low), b = std::log(g.high);
                addFlat(p, a, b, g.fluence / (b - a), s);
            }
        }
        break;
    default:
        addContinuous(p, spectrum, s);
        break;
    }

    const double covered = s.total - s.above;
    if (!(covered > 0) || !(s.total > 0))
        return FoldError { FoldError::Kind::AllAbove, last, 0 };
    FoldResult r;
    r.average = s.kerma / covered;
    r.covered = covered / s.total;
    r.above = s.above / s.total;
    r.below = s.below / s.total;
    if (p.withSd)
        r.sd = s.sd / covered;
    return r;
}
