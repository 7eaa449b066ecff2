// Spectra and the kerma averaged over them: the averages' closed forms (a line
// at a tabulated energy, a 1/v table over a Maxwellian, power laws over flat
// groups, mean energies of the continuous forms, the share above the table),
// the densities' normalisation, the sd, and refusals of forms and files.
#include "fluence.h"
#include "fold.h"
#include "kermatablefile.h"
#include "tablesd.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Checks the averaging of kerma over neutron spectra, the reading of spectra and the sd of
// computed tables, mostly against closed forms worked out beside each check. Typed text, file
// bytes or plain numbers become a Spectrum, a shipped table or a sampled power law becomes a
// KermaCurve, and fold joins the two into an average with its shares below, above and covered and
// an optional sd. The helpers form and folded unwrap the returned variants and end the run on an
// error, so tests of refusals call the parsers and fold directly. Data rows reach a test by column
// name and type, which must agree with its QFETCH lines.
Q_DECLARE_METATYPE(QVector<double>)

namespace {

// acos(−1) is π. Half of this root is Γ(3/2) ≈ 0.886227, the factor in the 1/v average and in the
// fission normalisation.
const double SqrtPi = std::sqrt(std::acos(-1.0));

// The tolerance is relative to b, so the expected value goes second. With b = 0 nothing but exact
// equality passes, and a NaN on either side fails.
bool close(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * std::fabs(b); }

// A table k = c·E^p on `n` energies spaced evenly in log from `first` to `last`.
KermaCurve powerLaw(double c, double p, double first, double last, int n = 200)
{
    QVector<double> e, k;
    for (int i = 0; i < n; ++i) {
        // The cast keeps the division from being an integer one. n must be at least 2, since n = 1
        // gives 0/0. With 121 points from 1e-8 to 20, i = 60 lands on √(1e-8 · 20) ≈ 4.47e-4.
        const double energy = first * std::pow(last / first, double(i) / (n - 1));
        e.append(energy);
        // A power law is a straight line in log-log. Tolerances as tight as 1e-10 in the tests
        // hold between the points because the curve follows that line there.
        k.append(c * std::pow(energy, p));
    }
    return std::get<KermaCurve>(KermaCurve::make(e, k));
}

KermaTable lung()
{
    // The source directory is joined to the literal when compiling, so the table is found whatever
    // the working directory.
    auto read = readKermaTable(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-A/Lung.csv"));
    if (!std::holds_alternative<KermaTable>(read))
        qFatal("the shipped lung table does not read");
    return std::get<KermaTable>(read);
}

KermaCurve lungCurve()
{
    const KermaTable t = lung();
    // The table is held in t because both iterators of a range must come from one object; calling
    // lung() for each would pair iterators of different tables.
    return std::get<KermaCurve>(KermaCurve::make(
        QVector<double>(t.energies.cbegin(), t.energies.cend()), QVector<double>(t.kermas.cbegin(), t.kermas.cend())));
}

Spectrum form(const QString& text)
{
    auto s = parseSpectrumForm(text);
    // The message goes through "%s" so that a percent sign in the quoted input is not taken as a
    // format.
    if (auto* e = std::get_if<SpectrumError>(&s))
        qFatal("%s", qPrintable(e->message()));
    return std::get<Spectrum>(s);
}

// Without an sd argument the optional stays empty, and the result then carries no sd either.
FoldResult folded(const KermaCurve& curve, const Spectrum& s, const std::optional<QVector<double>>& sd = {})
{
    auto r = fold(curve, s, sd);
    if (auto* e = std::get_if<FoldError>(&r))
        qFatal("%s", qPrintable(e->message()));
    return std::get<FoldResult>(r);
}

}

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is no test
// itself: it supplies the rows of the slot named without the suffix, so the two must be renamed
// together.
class TestSpectra : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineAtTabulatedEnergy();
    void oneOverVOverMaxwellian_data();
    void oneOverVOverMaxwellian();
    void powerLawOverLethargy_data();
    void powerLawOverLethargy();
    void meanEnergy_data();
    void meanEnergy();
    void shareAboveTheTable();
    void allAboveIsRefused();
    void sdFullyCorrelated();
    void computedTableSd();
    void densities();
    void forms();
    void refusals_data();
    void refusals();
    void files_data();
    void files();
};

