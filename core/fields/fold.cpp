#include "fold.h"

#include "quadrature.h"
#include "shortestnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The kerma factor and its sd on one piece: the curve's own interpolant
// between two points, or below the first point the 1/v extension (a straight
// line in log-log, slope −1/2, which the segment form continues exactly). The
// relative sd σ/k runs linearly in ln E from one point's to the next's (constant
// below the first), and σ = (σ/k) · k.
struct KermaPiece {
    LogLogSegment segment;
    double r0 = 0, r1 = 0; // σ/k at the piece's two ends
    double at(double u) const { return segment.valueAt(u); }
    double relativeSdAt(double u) const
    {
        const double t = std::clamp((u - segment.u0) / segment.h, 0.0, 1.0);
        return r0 + t * (r1 - r0);
    }
    // ∫ k du and ∫ σ du over [a, b] (inside the piece): 7–15-point
    // Gauss–Kronrod, refined until within 1e-12 relative (both are ≥ 0).
    Quadrature::Values<2> integral(double a, double b) const
    {
        if (!(b > a))
            return { 0.0, 0.0 };
        const auto f = [this](double u) {
            const double k = at(u);
            return Quadrature::Values<2> { k, k * relativeSdAt(u) };
        };
        return Quadrature::integrate<2>(f, a, b, 1e-12, { 0.0, 0.0 }, 12);
    }
};

// The curve (and its sd) on ln E, piece by piece: piece 0 lies below the
// first tabulated energy (the 1/v extension), piece i (1 ≤ i < n) between
// points i and i+1 (1-based), and above the last point there is nothing.
struct Pieces {
    std::vector<double> u; // ln E of each point
    std::vector<KermaPiece> kerma; // one per piece, n of them
    bool withSd = false;

    // The piece holding ln E = x (x below u.back()).
    size_t pieceOf(double x) const { return size_t(std::upper_bound(u.cbegin(), u.cend(), x) - u.cbegin()); }
};

std::variant<Pieces, FoldError> piecesOf(const KermaCurve& curve, const std::optional<QVector<double>>& relativeSd)
{
    const QVector<double>& e = curve.energies();
    const QVector<double>& k = curve.kermas();
    const int n = curve.size();
    for (int i = 0; i < n; ++i)
        if (!(k[i] > 0) || !std::isfinite(k[i]))
            return FoldError { FoldError::Kind::KermaNotPositive, 0, i + 1 };
    if (relativeSd) {
        if (relativeSd->size() != n)
            return FoldError { FoldError::Kind::SdMismatch, 0, int(std::min<qsizetype>(relativeSd->size(), n)) + 1 };
        for (int i = 0; i < n; ++i) {
            const double r = (*relativeSd)[i];
            if (!(r >= 0) || !std::isfinite(r))
                return FoldError { FoldError::Kind::SdMismatch, 0, i + 1 };
        }
    }
    const auto relative = [&](int i) { return relativeSd ? (*relativeSd)[i] : 0.0; };
    Pieces p;
    p.withSd = relativeSd.has_value();
    for (int i = 0; i < n; ++i)
        p.u.push_back(std::log(e[i]));
    // Below the first point: k ∝ E^−1/2, and its sd in the same proportion.
    KermaPiece below;
    below.segment.u0 = p.u[0] - 1;
    below.segment.h = 1;
    below.segment.y1 = std::log(k[0]);
    below.segment.y0 = below.segment.y1 + 0.5;
    below.segment.d0 = below.segment.d1 = -0.5;
    below.r0 = below.r1 = relative(0);
    p.kerma.push_back(below);
    for (int i = 0; i + 1 < n; ++i) // every kerma factor was checked above, so each segment is there
        p.kerma.push_back(KermaPiece { *curve.segment(i), relative(i), relative(i + 1) });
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
            const auto part = p.kerma[i].integral(lo, hi);
            s.kerma += density * part[0];
            s.sd += density * part[1];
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
    for (const KermaPiece& piece : p.kerma)
        kScale = std::max(kScale, piece.at(piece.segment.u0 + piece.segment.h));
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
        const KermaPiece& k = p.kerma[i];
        const auto f = [&](double u) {
            const double d = density(u), dk = d * k.at(u);
            return Quadrature::Values<3> { d, dk, dk * k.relativeSdAt(u) };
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
            s.sd = exact ? (*relativeSd)[hit - p.u.cbegin()] * curve.kermas()[hit - p.u.cbegin()]
                         : s.kerma * p.kerma[i].relativeSdAt(u);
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
