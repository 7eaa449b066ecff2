// Kerma factors at any energy and ratios to a reference: values on a
// three-point curve, the curve faults, and ratios on equal and differing grids;
// the interpolant against the values scripts/interpolation-error.py computes
// with its method, power laws reproduced, the epithermal minimum followed.
#include "interpolation.h"
#include "kermatablefile.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

// Lets the type travel in the data table, where addColumn declares it and QFETCH reads it back.
// The macro has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(InterpolationError::Kind)
Q_DECLARE_METATYPE(QVector<double>)

namespace {

using Kind = InterpolationError::Kind;
using Role = InterpolationError::Role;

// Slope 1 in log-log from 1 to 10 MeV, slope log10(4) from 10 to 100 MeV; all
// above 0.29 MeV, so the monotone cubic (values as scipy's PchipInterpolator
// in ln E, ln k gives them).
const QVector<double> Energies { 1, 10, 100 };
// Other tests pair these three values with energies of their own. Those lists need three entries
// too, or the length fault would hide the one being tested.
const QVector<double> Kermas { 1e-15, 1e-14, 4e-14 };

// The tolerance is relative to b, the expected value, since a fixed one would mean nothing for
// numbers near 1e-15. With b = 0 only an exact 0 passes, and NaN never does.
bool close(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); }

// The table keeps its points in fixed arrays, while the interpolation functions are called with
// vectors.
QVector<double> toVector(const std::array<double, TablePointCount>& values)
{
    return QVector<double>(values.cbegin(), values.cend());
}

// A table that does not read ends the whole run through qFatal: QVERIFY returns without a value,
// so it cannot be used in a function that returns one.
KermaTable lung()
{
    auto read = readKermaTable(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv"));
    if (!std::holds_alternative<KermaTable>(read))
        qFatal("the shipped lung table does not read");
    return std::get<KermaTable>(read);
}

}

// Each function ending in _data fills the rows for the test of the same name, which then runs once
// per row.
class TestInterpolation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void noValue_data();
    void noValue();
    void curveFaults_data();
    void curveFaults();
    void zeroKermaSpoilsOnlyItsNeighbours_data();
    void zeroKermaSpoilsOnlyItsNeighbours();
    void shippedTable();
    void ratioOfTableToItselfIsOne();
    void ratioOnDifferingGrids();
    void ratioWithoutReferenceValue();
    void ratioOfFaultyCurves_data();
    void ratioOfFaultyCurves();
    void extremeNeighbours_data();
    void extremeNeighbours();
    void ratioOutsideTheDoubleRange_data();
    void ratioOutsideTheDoubleRange();
    void asMeasured();
    void powerLawsExact_data();
    void powerLawsExact();
    void epithermalMinimum_data();
    void epithermalMinimum();
    void extremeNeighboursOfACubic_data();
    void extremeNeighboursOfACubic();
};

void TestInterpolation::values_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("exact");

    // The three tabulated energies are marked exact, because there the table's own value is due
    // and no interpolation.
    QTest::newRow("first energy") << 1.0 << 1e-15 << true;
    QTest::newRow("inner grid point") << 10.0 << 1e-14 << true;
    QTest::newRow("last energy") << 100.0 << 4e-14 << true;
    // Above the straight segments (2e-15, 3.16e-15, 9.9e-15, 1.006e-14, 1.518e-14):
    // the curve bends smoothly through the middle point.
    QTest::newRow("between, lower segment: 2 MeV") << 2.0 << 2.2183286825326917e-15 << false;
    // The square root of 10 lies halfway between 1 and 10 in ln E. A straight log-log segment
    // would give 3.16e-15 there, so 3.597e-15 shows the bend.
    QTest::newRow("between: geometric middle") << std::sqrt(10.0) << 3.596833530696461e-15 << false;
    // This row and the next straddle the point at 10 MeV, so picking the wrong segment or a jump
    // at the joint would show.
    QTest::newRow("just below the grid point, on the lower segment") << 9.9 << 9.92461596557197e-15 << false;
    QTest::newRow("just above the grid point, on the upper segment") << 10.1 << 1.007502430097823e-14 << false;
    QTest::newRow("between, upper segment: 20 MeV") << 20.0 << 1.643746872535069e-14 << false;
    // The nearest double inside the range is no grid point, so it has to find the first segment.
    // Its value differs from the end value by far less than the tolerance.
    QTest::newRow("one ulp above the first energy") << std::nextafter(1.0, 2.0) << 1e-15 << false;
    QTest::newRow("one ulp below the last energy") << std::nextafter(100.0, 0.0) << 4e-14 << false;
}

