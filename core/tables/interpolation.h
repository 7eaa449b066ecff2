// Kerma factors at any energy, and ratios of one curve to a reference.
//
// A curve is two parallel vectors, energies in MeV and kerma factors in Gy m².
// Between two neighbouring tabulated points the value is a shape-preserving
// cubic in ln E–ln k, chosen by measuring every shipped table leave-one-out
// (scripts/interpolation-error.py, DATA-SOURCES.md): Akima's cubic up to
// 0.29 MeV, where the curves are smooth (it follows the epithermal minimum that
// straight segments cut across), and the monotone cubic Hermite interpolant
// (PCHIP) from 0.29 MeV up, where carbon, nitrogen and oxygen have resonances
// and a cubic that is not monotone would invent peaks and dips between the
// points. Both reproduce a power law exactly; with only two valid points in
// reach the value is the straight log-log line. At a tabulated energy the value
// is the tabulated value itself. (The chart still draws straight segments.)
// Nothing is extrapolated: an energy below the first or above the last
// tabulated energy has no value.
//
// Rules a curve must follow, checked once when a KermaCurve is made:
// at least one point, as many kerma factors as energies, every energy a finite
// number greater than 0, energies rising strictly. Kerma factors are checked
// where they are used: a value depends on the one or two tabulated points
// around its energy, and each of those must be finite and greater than 0 (a
// logarithm of 0 is no number). The slopes of the cubic use up to three points
// on either side, as far as those are valid: a bad point further away counts as
// an end of the table. So one bad point spoils only the values next to it.
//
// Failures carry a kind (for code) and a message (one line of plain English
// for a tooltip or the command line); building the message is left until it
// is asked for, so a pointer readout that falls outside a curve costs nothing.
#pragma once

#include <QString>
#include <QVector>

#include <optional>
#include <variant>

struct InterpolationError {
    enum class Kind {
        EmptyTable, // the curve has no point
        LengthMismatch, // energies and kerma factors differ in number
        EnergyNotPositive, // a tabulated energy is 0, negative, infinite or NaN
        EnergiesNotRising, // a tabulated energy is not above the one before it
        InvalidEnergy, // the energy asked for is 0, negative, infinite or NaN
        OutsideRange, // the energy asked for lies below the first or above the last tabulated energy
        KermaNotPositive, // a tabulated kerma factor that the value needs is 0, negative, infinite or NaN
        RatioOutOfRange, // the quotient of two finite values overflows or underflows the double range
    };
    // Which of the two curves of a ratio the fault is in; Table outside ratios.
    enum class Role { Table, Reference };

    Kind kind = Kind::EmptyTable;
    Role role = Role::Table;
    double energy = 0; // the energy asked for (InvalidEnergy, OutsideRange, KermaNotPositive)
    int point = 0; // 1-based tabulated point at fault (EnergyNotPositive, EnergiesNotRising, KermaNotPositive)
    double pointEnergy = 0; // that point's energy
    double pointValue
        = 0; // that point's value: its energy, or its kerma factor for KermaNotPositive and RatioOutOfRange
    double referenceValue = 0; // the reference's kerma factor there (RatioOutOfRange)
    double first = 0, last = 0; // the curve's range (OutsideRange)
    int energyCount = 0, kermaCount = 0; // LengthMismatch

    // e.g. "14 MeV is outside the table's range 2.53e-08 to 29 MeV"
    QString message() const;
};

// A kerma factor at an energy, or why there is none.
struct KermaValue {
    double value = 0; // meaningful only when ok()
    std::optional<InterpolationError> error;
    bool ok() const { return !error; }
};

// Akima's cubic is used on segments ending at or below this energy (MeV), the
// monotone cubic above.
inline constexpr double SmoothBelowMeV = 0.29;

// The interpolant on one segment, between tabulated points (e0, k0) and
// (e1, k1): a cubic Hermite polynomial in u = ln E for ln k, with the slopes
// d ln k / d ln E at both ends. t = (u − u0) / h runs from 0 to 1 along it.
struct LogLogSegment {
    double u0 = 0, h = 1; // ln e0 and ln(e1 / e0)
    double y0 = 0, y1 = 0; // ln k0 and ln k1
    double d0 = 0, d1 = 0; // slopes at the two ends
    bool monotone = true; // stays between k0 and k1 (straight or monotone cubic)

    double logValueAtFraction(double t) const; // ln k; for t outside [0, 1] the cubic continued
    double valueAtFraction(double t) const; // k, a positive finite number
    double valueAt(double u) const { return valueAtFraction((u - u0) / h); }
};

// A curve checked once, then asked for values many times (the pointer readout
// asks on every pointer move). Holds copies of the vectors (implicitly shared,
// so no data is copied).
class KermaCurve {
public:
    // The curve, or the first rule it breaks.
    static std::variant<KermaCurve, InterpolationError> make(
        const QVector<double>& energies, const QVector<double>& kermas);

    // The kerma factor at `energy` in MeV. O(log n).
    KermaValue at(double energy) const;

    // The interpolant between points i and i + 1 (0-based), what integrals over
    // the curve use; none when either point's kerma factor is not a positive
    // finite number or i is not a segment.
    std::optional<LogLogSegment> segment(int i) const;

    int size() const { return int(m_energies.size()); }
    const QVector<double>& energies() const { return m_energies; }
    const QVector<double>& kermas() const { return m_kermas; }

private:
    KermaCurve() = default;
    QVector<double> m_energies, m_kermas;
};

// One-off form of KermaCurve::make(...).at(energy): checks the whole curve on
// each call (O(n), no allocation), so a KermaCurve is cheaper for repeated use.
KermaValue kermaAt(const QVector<double>& energies, const QVector<double>& kermas, double energy);

// One energy of a ratio: the curve's kerma factor divided by the reference's,
// interpolated at this energy.
struct RatioPoint {
    double energy = 0; // the curve's tabulated energy
    double ratio = 0; // meaningful only when ok()
    // Why this energy has no ratio: the reference has no value here (outside
    // its range, or a zero or bad reference value around it; role Reference),
    // or the curve's own value here is not a finite number ≥ 0 (role Table),
    // or the quotient leaves the range of doubles (RatioOutOfRange, role Table).
    std::optional<InterpolationError> problem;
    bool ok() const { return !problem; }
};

struct CurveRatio {
    QVector<RatioPoint> points; // one per energy of the curve, in its order; empty when error is set
    // A fault of either curve as a whole (empty, lengths differ, energies that
    // are not positive or do not rise): then there is no ratio at all.
    std::optional<InterpolationError> error;
    bool ok() const { return !error; }
};

// For each energy of the curve, kerma(curve) / kerma(reference interpolated
// at that energy). The curve's energies need not match the reference's.
CurveRatio ratioToReference(const QVector<double>& energies, const QVector<double>& kermas,
    const QVector<double>& referenceEnergies, const QVector<double>& referenceKermas);