// A line at each tabulated energy gives the table's value itself; below the
// table it follows 1/v from the first point.
void TestSpectra::lineAtTabulatedEnergy()
{
    const KermaTable t = lung();
    const KermaCurve curve = lungCurve();
    for (size_t i = 0; i < t.energies.size(); ++i) {
        // The energy is passed as a number, not as text, so the line sits exactly on the tabulated
        // point with no decimal rounding.
        const FoldResult r = folded(curve, std::get<Spectrum>(makeSpectrum(SpectrumForm::Mono, { t.energies[i] })));
        QCOMPARE(r.average, t.kermas[i]);
        QCOMPARE(r.covered, 1.0);
    }
    const FoldResult below = folded(curve, form(QStringLiteral("mono:1e-9")));
    // With k ∝ E^−1/2 the first kerma grows by √(E0/E): a table starting at 2.53e-8 would give
    // √25.3 ≈ 5.03 times its first value at 1e-9.
    QVERIFY(close(below.average, t.kermas[0] * std::sqrt(t.energies[0] / 1e-9), 1e-14));
    // The whole fluence lies below the table and is still averaged, whereas fluence wholly above
    // it is refused.
    QCOMPARE(below.below, 1.0);
}

// k = c·E^−1/2 over φ ∝ E·exp(−E/kT): K̄ = √π/2 · k(kT), whether the table
// spans the Maxwellian or the 1/v extension below it carries part of it.
void TestSpectra::oneOverVOverMaxwellian_data()
{
    QTest::addColumn<double>("kT");
    QTest::addColumn<double>("first");
    // Here x = first/kT is about 4e-7, so the share below is about x²/2 ≈ 8e-14.
    QTest::newRow("293.6 K, table spans it") << 2.53e-8 << 1e-14;
    // Here x = 1, so 1 − 2/e ≈ 0.264 of the fluence relies on the extension.
    QTest::newRow("293.6 K, table from 2.53e-8") << 2.53e-8 << 2.53e-8;
    // Here x = 10, so 1 − 11·e^−10 ≈ 0.9995 of the fluence lies below the first point.
    QTest::newRow("kT 1e-6, table from 1e-5") << 1e-6 << 1e-5;
}

void TestSpectra::oneOverVOverMaxwellian()
{
    QFETCH(double, kT);
    QFETCH(double, first);
    const double c = 3e-21;
    // The exponent equals that of the extension, so k is one law on both sides of first and the
    // average must not depend on where the table starts.
    const KermaCurve curve = powerLaw(c, -0.5, first, 1.0);
    const FoldResult r = folded(curve, std::get<Spectrum>(makeSpectrum(SpectrumForm::Thermal, { kT })));
    // The average is c/√kT · ∫ √t·e^−t dt, and that integral is Γ(3/2). For kT = 1e-6 it comes to
    // 0.886227 · 3e-21 / 1e-3 ≈ 2.659e-18.
    QVERIFY2(close(r.average, SqrtPi / 2 * c / std::sqrt(kT), 1e-8), qPrintable(QString::number(r.average)));
    QCOMPARE(r.above, 0.0);
    // The share below the table: ∫0^x t e^−t dt with x = first / kT.
    const double x = first / kT;
    // The tolerance is absolute because the first row's share is near 1e-13, where 1 − (1 +
    // x)·e^−x has lost most of its digits to cancellation.
    QVERIFY(std::fabs(r.below - (1 - (1 + x) * std::exp(-x))) < 1e-9);
}

// k = c·E^p over φ ∝ 1/E from E1 to E2: K̄ = c (E2^p − E1^p) / (p ln(E2/E1)),
// typed as a form and as a file of groups flat in lethargy.
void TestSpectra::powerLawOverLethargy_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("e1");
    QTest::addColumn<double>("e2");
    QTest::newRow("p 0.7, off the grid") << 0.7 << 3.3e-7 << 4.1;
    QTest::newRow("p 2, at grid points") << 2.0 << 1e-6 << 1.0;
    // e1 lies four decades below the table's first energy of 1e-8. The closed form still holds
    // because p is the extension's own exponent; another p would change slope at 1e-8.
    QTest::newRow("p -0.5, into the 1/v extension") << -0.5 << 1e-12 << 1e-3;
    QTest::newRow("p 0") << 0.0 << 1e-3 << 10.0;
}