void TestInterpolation::values()
{
    QFETCH(double, energy);
    QFETCH(double, expected);
    QFETCH(bool, exact);

    // The one-call form takes the two vectors each time; the curve made further down is prepared
    // once and then asked for energies. Both ways must agree.
    const KermaValue v = kermaAt(Energies, Kermas, energy);
    QVERIFY2(v.ok(), qPrintable(v.error->message()));
    if (exact)
        QCOMPARE(v.value, expected); // the tabulated value itself, not exp(log(k))
    else
        QVERIFY2(close(v.value, expected), qPrintable(QString::number(v.value, 'g', 17)));

    // The prepared curve gives the same value bit for bit.
    const auto curve = KermaCurve::make(Energies, Kermas);
    QCOMPARE(std::get<KermaCurve>(curve).at(energy).value, v.value);
}

void TestInterpolation::noValue_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<InterpolationError::Kind>("kind");
    QTest::addColumn<QString>("message");

    const double inf = std::numeric_limits<double>::infinity();
    // Positive finite energies beyond the ends are OutsideRange. Those that could be no energy at
    // all, from the zero row on, are InvalidEnergy.
    QTest::newRow("below the first energy")
        << 0.999 << Kind::OutsideRange << QStringLiteral("0.999 MeV is outside the table's range 1 to 100 MeV");
    // The message has to print enough digits to tell this energy from 1; rounded to fewer, it
    // would claim that 1 MeV is outside 1 to 100 MeV.
    QTest::newRow("one ulp below the first")
        << std::nextafter(1.0, 0.0) << Kind::OutsideRange
        << QStringLiteral("0.9999999999999999 MeV is outside the table's range 1 to 100 MeV");
    QTest::newRow("above the last energy")
        << 100.5 << Kind::OutsideRange << QStringLiteral("100.5 MeV is outside the table's range 1 to 100 MeV");
    QTest::newRow("zero") << 0.0 << Kind::InvalidEnergy
                          << QStringLiteral("the energy is not a positive finite number: 0");
    QTest::newRow("negative") << -10.0 << Kind::InvalidEnergy
                              << QStringLiteral("the energy is not a positive finite number: -10");
    // Infinity also lies above the last energy, yet it must be reported as invalid, so that test
    // comes before the range test.
    QTest::newRow("infinity") << inf << Kind::InvalidEnergy
                              << QStringLiteral("the energy is not a positive finite number: inf");
    // NaN compares false with both ends of the range, so comparing it with them alone would not
    // find it.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << Kind::InvalidEnergy
                         << QStringLiteral("the energy is not a positive finite number: nan");
}

void TestInterpolation::noValue()
{
    QFETCH(double, energy);
    QFETCH(InterpolationError::Kind, kind);
    QFETCH(QString, message);

    const KermaValue v = kermaAt(Energies, Kermas, energy);
    QVERIFY(!v.ok());
    QCOMPARE(v.error->kind, kind);
    QCOMPARE(v.error->message(), message);
}

void TestInterpolation::curveFaults_data()
{
    QTest::addColumn<QVector<double>>("energies");
    QTest::addColumn<QVector<double>>("kermas");
    QTest::addColumn<InterpolationError::Kind>("kind");
    // Points are counted from 1, as in the messages; 0 means that the fault belongs to the table
    // as a whole.
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("message");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("empty") << QVector<double> {} << QVector<double> {} << Kind::EmptyTable << 0
                           << QStringLiteral("the table has no point");
    QTest::newRow("lengths differ") << QVector<double> { 1, 2 } << QVector<double> { 1 } << Kind::LengthMismatch << 0
                                    << QStringLiteral("the table has 2 energies but 1 kerma factors");
    // Equal neighbours are a fault as well: the segment between them would have no width, and its
    // slope would divide by zero. The later of the two points is the one named.
    QTest::newRow("equal energies")
        << QVector<double> { 1, 2, 2 } << Kermas << Kind::EnergiesNotRising << 3
        << QStringLiteral("the table's energies do not rise: point 3 (2 MeV) is not above the point before it");
    // Point 3 is above both others, but the first point that fails to rise is the one reported.
    QTest::newRow("falling energies")
        << QVector<double> { 1, 0.5, 2 } << Kermas << Kind::EnergiesNotRising << 2
        << QStringLiteral("the table's energies do not rise: point 2 (0.5 MeV) is not above the point before it");
    QTest::newRow("zero energy") << QVector<double> { 0, 1, 2 } << Kermas << Kind::EnergyNotPositive << 1
                                 << QStringLiteral("the table's energy of point 1 is not a positive finite number: 0");
    // A NaN is not above its predecessor either, so its own validity has to be judged before the
    // order, or the kind would be EnergiesNotRising.
    QTest::newRow("NaN energy") << QVector<double> { 1, nan, 2 } << Kermas << Kind::EnergyNotPositive << 2
                                << QStringLiteral("the table's energy of point 2 is not a positive finite number: nan");
}

void TestInterpolation::curveFaults()
{
    QFETCH(QVector<double>, energies);
    QFETCH(QVector<double>, kermas);
    QFETCH(InterpolationError::Kind, kind);
    QFETCH(int, point);
    QFETCH(QString, message);

    const auto curve = KermaCurve::make(energies, kermas);
    // make() returns either a curve or an error in one variant, so a faulty table never yields a
    // curve to ask.
    QVERIFY(std::holds_alternative<InterpolationError>(curve));
    const InterpolationError& e = std::get<InterpolationError>(curve);
    QCOMPARE(e.kind, kind);
    QCOMPARE(e.point, point);
    QCOMPARE(e.message(), message);
    // Every energy then has the same fault.
    const KermaValue v = kermaAt(energies, kermas, 1.5);
    // The energy 1.5 is a valid one, so the fault can come only from the curve.
    QVERIFY(!v.ok());
    QCOMPARE(v.error->kind, kind);
}

void TestInterpolation::zeroKermaSpoilsOnlyItsNeighbours_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<bool>("ok");

    // A grid point needs its own value alone, so the zero next to it does no harm. A segment needs
    // the logarithm at both ends, which zero does not have.
    QTest::newRow("first point, alone") << 1.0 << true;
    QTest::newRow("segment into the zero") << 5.0 << false;
    QTest::newRow("at the zero") << 10.0 << false;
    QTest::newRow("segment out of the zero") << 50.0 << false;
    QTest::newRow("last point, alone") << 100.0 << true;
}

void TestInterpolation::zeroKermaSpoilsOnlyItsNeighbours()
{
    QFETCH(double, energy);
    QFETCH(bool, ok);

    // A kerma fault shows only at the energies that need the value. The curve as a whole is
    // accepted, otherwise the two end points would fail too.
    const KermaValue v = kermaAt(Energies, { 1e-15, 0, 4e-14 }, energy);
    QCOMPARE(v.ok(), ok);
    if (!ok) {
        QCOMPARE(v.error->kind, Kind::KermaNotPositive);
        // Both segments blame the middle point, counted from 1, whether it is their upper end, as
        // for 5 MeV, or their lower end, as for 50 MeV.
        QCOMPARE(v.error->point, 2);
        QCOMPARE(
            v.error->message(), QStringLiteral("the table's kerma factor of point 2 (at 10 MeV) is not positive: 0"));
    }
}