void TestSpectra::powerLawOverLethargy()
{
    QFETCH(double, p);
    QFETCH(double, e1);
    QFETCH(double, e2);
    const double c = 1e-15;
    const KermaCurve curve = powerLaw(c, p, 1e-8, 20, 121);
    // At p = 0 the general formula is 0/0, so the constant itself is expected. For p = 2 from 1e-6
    // to 1 it gives about c / (2 · 13.816) ≈ 3.62e-17.
    const double expected = p == 0 ? c : c * (std::pow(e2, p) - std::pow(e1, p)) / (p * std::log(e2 / e1));
    const FoldResult r = folded(curve, std::get<Spectrum>(makeSpectrum(SpectrumForm::Lethargy, { e1, e2 })));
    QVERIFY2(close(r.average, expected, 1e-10), qPrintable(QString::number(r.average / expected - 1)));
    // The same split into three groups, listed out of order, fluence in proportion to their lethargy.
    const double m1 = e1 * std::pow(e2 / e1, 0.3), m2 = e1 * std::pow(e2 / e1, 0.8);
    auto line = [](double a, double b, double f) -> QByteArray {
        // Seventeen significant digits bring a double back unchanged, so the edge shared by two
        // groups reads the same from both lines; fewer digits could open a gap or an overlap.
        return QByteArray::number(a, 'g', 17) + ", " + QByteArray::number(b, 'g', 17) + ", "
            + QByteArray::number(f, 'g', 17) + '\n';
    };
    // The inner edges sit at 0.3 and 0.8 of ln(E2/E1), so the widths are 0.3, 0.5 and 0.2 of it.
    // Equal fluence per unit lethargy makes this the same spectrum as the typed form.
    const QByteArray file = line(m2, e2, 0.2) + line(e1, m1, 0.3) + line(m1, m2, 0.5);
    auto parsed = parseSpectrumFile(file, QStringLiteral("groups.txt"));
    QVERIFY(std::holds_alternative<Spectrum>(parsed));
    QVERIFY(close(folded(curve, std::get<Spectrum>(parsed)).average, expected, 1e-10));
}

// k = c·E over a table that spans the spectrum gives c times its mean energy.
void TestSpectra::meanEnergy_data()
{
    QTest::addColumn<QString>("spectrum");
    QTest::addColumn<double>("mean");
    // With φ ∝ E·exp(−E/kT) the mean is Γ(3)/Γ(2) = 2 kT, here at the default kT.
    QTest::newRow("thermal") << QStringLiteral("thermal") << 2 * 2.53e-8;
    // With φ ∝ √E·exp(−E/T) the mean is Γ(5/2)/Γ(3/2) = 1.5 T, or 2.13 MeV.
    QTest::newRow("fission") << QStringLiteral("fission:1.42") << 1.5 * 1.42;
    // The mean is 3a/2 + a²b/4, here 1.482 + 0.5488 ≈ 2.031 MeV.
    QTest::newRow("watt") << QStringLiteral("watt:0.988,2.249") << 1.5 * 0.988 + 0.988 * 0.988 * 2.249 / 4;
    // The mean is 101.5 MeV. Near E = 100 the factors are e^−100 and about e^200/2, so the row
    // tests a product of very small and very large terms.
    QTest::newRow("watt, large a·b") << QStringLiteral("watt:1,400") << 1.5 + 400.0 / 4;
    QTest::newRow("lethargy") << QStringLiteral("lethargy:0.5,2") << 1.5 / std::log(4.0);
}

void TestSpectra::meanEnergy()
{
    QFETCH(QString, spectrum);
    QFETCH(double, mean);
    const double c = 2e-15;
    // The table runs from 1e-14 to 1e4 so that practically no fluence falls outside it; a share
    // below would follow 1/v instead of c·E and spoil the closed form.
    const FoldResult r = folded(powerLaw(c, 1, 1e-14, 1e4, 400), form(spectrum));
    QVERIFY2(close(r.average, c * mean, 1e-8), qPrintable(QString::number(r.average / (c * mean) - 1)));
    QVERIFY(r.above < 1e-12);
}