void TestInterpolation::shippedTable()
{
    const KermaTable t = lung();
    const auto made = KermaCurve::make(toVector(t.energies), toVector(t.kermas));
    QVERIFY(std::holds_alternative<KermaCurve>(made));
    const KermaCurve& curve = std::get<KermaCurve>(made);
    QCOMPARE(curve.size(), TablePointCount);

    // 14 MeV lies between 13.5 MeV (6.49E-15) and 14.5 MeV (6.74E-15): the
    // monotone cubic, a little above the straight segment's 6.6160517e-15.
    QVERIFY(close(curve.at(14).value, 6.6223134583745145e-15));
    // The first and last energies of the table belong to its range; the next energy tried, 30 MeV,
    // is already past the end.
    QCOMPARE(curve.at(2.53e-08).value, 2.5e-17);
    QCOMPARE(curve.at(29).value, 7.23e-15);
    QCOMPARE(curve.at(30).error->message(), QStringLiteral("30 MeV is outside the table's range 2.53e-08 to 29 MeV"));
    // Each tabulated point is returned exactly.
    for (int i = 0; i < TablePointCount; ++i)
        QCOMPARE(curve.at(t.energies[size_t(i)]).value, t.kermas[size_t(i)]);
}

void TestInterpolation::ratioOfTableToItselfIsOne()
{
    const KermaTable t = lung();
    // The grids are the same, so the reference is read at its own tabulated energies and each
    // quotient is a value over itself.
    const CurveRatio r
        = ratioToReference(toVector(t.energies), toVector(t.kermas), toVector(t.energies), toVector(t.kermas));
    QVERIFY(r.ok());
    QCOMPARE(r.points.size(), TablePointCount);
    for (int i = 0; i < TablePointCount; ++i) {
        QCOMPARE(r.points[i].energy, t.energies[size_t(i)]);
        QVERIFY(r.points[i].ok());
        QCOMPARE(r.points[i].ratio, 1.0);
    }
}

void TestInterpolation::ratioOnDifferingGrids()
{
    // The curve's energies are not the reference's: the reference is interpolated at them.
    const QVector<double> energies { 1, 2, std::sqrt(10.0), 10, 20, 100 };
    // The fifth value is the straight log-log segment's at 20 MeV, 1e-14 × 2^log10(4). Its ratio
    // comes out as 0.923 and not 1, because the reference follows the cubic, 1.6437e-14 there.
    const QVector<double> kermas { 3e-15, 4e-15, 1e-14, 3e-14, 1.517882369490865e-14, 2e-14 };
    const CurveRatio r = ratioToReference(energies, kermas, Energies, Kermas);
    QVERIFY(r.ok());
    // Curve value over reference value: at 1 MeV 3e-15 / 1e-15 = 3, at 2 MeV 4e-15 / 2.218e-15 =
    // 1.803, at 100 MeV 2e-14 / 4e-14 = 0.5.
    const QVector<double> expected { 3, 1.8031593025399435, 2.780223192054063, 3, 0.9234282935242398, 0.5 };
    QCOMPARE(r.points.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY(r.points[i].ok());
        QCOMPARE(r.points[i].energy, energies[i]);
        QVERIFY2(close(r.points[i].ratio, expected[i]), qPrintable(QString::number(i)));
    }
}

void TestInterpolation::ratioWithoutReferenceValue()
{
    // Outside the reference's range, and around a zero reference value: no ratio there, and why.
    const QVector<double> energies { 0.5, 1, 5, 10, 50, 100, 200 };
    // The curve itself is the same valid value everywhere, so whatever fails must come from the
    // reference.
    const QVector<double> kermas(energies.size(), 1e-14);
    const CurveRatio r = ratioToReference(energies, kermas, { 1, 10, 100 }, { 1e-15, 1e-14, 0 });
    QVERIFY(r.ok());
    // 0.5 and 200 MeV are out of range, 100 MeV is the zero and 50 MeV lies on the segment leading
    // to it. 5 MeV keeps its ratio, since both ends of its segment are positive.
    const QVector<bool> ok { false, true, true, true, false, false, false };
    for (qsizetype i = 0; i < ok.size(); ++i) {
        QCOMPARE(r.points[i].ok(), ok[i]);
        if (!ok[i])
            QCOMPARE(r.points[i].problem->role, Role::Reference);
    }
    // The role picks the noun in the message: the same faults read "the reference's" here and "the
    // table's" when the curve itself is at fault.
    QCOMPARE(r.points[0].problem->message(), QStringLiteral("0.5 MeV is outside the reference's range 1 to 100 MeV"));
    QCOMPARE(r.points[4].problem->message(),
        QStringLiteral("the reference's kerma factor of point 3 (at 100 MeV) is not positive: 0"));
    QCOMPARE(r.points[6].problem->kind, Kind::OutsideRange);
    QCOMPARE(r.points[3].ratio, 1.0);

    // The curve's own value: 0 is a ratio of 0, a negative value has none.
    const CurveRatio own = ratioToReference({ 1, 10 }, { 0, -1e-14 }, Energies, Kermas);
    // The curve's values are only divided, never put through a logarithm, so 0 / 1e-15 is a plain
    // 0. That is why zero is accepted on this side and refused on the reference's.
    QVERIFY(own.points[0].ok());
    QCOMPARE(own.points[0].ratio, 0.0);
    QVERIFY(!own.points[1].ok());
    QCOMPARE(own.points[1].problem->role, Role::Table);
    QCOMPARE(own.points[1].problem->message(),
        QStringLiteral("the table's kerma factor of point 2 (at 10 MeV) is not positive: -1e-14"));
}

void TestInterpolation::ratioOfFaultyCurves_data()
{
    QTest::addColumn<QVector<double>>("energies");
    QTest::addColumn<QVector<double>>("kermas");
    QTest::addColumn<QVector<double>>("referenceEnergies");
    QTest::addColumn<QVector<double>>("referenceKermas");
    QTest::addColumn<QString>("message");

    QTest::newRow("curve's energies do not rise")
        << QVector<double> { 2, 1 } << QVector<double> { 1, 1 } << Energies << Kermas
        << QStringLiteral("the table's energies do not rise: point 2 (1 MeV) is not above the point before it");
    // The curve is sound in this row and the next, so the message must name the reference.
    QTest::newRow("reference's energies do not rise")
        << Energies << Kermas << QVector<double> { 1, 10, 10 } << Kermas
        << QStringLiteral("the reference's energies do not rise: point 3 (10 MeV) is not above the point before it");
    QTest::newRow("empty reference") << Energies << Kermas << QVector<double> {} << QVector<double> {}
                                     << QStringLiteral("the reference has no point");
}

void TestInterpolation::ratioOfFaultyCurves()
{
    QFETCH(QVector<double>, energies);
    QFETCH(QVector<double>, kermas);
    QFETCH(QVector<double>, referenceEnergies);
    QFETCH(QVector<double>, referenceKermas);
    QFETCH(QString, message);

    const CurveRatio r = ratioToReference(energies, kermas, referenceEnergies, referenceKermas);
    QVERIFY(!r.ok());
    // A faulty curve or reference fails the whole result with one error and no points. Trouble at
    // single energies instead leaves ok() true and is noted on the point.
    QVERIFY(r.points.isEmpty());
    QCOMPARE(r.error->message(), message);
}

// Neighbouring values far apart: the log-log value stays in range, between them.
void TestInterpolation::extremeNeighbours_data()
{
    QTest::addColumn<double>("k0");
    QTest::addColumn<double>("k1");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("expected");
    // In powers of ten the way runs from 300 to -300. Halfway is 0, which gives 1.
    QTest::newRow("1e300 to 1e-300, halfway") << 1e300 << 1e-300 << std::sqrt(10.0) << 1.0;
    QTest::newRow("1e-300 to 1e300, halfway") << 1e-300 << 1e300 << std::sqrt(10.0) << 1.0;
    // A tenth of the way in log energy lowers the exponent by a tenth of 600: 300 - 60 = 240.
    QTest::newRow("1e300 to 1e-300, a tenth of the way") << 1e300 << 1e-300 << std::pow(10.0, 0.1) << 1e240;
    // The quotient of these two values is too small for a double and would become 0, so the slope
    // has to come from the difference of the logarithms. The -1 in the last column marks a row
    // without an expected number.
    QTest::newRow("largest to smallest, near the smallest")
        << std::numeric_limits<double>::max() << std::numeric_limits<double>::denorm_min() << 9.999999
        << -1.0; // only in range and positive
}