// Fluence above the last energy is left out of both integrals and its share
// reported: fission:T over a table ending at X has Γ(3/2, X/T) / Γ(3/2) above.
void TestSpectra::shareAboveTheTable()
{
    const double c = 5e-15, t = 1.42, x = 5.0 / t;
    const FoldResult r = folded(powerLaw(c, 0, 1e-9, 5.0), form(QStringLiteral("fission:1.42")));
    // Γ(3/2, x) = √x·e^−x + (√π/2)·erfc(√x). With x ≈ 3.52 the share above is about 0.071, which
    // leaves about 0.929 covered.
    const double above = (std::sqrt(x) * std::exp(-x) + SqrtPi / 2 * std::erfc(std::sqrt(x))) / (SqrtPi / 2);
    QVERIFY2(close(r.above, above, 1e-8), qPrintable(QString::number(r.above / above - 1)));
    QVERIFY(close(r.covered, 1 - above, 1e-12));
    // A constant k shows that the denominator drops the fluence above as well: dividing by the
    // full fluence would give about 0.929·c.
    QVERIFY(close(r.average, c, 1e-10));
}

void TestSpectra::allAboveIsRefused()
{
    for (const char* text : { "mono:30", "lethargy:29.5,40" }) {
        // fold is called directly, because folded would end the run on the expected error.
        auto r = fold(lungCurve(), form(QString::fromLatin1(text)));
        QVERIFY2(std::holds_alternative<FoldError>(r), text);
        QCOMPARE(std::get<FoldError>(r).kind, FoldError::Kind::AllAbove);
        QVERIFY(std::get<FoldError>(r).message().contains(QStringLiteral("29 MeV")));
    }
}

// Energies taken as fully correlated: a constant relative sd r gives r·K̄.
void TestSpectra::sdFullyCorrelated()
{
    const KermaCurve curve = lungCurve();
    for (const char* text : { "thermal", "watt:0.988,2.249", "lethargy:1e-6,1", "mono:14.1", "mono:13.5" }) {
        // The sd is relative and has one entry per point of the curve.
        const FoldResult r = folded(curve, form(QString::fromLatin1(text)), QVector<double>(curve.size(), 0.02));
        // Correlated errors add linearly, so a common 2% stays 2% of the average. Independent
        // errors would add in quadrature: two equal contributions would give about 1.41%.
        QVERIFY2(r.sd && close(*r.sd, 0.02 * r.average, 1e-9), text);
    }
    QVERIFY(!folded(curve, form(QStringLiteral("thermal"))).sd);
    // Three values cannot be matched to the curve's points, so the fold is refused instead of
    // dropping the sd.
    auto wrong = fold(curve, form(QStringLiteral("thermal")), QVector<double>(3, 0.02));
    QVERIFY(std::holds_alternative<FoldError>(wrong));
    QCOMPARE(std::get<FoldError>(wrong).kind, FoldError::Kind::SdMismatch);
}

// A shipped computed table has its composition's sd; a tissue table and an
// edited computed table have none.
void TestSpectra::computedTableSd()
{
    auto read = readKermaTable(QStringLiteral(FLUVANE_SOURCE_DIR "/Data-B/Water.csv"));
    QVERIFY(std::holds_alternative<KermaTable>(read));
    // A reference into read, which must stay alive and unchanged while water is used.
    const KermaTable& water = std::get<KermaTable>(read);
    QVector<double> e(water.energies.cbegin(), water.energies.cend()), k(water.kermas.cbegin(), water.kermas.cend());
    QString why;
    // The leading :: is needed because inside the class the plain name means this test slot, not
    // the free function.
    const std::optional<TableSd> sd = ::computedTableSd(water.title, e, k, &why);
    // One reason alone leads to a skip; with another reason the test goes on and fails below,
    // showing it.
    if (!sd && why.contains(QStringLiteral("no mixture tables")))
        QSKIP("this build has no elemental table");
    QVERIFY2(sd, qPrintable(why));
    QCOMPARE(sd->relativeSd.size(), e.size());
    QCOMPARE(sd->composition, QStringLiteral("H:0.111898;O:0.888102"));
    for (const double r : sd->relativeSd)
        QVERIFY(r > 0 && r < 1);
    // A table of its own title, with its composition from the sidecar file beside it.
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("Mine.csv"));
    // Before the sidecar exists this title yields no sd. Mine.csv itself is not created: the path
    // serves to locate the sidecar.
    QVERIFY(!::computedTableSdOfFile(own, QStringLiteral("Mine (computed, rough)"), e, k));
    QFile sidecar(compositionSidecarPath(own));
    QVERIFY(sidecar.open(QIODevice::WriteOnly));
    sidecar.write(compositionSidecarText({ QStringLiteral("H"), QStringLiteral("O") }, { 0.111898, 0.888102 }));
    // Closing writes out the buffered bytes before the next call reads the file.
    sidecar.close();
    const auto ownSd = ::computedTableSdOfFile(own, QStringLiteral("Mine (computed, rough)"), e, k, &why);
    QVERIFY2(ownSd, qPrintable(why));
    QCOMPARE(ownSd->relativeSd, sd->relativeSd);
    // k is changed in place, so the comparisons that need the shipped kermas must come before this
    // line. One point raised by 10% is enough for the table to be refused.
    k[40] *= 1.1;
    QVERIFY(!::computedTableSd(water.title, e, k, &why));
    QVERIFY(why.contains(QStringLiteral("not those of its composition")));
    const KermaTable l = lung();
    QVERIFY(!::computedTableSd(l.title, e, k));
}

// E·φ(E) normalised over ln E, against the closed forms at one energy each.
void TestSpectra::densities()
{
    const double kT = 2.53e-8;
    // The density is t²·e^−t with t = E/kT, and ∫ t·e^−t dt = 1, so at t = 1 it is e^−1 ≈ 0.368.
    QVERIFY(close(form(QStringLiteral("thermal")).lethargyDensity(kT), std::exp(-1.0), 1e-9));
    // The density is t^1.5·e^−t / Γ(3/2), which at t = 1 is about 0.415.
    QVERIFY(close(form(QStringLiteral("fission:1.42")).lethargyDensity(1.42), std::exp(-1.0) / (SqrtPi / 2), 1e-9));
    const double a = 0.988, b = 2.249;
    // The numerator is E·exp(−E/a)·sinh(√(b·E)) at E = a. The divisor is the integral of the
    // spectrum over E, √(π·a³·b)/2 · exp(a·b/4). About 0.766 / 2.275 gives 0.337.
    const double watt = a * std::exp(-1.0) * std::sinh(std::sqrt(a * b))
        / (std::sqrt(std::acos(-1.0) * a * a * a * b) / 2 * std::exp(a * b / 4));
    QVERIFY(close(form(QStringLiteral("watt:0.988,2.249")).lethargyDensity(a), watt, 1e-9));
    const Spectrum flat = form(QStringLiteral("lethargy:1e-6,1"));
    // A flat density spread over ln(1e6) ≈ 13.8 has height about 0.0724 inside its limits.
    QVERIFY(close(flat.lethargyDensity(1e-3), 1 / std::log(1e6), 1e-12));
    QCOMPARE(flat.lethargyDensity(2.0), 0.0);
    const Spectrum line = form(QStringLiteral("mono:14.1"));
    QCOMPARE(line.lineEnergy(), std::optional<double>(14.1));
    // A line has no finite density, so the result is 0 even at 14.1 itself; code that draws or
    // integrates must ask lineEnergy for it.
    QCOMPARE(line.lethargyDensity(QVector<double> { 14.1, 1.0 }), (QVector<double> { 0.0, 0.0 }));
    const Spectrum thermal = form(QStringLiteral("thermal"));
    // The limits must enclose the bulk without reaching absurdly far: above 10 kT there is still
    // 11·e^−10 ≈ 5e-4 of the fluence, above 100 kT practically none.
    QVERIFY(thermal.lowEnergy() < kT && thermal.highEnergy() > 10 * kT && thermal.highEnergy() < 100 * kT);
}