void TestInterpolation::extremeNeighbours()
{
    QFETCH(double, k0);
    QFETCH(double, k1);
    QFETCH(double, energy);
    QFETCH(double, expected);
    const KermaValue v = kermaAt({ 1, 10 }, { k0, k1 }, energy);
    QVERIFY(v.ok());
    QVERIFY2(std::isfinite(v.value) && v.value > 0, qPrintable(QString::number(v.value)));
    // Two points leave no room for a bend, so the result may not leave the interval between them,
    // whichever of the two is larger.
    QVERIFY(v.value >= std::min(k0, k1) && v.value <= std::max(k0, k1));
    // An error in ln k becomes a relative error of k, and these logarithms run to about 690, so
    // the tolerance is wider than in close().
    if (expected > 0)
        QVERIFY2(std::fabs(v.value / expected - 1) < 1e-9, qPrintable(QString::number(v.value)));
}

// A quotient that overflows or underflows is no ratio, and says why.
void TestInterpolation::ratioOutsideTheDoubleRange_data()
{
    QTest::addColumn<double>("kerma");
    QTest::addColumn<double>("reference");
    QTest::addColumn<QString>("message"); // empty: a ratio
    // The quotient would be 1e600, which a double turns into infinity.
    QTest::newRow("huge over tiny") << 1e300 << 1e-300
                                    << QStringLiteral("the ratio of 1e+300 to the reference's 1e-300 at 1 MeV is "
                                                      "outside the range of numbers");
    // The quotient would be 1e-600, which a double turns into 0. Unreported, it would look like
    // the true zero two rows below.
    QTest::newRow("tiny over huge") << 1e-300 << 1e300
                                    << QStringLiteral("the ratio of 1e-300 to the reference's 1e+300 at 1 MeV is "
                                                      "outside the range of numbers");
    QTest::newRow("zero over huge: a ratio of 0") << 0.0 << 1e300 << QString();
    QTest::newRow("huge over huge") << 1e300 << 1e300 << QString();
}

void TestInterpolation::ratioOutsideTheDoubleRange()
{
    QFETCH(double, kerma);
    QFETCH(double, reference);
    QFETCH(QString, message);
    // Both curves are flat and share their grid, so the first point carries exactly the two values
    // of the row, without interpolation.
    const CurveRatio r = ratioToReference({ 1, 10 }, { kerma, kerma }, { 1, 10 }, { reference, reference });
    QVERIFY(r.ok());
    const RatioPoint& p = r.points[0];
    if (message.isEmpty()) {
        QVERIFY(p.ok());
        QVERIFY(std::isfinite(p.ratio));
        return;
    }
    QVERIFY(!p.ok());
    QCOMPARE(p.problem->kind, Kind::RatioOutOfRange);
    // The quotient's failure is filed under the table's role, although the message names both
    // values.
    QCOMPARE(p.problem->role, Role::Table);
    QCOMPARE(p.problem->message(), message);
}

// The values scripts/interpolation-error.py computes with the method it
// measured (its --check keeps the file current): the viewer computes the same.
void TestInterpolation::asMeasured()
{
    QFile file(QStringLiteral(FLUVANE_SOURCE_DIR "/scripts/derivation/interpolation-samples.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int checked = 0;
    // Skipping empty parts drops the piece after the last line break, which would otherwise fail
    // the count of cells.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Comment lines and the header row, whose first cell is "table", hold no sample.
        if (line.startsWith(QLatin1Char('#')) || cells.constFirst() == QLatin1String("table"))
            continue;
        QCOMPARE(cells.size(), 3);
        // The first cell is a table's path below the source directory without its extension; then
        // come the energy in MeV and the expected kerma factor.
        auto read = readKermaTable(QStringLiteral(FLUVANE_SOURCE_DIR "/") + cells[0] + QStringLiteral(".csv"));
        QVERIFY(std::holds_alternative<KermaTable>(read));
        const KermaTable& t = std::get<KermaTable>(read);
        const double energy = cells[1].toDouble(), expected = cells[2].toDouble();
        const KermaValue v = kermaAt(toVector(t.energies), toVector(t.kermas), energy);
        // The allowance of 1e-11 leaves room for rounding between two separate computations of the
        // same method, but not for a different one.
        QVERIFY2(v.ok() && std::fabs(v.value / expected - 1) < 1e-11,
            qPrintable(line + QStringLiteral(": ") + QString::number(v.value, 'g', 17)));
        ++checked;
    }
    // Without a minimum, a file holding only comments would pass.
    QVERIFY(checked >= 20);
}

// k = c E^p on every segment: both cubics give the power law itself.
void TestInterpolation::powerLawsExact_data()
{
    // Eight points span a factor of 3^7 = 2187, so a start at 1e-8 ends near 2.2e-5 MeV, well
    // below 0.29.
    QTest::addColumn<double>("first"); // MeV; then × 3 per point, 8 points
    QTest::addColumn<double>("exponent");
    QTest::newRow("rising, all below 0.29 MeV (Akima)") << 1e-8 << 0.5;
    QTest::newRow("falling, all below 0.29 MeV (Akima)") << 1e-8 << -0.5;
    // With all slopes zero, the weights in Akima's classic formula vanish and leave 0/0, so this
    // case needs an answer of its own.
    QTest::newRow("flat, below 0.29 MeV") << 1e-8 << 0.0;
    // The points run 0.01, 0.03, 0.09, 0.27, 0.81 and on, so 0.29 falls inside the fourth segment
    // and both cubics are used on one curve.
    QTest::newRow("across 0.29 MeV") << 0.01 << 1.3;
    QTest::newRow("all above 0.29 MeV (monotone cubic)") << 1.0 << -2.0;
}

void TestInterpolation::powerLawsExact()
{
    QFETCH(double, first);
    QFETCH(double, exponent);
    QVector<double> energies, kermas;
    for (int i = 0; i < 8; ++i) {
        energies.append(first * std::pow(3.0, i));
        kermas.append(1e-15 * std::pow(energies.constLast(), exponent));
    }
    // std::get throws if make() returned an error, so a rejected table cannot slip through
    // unnoticed.
    const KermaCurve curve = std::get<KermaCurve>(KermaCurve::make(energies, kermas));
    for (int i = 0; i + 1 < 8; ++i) {
        // The fractions are taken in log energy: 0.5 is the geometric middle of a segment, the
        // energy times the square root of 3. A power law is a straight line there, which a cubic
        // can reproduce without error.
        for (const double part : { 0.1, 0.5, 0.93 }) {
            const double e = energies[i] * std::pow(3.0, part);
            const double expected = 1e-15 * std::pow(e, exponent);
            QVERIFY2(std::fabs(curve.at(e).value / expected - 1) < 1e-12, qPrintable(QString::number(e)));
        }
    }
}

// Straight segments cut across a smooth minimum; the cubic follows it below
// the chord (and exactly as measured: asMeasured).
void TestInterpolation::epithermalMinimum_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("e0");
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("belowByAtLeast"); // relative to the chord
    // The columns are in MeV, so 2.7 eV is 2.7e-6. The next two are the tabulated energies on
    // either side of it.
    QTest::newRow("hydrogen, 2.7 eV") << QStringLiteral("Data-B/Hydrogen") << 2.7e-6 << 2e-6 << 3.6e-6 << 0.02;
    QTest::newRow("muscle, 48 eV") << QStringLiteral("Data-A/Muscle") << 4.8e-5 << 3.6e-5 << 6.3e-5 << 0.02;
}