void TestSpectra::forms()
{
    QStringList names;
    for (const SpectrumFormInfo& f : spectrumForms())
        names.append(f.name);
    // The order matters: the next check takes thermal by index 1, and the refusal of an unknown
    // form lists the names in this order.
    QCOMPARE(names.join(u','), QStringLiteral("mono,thermal,fission,watt,lethargy"));
    QCOMPARE(spectrumForms()[1].parameters.constFirst().defaultValue, std::optional<double>(2.53e-8));
    QVERIFY(isSpectrumForm(QStringLiteral("mono:1")));
    QVERIFY(isSpectrumForm(QStringLiteral("thermal")));
    // A leading "./" keeps a path that resembles a form from being taken for one.
    QVERIFY(!isSpectrumForm(QStringLiteral("./mono:1")));
    QCOMPARE(form(QStringLiteral("thermal")).parameters(), QVector<double> { 2.53e-8 });
    QCOMPARE(form(QStringLiteral("watt:0.988,2.249")).description(),
        QStringLiteral("Watt fission spectrum, φ(E) ∝ exp(−E/a)·sinh(√(b·E)), a = 0.988 MeV, b = 2.249 1/MeV"));
}

// Each refusal names where: a form's parameter, a file's line and field.
void TestSpectra::refusals_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    // Typed text has no lines, so line is 0. Fields count from 1, and 0 means that no single
    // parameter is at fault.
    auto typed = [](const char* tag, const char* text, int field, const char* message) {
        QTest::newRow(tag) << false << QByteArray(text) << 0 << field << QString::fromUtf8(message);
    };
    auto file = [](const char* tag, const QByteArray& text, int line, int field, const char* message) {
        QTest::newRow(tag) << true << text << line << field << QString::fromUtf8(message);
    };
    typed("unknown form", "gauss:1", 0,
        "gauss:1: unknown spectrum form \"gauss\"; the forms are mono, thermal, fission, watt, lethargy");
    typed("missing parameter", "watt:0.988", 2, "watt:0.988: parameter 2 (b) is missing");
    typed("missing only parameter", "mono", 1, "mono: parameter 1 (E) is missing");
    // The comma splits 1,42 into two parameters, and the reported field is the first one too many.
    typed("decimal comma", "fission:1,42", 2,
        "fission:1,42: fission takes 1 parameter(s) separated by commas, 2 given (\".\" is the decimal point)");
    typed("not a number", "mono:1.5MeV", 1, "mono:1.5MeV: parameter 1 (E) is not a number: \"1.5MeV\"");
    // A NaN is neither below nor above zero, so a sign check alone could let it through.
    typed("nan", "thermal:nan", 1, "thermal:nan: parameter 1 (kT) is not a number: \"nan\"");
    typed("empty", "thermal:", 1, "thermal:: parameter 1 (kT) is empty");
    typed("zero energy", "mono:0", 1, "mono:0: parameter 1 (E) is not positive: 0");
    typed("negative", "fission:-1.42", 1, "fission:-1.42: parameter 1 (T) is not positive: -1.42");
    // 1e999 is beyond the largest double, about 1.8e308, and gets its own message, apart from text
    // that is no number.
    typed("overflow", "mono:1e999", 1, "mono:1e999: parameter 1 (E) is not a finite number");
    typed("watt too narrow", "watt:1000,20", 2,
        "watt:1000,20: parameter 2 (b): a·b is 20000, above 10000 (a spectrum narrower than this program integrates)");
    typed("lethargy reversed", "lethargy:2,1", 2, "lethargy:2,1: parameter 2 (E2) is not above E1: 1 ≤ 2");

    file("non-number", "1,2,3\n2,3,x\n", 2, 3, "f.txt:2: field 3 (fluence) is not a number: \"x\"");
    // The first line sets the count of fields for the rest. A decimal comma shows as a fourth
    // field, and since no one field is wrong the field is 0.
    file("decimal comma in a file", "1,2,3\n2,3,1,5\n", 2, 0,
        "f.txt:2: has 4 field(s), the lines before have 3 (E_low, E_high, fluence)");
    file("negative fluence", "# groups\n1 2 -3\n", 2, 3, "f.txt:2: field 3 (fluence) is negative: -3");
    file("nan fluence", "1 2 nan\n", 1, 3, "f.txt:1: field 3 (fluence) is not a number: \"nan\"");
    file("low not below high", "1,2,3\r\n2,2,1\r\n", 2, 2, "f.txt:2: field 2 (E_high) is not above E_low: 2 ≤ 2");
    file("overlap", "1,2,3\n5,6,1\n1.5,3,1\n", 3, 1,
        "f.txt:3: field 1 (E_low): the group 1.5 to 3 MeV overlaps the group of line 1 (1 to 2 MeV)");
    file("no positive fluence", "1,2,0\n2,3,0\n", 0, 0, "f.txt: no group has a positive fluence");
    file("zero energy", "0,2,1\n", 1, 1, "f.txt:1: field 1 (E_low) is not positive: 0");
    file("empty field", "1,,2\n", 1, 2, "f.txt:1: field 2 (E_high) is empty");
    file("one field", "1\n", 1, 0,
        "f.txt:1: has 1 field(s); a line is a group \"E_low, E_high, fluence\" or a histogram bin \"E_upper, "
        "fluence\"");
    file("empty file", "# nothing\n\n", 0, 0, "f.txt: holds no group");
    file("histogram not rising", "1e-9 0\n1e-3 5\n1e-4 2\n", 3, 1,
        "f.txt:3: field 1 (E_upper) is not above the edge of line 2: 1e-04 ≤ 0.001");
    // Two columns make a histogram, where n edges give n − 1 bins, so one edge leaves nothing to
    // average over.
    file("histogram of one edge", "1e-9 0\n", 0, 0, "f.txt: holds only the lowest edge, no bin");
}