void TestInterpolation::epithermalMinimum()
{
    QFETCH(QString, table);
    QFETCH(double, energy);
    QFETCH(double, e0);
    QFETCH(double, e1);
    QFETCH(double, belowByAtLeast);
    auto read = readKermaTable(QStringLiteral(FLUVANE_SOURCE_DIR "/") + table + QStringLiteral(".csv"));
    QVERIFY(std::holds_alternative<KermaTable>(read));
    const KermaTable& t = std::get<KermaTable>(read);
    const QVector<double> energies = toVector(t.energies), kermas = toVector(t.kermas);
    const qsizetype i = energies.indexOf(e0);
    // The search compares doubles for equality, so the table must hold this very energy. The
    // second condition makes sure that no point lies between the two, since the chord is only
    // meaningful over a single segment.
    QVERIFY(i >= 0 && energies[i + 1] == e1);
    // The place of the energy between its neighbours in log energy: for 2.7 between 2 and 3.6 it
    // is ln 1.35 / ln 1.8, about 0.51.
    const double s = std::log(energy / e0) / std::log(e1 / e0);
    // The straight log-log segment written as a power: k0 at s = 0, k1 at s = 1 and their
    // geometric mean at s = 0.5.
    const double chord = kermas[i] * std::pow(kermas[i + 1] / kermas[i], s);
    const double v = kermaAt(energies, kermas, energy).value;
    // At 0.02 the value must lie more than 2 % under the chord, so a fall back to straight
    // segments fails here.
    QVERIFY2(v < chord * (1 - belowByAtLeast), qPrintable(QStringLiteral("%1 against %2").arg(v).arg(chord)));
}

// A cubic through wildly different neighbours still gives positive finite values.
void TestInterpolation::extremeNeighboursOfACubic_data()
{
    // Their natural logarithms are about 709.8 and -744.4, the two ends of what exp() can return
    // as a positive finite number. A cubic that overshoots either end by much would give infinity
    // or 0.
    const double big = std::numeric_limits<double>::max(), small = std::numeric_limits<double>::denorm_min();
    QTest::addColumn<QVector<double>>("kermas");
    QTest::newRow("1e300 and 1e-300 alternating") << QVector<double> { 1e300, 1e-300, 1e300, 1e-300, 1e300 };
    QTest::newRow("largest and smallest alternating") << QVector<double> { big, small, big, small, big };
    // Steps of very unequal height in one direction, in contrast to the rows above, where each
    // inner point is a peak or a trough.
    QTest::newRow("rising over the whole range") << QVector<double> { small, 1e-200, 1, 1e200, big };
}

void TestInterpolation::extremeNeighboursOfACubic()
{
    QFETCH(QVector<double>, kermas);
    // The scale moves the same five points to 1e-8 to 5e-8 MeV or to 1 to 5 MeV, so each lies
    // wholly on one side of 0.29 MeV.
    for (const double scale : { 1e-8, 1.0 }) { // Akima, the monotone cubic
        QVector<double> energies;
        for (int i = 0; i < kermas.size(); ++i)
            energies.append(scale * (1 + i));
        for (int i = 0; i + 1 < kermas.size(); ++i) {
            for (const double part : { 0.01, 0.5, 0.99 }) {
                // The step between points equals the scale, so the fraction here is linear in
                // energy, unlike the logarithmic one in powerLawsExact.
                const double e = energies[i] + part * scale;
                const KermaValue v = kermaAt(energies, kermas, e);
                QVERIFY(v.ok());
                // Only a positive finite number is asked for. The value need not lie between its
                // neighbours, as it must with two points in extremeNeighbours.
                QVERIFY2(std::isfinite(v.value) && v.value > 0, qPrintable(QString::number(v.value)));
            }
        }
    }
}

// Nothing in these tests asks for an application object; they read files and compute. The moc
// include comes after the class because Q_OBJECT is used in a source file.
FLUVANE_TEST_APPLESS_MAIN(TestInterpolation)
#include "tst_interpolation.moc"