void TestSpectra::refusals()
{
    QFETCH(bool, file);
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, message);
    // "f.txt" serves as the name in messages; no such file is opened, since the parser is given
    // the bytes.
    auto parsed = file ? parseSpectrumFile(text, QStringLiteral("f.txt")) : parseSpectrumForm(QString::fromUtf8(text));
    QVERIFY(std::holds_alternative<SpectrumError>(parsed));
    const SpectrumError& e = std::get<SpectrumError>(parsed);
    QCOMPARE(e.message(), message);
    QCOMPARE(e.line, line);
    QCOMPARE(e.field, field);
    // unreadable marks a file that could not be read, as files() checks, not bad content.
    QVERIFY(!e.unreadable);
}

// Files with CR LF, comments, blanks and tabs, and the histogram form, read
// from disk; each gives the groups it lists.
void TestSpectra::files_data()
{
    QTest::addColumn<QByteArray>("text");
    // The groups are flattened into triples so that one plain vector holds them, in rising energy
    // whatever their order in the text.
    QTest::addColumn<QVector<double>>("groups"); // low, high, fluence, ...
    QTest::newRow("CR LF, comments, mixed separators")
        << QByteArray("# E_low E_high fluence\r\n1e-3,\t1e-2 , 4 # a note\r\n\r\n1e-2 1e-1\t2\r\n")
        << QVector<double> { 1e-3, 1e-2, 4, 1e-2, 1e-1, 2 };
    QTest::newRow("groups out of order, lone CR")
        << QByteArray("2,3,1\r1,2,5\r") << QVector<double> { 1, 2, 5, 2, 3, 1 };
    // A value belongs to the bin ending at its energy: 5 goes to 1e-9 to 1e-3 and 2.5 to 1e-3 to
    // 1. The 7 has no bin beneath it, while the last bin stays although its fluence is 0.
    QTest::newRow("histogram: lowest edge first, its value ignored")
        << QByteArray("# energy tally\n1e-9  7\n1e-3  5\n1  2.5\n20 0\n")
        << QVector<double> { 1e-9, 1e-3, 5, 1e-3, 1, 2.5, 1, 20, 0 };
}

void TestSpectra::files()
{
    QFETCH(QByteArray, text);
    QFETCH(QVector<double>, groups);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("field.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    // The file is closed so that its contents are on disk before it is opened again for reading.
    f.close();
    auto parsed = spectrumFromText(f.fileName());
    if (auto* e = std::get_if<SpectrumError>(&parsed))
        QFAIL(qPrintable(e->message()));
    QVector<double> got;
    for (const SpectrumGroup& g : std::get<Spectrum>(parsed).groups())
        got << g.low << g.high << g.fluence;
    QCOMPARE(got, groups);

    auto missing = spectrumFromText(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(std::holds_alternative<SpectrumError>(missing) && std::get<SpectrumError>(missing).unreadable);
}

FLUVANE_TEST_APPLESS_MAIN(TestSpectra)
#include "tst_fields.moc"
