// The elemental table's reader, the mixture rule with its accuracy and
// warnings, the written table and the file name a title gives; with the real
// elemental factors (when the build carries them) against the shipped tables.
#include "chemicalformula.h"
#include "elementtable.h"
#include "kermatablefile.h"
#include "kermatablewriter.h"
#include "massfractions.h"
#include "mixture.h"
#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Takes elemental kerma factors from text to a finished table: two tab-separated texts are parsed
// into an ElementTable, a composition is mixed over it, and the Mixture is written as CSV and read
// back. The refusal tests damage one line of a good fixture and compare the whole message, so
// wording, line and field numbers are part of what is checked. Expected mixture values are
// recomputed in the tests from the table's own factors and deviations. Titles, their marks, file
// names and densities are checked apart from any table. The last test mixes the factors built into
// the program and compares the result with shipped tissue tables.
const QString FixtureDir = QStringLiteral(FLUVANE_FIXTURE_DIR);
const QString SourceDir = QStringLiteral(FLUVANE_SOURCE_DIR);

// A missing fixture ends the whole run through qFatal, so callers can use the bytes without a
// check and no test mistakes an absent file for an empty table.
QByteArray fixture(const char* name)
{
    QFile file(FixtureDir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The file is read at the first call and kept for the rest of the run. Callers get a reference to
// the shared bytes, so a test that needs a damaged text must work on a copy, as withLine and
// withoutLine do.
const QByteArray& factorFixture()
{
    static const QByteArray bytes = fixture("kerma-elements-fixture.tsv");
    return bytes;
}

const QByteArray& covarianceFixture()
{
    static const QByteArray bytes = fixture("kerma-elements-cov-fixture.tsv");
    return bytes;
}

// The names "f.tsv" and "c.tsv" are labels for messages, not paths; the refusal tests expect the
// same two. A fixture that does not parse ends the run here, so the later std::get cannot meet the
// error alternative.
ElementTable fixtureTable()
{
    auto parsed
        = ElementTable::parse(factorFixture(), QStringLiteral("f.tsv"), covarianceFixture(), QStringLiteral("c.tsv"));
    if (auto* error = std::get_if<ElementTableError>(&parsed))
        qFatal("%s", qPrintable(error->message()));
    return std::get<ElementTable>(std::move(parsed));
}

// Meant for fractions known to parse: std::get throws std::bad_variant_access if the parser
// returned an error instead. Commas, blanks, colons and semicolons all occur as separators in the
// texts given to it.
Composition composition(const QString& fractions) { return std::get<Composition>(parseMassFractions(fractions)); }

// A line of the text replaced by another (1-based line number).
QByteArray withLine(const QByteArray& text, int line, const QByteArray& replacement)
{
    // The line must exist in the text. Splitting and joining at the same character keeps a final
    // line feed, because split leaves an empty last element for it.
    QList<QByteArray> lines = text.split('\n');
    lines[line - 1] = replacement;
    return lines.join('\n');
}

QStringList names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* name : list)
        result << QString::fromLatin1(name);
    return result;
}

// Later lines move up by one, so a message about them would carry a number one smaller than in the
// fixture.
QByteArray withoutLine(const QByteArray& text, int line)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeAt(line - 1);
    return lines.join('\n');
}

}

class TestMixture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slots in the order declared here. One named like a test with _data added
    // is not run as a test but fills the rows its partner fetches.
    void fixtureReads();
    void tableRefused_data();
    void tableRefused();
    void readFromDevices();
    void undeterminedList();
    void mixtureRule();
    void accuracyAndWarnings();
    void mixtureRefused_data();
    void mixtureRefused();
    void zeroElementalFactorsNamed_data();
    void zeroElementalFactorsNamed();
    void tableText();
    void titleChecks_data();
    void titleChecks();
    void computedMark_data();
    void computedMark();
    void roughMark_data();
    void roughMark();
    void fileNames_data();
    void fileNames();
    void fileNamesRefused_data();
    void fileNamesRefused();
    void densityChecks();
    void tissueReproducedFromItsComposition_data();
    void tissueReproducedFromItsComposition();
};

void TestMixture::fixtureReads()
{
    const ElementTable table = fixtureTable();
    // The order of the header's columns is also the element index taken by factor, sd and
    // covariance: H is 0, C 1, N 2, O 3, Na 4 and Ar 5. The last index of each is the energy
    // point.
    QCOMPARE(table.symbols(), names({ "H", "C", "N", "O", "Na", "Ar" }));
    QCOMPARE(table.pointCount(), 117);
    QCOMPARE(table.energies().front(), 2.53E-08);
    QCOMPARE(table.energies().back(), 29.0);
    QCOMPARE(table.factor(0, 0), 4.0E-15);
    QCOMPARE(table.sd(0, 0), 4.0E-17);
    // A factor of zero is accepted by the parser. The mixture tests rely on this one: argon alone
    // has no positive kerma at the first energy.
    QCOMPARE(table.factor(5, 0), 0.0);
    // The file holds each pair once, with the element that comes first in the header written
    // first, yet the table must answer for both orders.
    QCOMPARE(table.covariance(0, 1, 0), table.covariance(1, 0, 0));
    QCOMPARE(table.covariance(0, 1, 0), 4.0E-35); // 0.5 · sd_H · sd_C
}

void TestMixture::tableRefused_data()
{
    QTest::addColumn<QByteArray>("factors");
    QTest::addColumn<QByteArray>("covariance");
    QTest::addColumn<QString>("message");
    // Each row damages one of the two texts and passes the other unchanged, so the refusal can
    // come from one place. Lines and fields count from 1 in the messages and in withLine, but from
    // 0 in split('\n').at().
    const QByteArray& f = factorFixture();
    const QByteArray& c = covarianceFixture();
    // The header is the third line. It is copied before each replace because QByteArray::replace
    // changes the array it is called on.
    const QByteArray header = f.split('\n').at(2);
    QTest::newRow("header without energy column")
        << withLine(f, 3, QByteArray(header).replace("energy_MeV", "E")) << c
        << QStringLiteral("f.tsv, line 3, field 1: the header must start with \"energy_MeV\"");
    QTest::newRow("sd column misnamed") << withLine(f, 3, QByteArray(header).replace("sd_C", "sdC")) << c
                                        << QStringLiteral("f.tsv, line 3, field 5: \"sd_C\" expected after \"C\"");
    // A header is the energy and then pairs, so its field count is odd: 1 + 2 · 6 = 13. Without
    // the last sd column 12 remain, and the message names no field because none of those left is
    // wrong by itself.
    QTest::newRow("element without sd column")
        << withLine(f, 3, QByteArray(header).replace("\tsd_Ar", "")) << c
        << QStringLiteral("f.tsv, line 3: the header must name each element followed by its sd column");
    // The replacement has capital letters O for the zeros. A reader that stopped at the first bad
    // character would take 4.04 and go on; the whole field has to be a number.
    QTest::newRow("field not a number") << withLine(
        f, 5, QByteArray(f.split('\n').at(4)).replace("4.040000E-15", "4.04OOOOE-15"))
                                        << c
                                        << QStringLiteral(
                                               "f.tsv, line 5, field 2: not a finite number: \"4.04OOOOE-15\"");
    QTest::newRow("negative factor") << withLine(
        f, 5, QByteArray(f.split('\n').at(4)).replace("4.040000E-15", "-4.040000E-15"))
                                     << c << QStringLiteral("f.tsv, line 5, field 2: negative");
    // Cutting at the last tab removes argon's sd value, which leaves 12 of the 13 fields.
    QTest::newRow("missing field") << withLine(f, 6, f.split('\n').at(5).left(f.split('\n').at(5).lastIndexOf('\t')))
                                   << c << QStringLiteral("f.tsv, line 6: 12 fields, 13 expected");
    QTest::newRow("energies not rising") << withLine(
        f, 5, QByteArray(f.split('\n').at(4)).replace("3.60E-08", "2.00E-08"))
                                         << c << QStringLiteral("f.tsv, line 5, field 1: the energy does not rise");
    // The rows left still rise and are each well formed, so just the count of 117 shows the loss,
    // and the message names no line.
    QTest::newRow("a row missing") << withoutLine(f, 60) << c << QStringLiteral("f.tsv: 116 energy rows, 117 expected");
    // A blank line between rows is refused rather than skipped, unlike in the list of undetermined
    // elements.
    QTest::newRow("empty line inside") << withLine(f, 60, QByteArray()) << c
                                       << QStringLiteral("f.tsv, line 60: empty line");
    QTest::newRow("covariance header") << f << withLine(c, 2, "energy\ta\tb\tcov")
                                       << QStringLiteral(
                                              "c.tsv, line 2: the header must be \"energy_MeV<TAB>a<TAB>b<TAB>cov\"");
    QTest::newRow("covariance of an unknown element")
        << f << withLine(c, 3, "2.53E-08\tH\tXx\t1.6E-33")
        << QStringLiteral("c.tsv, line 3, field 3: \"Xx\" is not an element of f.tsv");
    // H stands before C in the header, so the pair must be written (H, C). One fixed order means
    // that each pair has one possible line.
    QTest::newRow("covariance pair in the wrong order")
        << f << withLine(c, 4, "2.53E-08\tC\tH\t4.000000E-35")
        << QStringLiteral(
               "c.tsv, line 4, field 2: C comes after H in the header; pairs are written (a, b) with a first");
    QTest::newRow("covariance pair given twice")
        << f << withLine(c, 4, "2.53E-08\tH\tH\t1.6E-33")
        << QStringLiteral("c.tsv, line 4: the pair (H, H) is given twice at this energy");
    // Every pair has to be given at an energy. A gap is refused and not read as zero correlation,
    // which would quietly change the accuracy of a mixture.
    QTest::newRow("covariance pair missing")
        << f << withoutLine(c, 4) << QStringLiteral("c.tsv: no covariance of (H, C) at 2.53E-08 MeV");
    // 2.54E-08 lies between the first two energies, 2.53E-08 and 3.60E-08. The covariance text
    // must use the grid of the factors, not one of its own.
    QTest::newRow("covariance energy off the grid")
        << f << withLine(c, 4, "2.54E-08\tH\tC\t4.000000E-35")
        << QStringLiteral("c.tsv, line 4, field 1: energy 2.54E-08 is not the next energy of f.tsv");
    // The pair (H, H) is a variance, the square of sd_H: (4.0E-17)² = 1.6E-33. Its square root is
    // needed later, so it cannot be below zero.
    QTest::newRow("negative variance") << f << withLine(c, 3, "2.53E-08\tH\tH\t-1.6E-33")
                                       << QStringLiteral("c.tsv, line 3, field 4: a variance is negative");
    QTest::newRow("covariance value missing")
        << f << withLine(c, 3, "2.53E-08\tH\tH") << QStringLiteral("c.tsv, line 3: 3 fields, 4 expected");
}

void TestMixture::tableRefused()
{
    QFETCH(QByteArray, factors);
    QFETCH(QByteArray, covariance);
    QFETCH(QString, message);
    const auto parsed = ElementTable::parse(factors, QStringLiteral("f.tsv"), covariance, QStringLiteral("c.tsv"));
    QVERIFY(std::holds_alternative<ElementTableError>(parsed));
    QCOMPARE(std::get<ElementTableError>(parsed).message(), message);
}

void TestMixture::readFromDevices()
{
    // The buffers are handed over unopened, as the file is further down: read opens the devices
    // itself.
    QBuffer factors;
    factors.setData(factorFixture());
    QBuffer covariance;
    covariance.setData(covarianceFixture());
    const auto read = ElementTable::read(factors, QStringLiteral("f"), covariance, QStringLiteral("c"));
    QVERIFY(std::holds_alternative<ElementTable>(read));
    QCOMPARE(std::get<ElementTable>(read).symbols().size(), 6);

    QFile missing(FixtureDir + QStringLiteral("/no-such-file.tsv"));
    QBuffer other;
    other.setData(covarianceFixture());
    // The second device is good, so the failure belongs to the first. The message uses the name
    // passed in, not the path.
    const auto failed = ElementTable::read(missing, QStringLiteral("no-such-file.tsv"), other, QStringLiteral("c"));
    QVERIFY(std::holds_alternative<ElementTableError>(failed));
    // What follows the colon is the system's own text, which differs between platforms and
    // languages, so just the beginning is compared.
    QVERIFY(std::get<ElementTableError>(failed).message().startsWith(
        QStringLiteral("no-such-file.tsv: cannot be opened: ")));
}

void TestMixture::undeterminedList()
{
    // A # starts a comment at the head of a line or after a symbol. Blanks and empty lines are
    // ignored, and the second Na is dropped while the first keeps its place.
    QCOMPARE(parseUndeterminedElements("# elements the data do not determine\nNa\n  Mg  \n\nS # sulphur\nNa\n"),
        names({ "Na", "Mg", "S" }));
    // This is the list the program itself carries. The checks ask for membership, so adding an
    // element other than H or O does not break them.
    const QStringList list = undeterminedElements();
    for (const char* symbol : { "Na", "Mg", "S", "K", "Fe", "Ar" })
        QVERIFY2(list.contains(QLatin1String(symbol)), symbol);
    QVERIFY(!list.contains(QStringLiteral("H")) && !list.contains(QStringLiteral("O")));
}

// k = Σ (w_i / W) · k_i, in composition order, to the last bit.
void TestMixture::mixtureRule()
{
    const ElementTable table = fixtureTable();
    const Composition water = composition(QStringLiteral("O 0.888102, H 0.111898"));
    const auto mixed = computeMixture(water, table, {});
    QVERIFY(std::holds_alternative<Mixture>(mixed));
    const Mixture& m = std::get<Mixture>(mixed);
    // The mixture keeps the order of the composition, O before H, although the table has H first.
    QCOMPARE(m.symbols, names({ "O", "H" }));
    QCOMPARE(m.kermas.size(), size_t(117));
    // The given fractions are divided by their sum, so they need not add up to exactly 1. The
    // expected value repeats the same operations in the same order, since a different order could
    // round differently.
    const double total = 0.888102 + 0.111898;
    for (int p = 0; p < 117; ++p) {
        const double expected = 0.888102 / total * table.factor(3, p) + 0.111898 / total * table.factor(0, p);
        QCOMPARE(m.kermas[size_t(p)], expected);
    }
    QCOMPARE(m.energies, table.energies());

    // A formula takes its weights from atomic weights and keeps the order in which the elements
    // are written, H before O. Those weights differ slightly from the six-digit fractions above,
    // hence a tolerance of 1e-4 instead of equality.
    const auto fromFormula
        = computeMixture(std::get<Composition>(parseChemicalFormula(QStringLiteral("H2O"))), table, {});
    const Mixture& f = std::get<Mixture>(fromFormula);
    QCOMPARE(f.symbols, names({ "H", "O" }));
    QVERIFY(std::fabs(f.kermas[0] / m.kermas[0] - 1.0) < 1e-4);
}

void TestMixture::accuracyAndWarnings()
{
    const ElementTable table = fixtureTable();
    // H 0.5, C 0.3, Na 0.2: H and C correlated with rho 0.5, Na undetermined.
    const auto mixed = computeMixture(
        composition(QStringLiteral("H 0.5 C 0.3 Na 0.2")), table, { QStringLiteral("Na"), QStringLiteral("Ar") });
    const Mixture& m = std::get<Mixture>(mixed);
    QCOMPARE(m.bands.size(), size_t(5));
    // Each band's two figures are worked out again here from the table's factors and deviations,
    // point by point, without asking the table for a covariance.
    for (const BandAccuracy& band : m.bands) {
        double worst = 0;
        double share = 0;
        for (int p = 0; p < 117; ++p) {
            const double e = table.energies()[size_t(p)];
            // The small slack keeps a point that lies on a band's limit inside it even if the two
            // numbers were rounded differently.
            if (e < band.band.lowMeV * (1 - 1e-9) || e > band.band.highMeV * (1 + 1e-9))
                continue;
            const double kH = table.factor(0, p), kC = table.factor(1, p), kNa = table.factor(4, p);
            const double k = 0.5 * kH + 0.3 * kC + 0.2 * kNa;
            const double sH = table.sd(0, p), sC = table.sd(1, p), sNa = table.sd(4, p);
            // The squares of the weights 0.5, 0.3 and 0.2 are 0.25, 0.09 and 0.04. The cross term
            // is 2 · w_H · w_C · rho · sH · sC = 0.15 · sH · sC; sodium has none, being
            // uncorrelated with the other two in the fixture.
            const double variance = 0.25 * sH * sH + 0.09 * sC * sC + 0.04 * sNa * sNa + 2 * 0.5 * 0.3 * 0.5 * sH * sC;
            // A band is described by its worst point, not by an average. The largest relative
            // deviation and the largest undetermined share are sought separately and may lie at
            // different energies.
            worst = std::max(worst, std::sqrt(variance) / k);
            share = std::max(share, 0.2 * kNa / k);
        }
        // The tolerance is wider than for the share below, because the program's covariances come
        // from rounded text while the expected ones use rho = 0.5 directly.
        QVERIFY2(std::fabs(band.relativeSd / worst - 1) < 1e-5, band.band.label);
        QVERIFY(std::fabs(band.undeterminedShare / share - 1) < 1e-12);
        QVERIFY(band.warns());
        // Argon was passed as undetermined too, but it is not in the composition and so must not
        // be named.
        QCOMPARE(band.undetermined, names({ "Na" }));
        QVERIFY(band.warning().startsWith(QStringLiteral("Na carries ")));
    }
    for (const BandAccuracy& band : m.bands)
        QVERIFY(
            band.worstEnergy >= band.band.lowMeV * (1 - 1e-9) && band.worstEnergy <= band.band.highMeV * (1 + 1e-9));

    // Below 1 % of the kerma there is no warning: 0.001 of Na beside hydrogen.
    const auto trace = computeMixture(composition(QStringLiteral("H 0.999 Na 0.001")), table, { QStringLiteral("Na") });
    for (const BandAccuracy& band : std::get<Mixture>(trace).bands) {
        QVERIFY(!band.warns());
        QVERIFY(band.warning().isEmpty());
    }
}

void TestMixture::mixtureRefused_data()
{
    QTest::addColumn<QString>("fractions");
    QTest::addColumn<QString>("message");
    // The position counts characters of the typed text from 1: in "H 0.5, Ca 0.5" the C of Ca is
    // the eighth. The message also lists the elements that do have factors.
    QTest::newRow("element without factor")
        << QStringLiteral("H 0.5, Ca 0.5")
        << QStringLiteral(
               "position 8: no elemental kerma factor for Ca (the data give factors for H, C, N, O, Na, Ar only)");
    // Argon's factor is 0 at the first energy and nothing else is in the mixture, so the sum there
    // is 0. One such point is enough to refuse the whole composition.
    QTest::newRow("zero kerma at one energy")
        << QStringLiteral("Ar 1")
        << QStringLiteral("the tables leave the elemental kerma factor at 0 for Ar at 1 energy (2.53E-08 MeV), so the "
                          "computed kerma factor is not positive there");
    // Hydrogen's factor of 4.0E-15 at that energy is multiplied by a weight of 0, so it cannot
    // fill the gap.
    QTest::newRow("an element of no weight is not named")
        << QStringLiteral("H 0, Ar 1")
        << QStringLiteral("the tables leave the elemental kerma factor at 0 for Ar at 1 energy (2.53E-08 MeV), so the "
                          "computed kerma factor is not positive there");
}

// The fixture with oxygen's factor set to 0 at the points given (0-based):
// every element named whose own factor is zero where the mixture's is, with
// its runs of neighbouring energies; an element zero where another is not
// makes no refusal there.
void TestMixture::zeroElementalFactorsNamed_data()
{
    QTest::addColumn<QString>("fractions");
    QTest::addColumn<QString>("named"); // zeroFactorElements, "symbol points (energies)" joined by "; "
    QTest::addColumn<QString>("message"); // empty: not refused
    const QString tail = QStringLiteral(", so the computed kerma factor is not positive there");
    // Oxygen is zero at points 0, 1, 2 and 5. The first three are neighbours and are written as
    // one run, 2.53E-08 – 6.30E-08; point 5, 3.60E-07, stands alone. The count is of energies, 4,
    // not of runs.
    QTest::newRow("runs of one element") << QStringLiteral("O 1")
                                         << QStringLiteral("O 4 (2.53E-08 – 6.30E-08, 3.60E-07)")
                                         << QStringLiteral("the tables leave the elemental kerma factor at 0 for O at "
                                                           "4 energies (2.53E-08 – 6.30E-08, 3.60E-07 MeV)")
            + tail;
    // Argon is zero at point 0 only, so at points 1, 2 and 5 it makes up for oxygen. Just point 0
    // is left, and there both elements are to blame.
    QTest::newRow("two elements at the same energy")
        << QStringLiteral("Ar 0.5, O 0.5") << QStringLiteral("Ar 1 (2.53E-08); O 1 (2.53E-08)")
        << QStringLiteral("the tables leave the elemental kerma factor at 0 for Ar at 1 energy (2.53E-08 MeV) and for "
                          "O at 1 energy (2.53E-08 MeV)")
            + tail;
    // Hydrogen's share keeps the sum positive at the four points, so the mixture is accepted
    // although one of its factors is 0 there.
    QTest::newRow("another element fills in") << QStringLiteral("H 0.1, O 0.9") << QString() << QString();
}

void TestMixture::zeroElementalFactorsNamed()
{
    QFETCH(QString, fractions);
    QFETCH(QString, named);
    QFETCH(QString, message);
    QList<QByteArray> lines = factorFixture().split('\n');
    // Three lines come before the data, so point 0 is lines[3]. Field 0 is the energy and fields 1
    // to 6 are H, C and N with their deviations, which makes field 7 oxygen's factor. Its
    // deviation and covariances stay as they were, and the text still parses.
    for (const int point : { 0, 1, 2, 5 }) {
        QList<QByteArray> fields = lines[3 + point].split('\t');
        fields[7] = "0.000000E+00";
        lines[3 + point] = fields.join('\t');
    }
    auto parsed
        = ElementTable::parse(lines.join('\n'), QStringLiteral("f.tsv"), covarianceFixture(), QStringLiteral("c.tsv"));
    if (const auto* error = std::get_if<ElementTableError>(&parsed))
        QFAIL(qPrintable(error->message()));
    const auto mixed = computeMixture(composition(fractions), std::get<ElementTable>(parsed), {});
    // An empty message marks a row that must be accepted. There is then no error to take the
    // elements from, so the test ends here.
    if (message.isEmpty()) {
        QVERIFY(std::holds_alternative<Mixture>(mixed));
        return;
    }
    QVERIFY(std::holds_alternative<CompositionError>(mixed));
    const CompositionError& error = std::get<CompositionError>(mixed);
    QCOMPARE(error.message(), message);
    QStringList elements;
    // The error carries its zero factors as data as well as in the message. They are grouped by
    // element here and written in the short form of the row's second column.
    for (const ZeroFactorElement& e : zeroFactorElements(error.zeroFactors))
        elements << QStringLiteral("%1 %2 (%3)").arg(e.symbol).arg(e.points).arg(e.energies);
    QCOMPARE(elements.join(QStringLiteral("; ")), named);
}

void TestMixture::mixtureRefused()
{
    QFETCH(QString, fractions);
    QFETCH(QString, message);
    const auto mixed = computeMixture(composition(fractions), fixtureTable(), {});
    QVERIFY(std::holds_alternative<CompositionError>(mixed));
    QCOMPARE(std::get<CompositionError>(mixed).message(), message);
}

// The written table: CR LF on every line, the density as "%.6g", "%.2E,%.3E"
// pairs; read back by the viewer's reader it gives the same numbers.
void TestMixture::tableText()
{
    const ElementTable table = fixtureTable();
    const Mixture m
        = std::get<Mixture>(computeMixture(composition(QStringLiteral("H:0.111898,O:0.888102")), table, {}));
    // The comma, quotes and non-Latin characters must reach the first line unchanged as UTF-8: a
    // title is a whole line and gets no CSV quoting.
    const QString title = QStringLiteral("水 Water, \"liquid\" (computed)");
    const QByteArray text = kermaTableText(title, 1.0, m);
    QVERIFY(text.endsWith("\r\n"));
    // Dropping the final line feed keeps split from adding an empty last element. The carriage
    // returns stay on the lines and are checked below. 119 lines are the title, the density and
    // 117 energies.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    QCOMPARE(lines.size(), 119);
    for (const QByteArray& line : lines)
        QVERIFY(line.endsWith('\r') && line.count('\r') == 1);
    QCOMPARE(lines.at(0), title.toUtf8() + "\r");
    QCOMPARE(lines.at(1), QByteArray("1\r"));
    QCOMPARE(lines.at(2), QByteArray("2.53E-08,") + QByteArray::number(m.kermas[0], 'E', 3) + "\r");
    QCOMPARE(lines.at(118), QByteArray("2.90E+01,") + QByteArray::number(m.kermas[116], 'E', 3) + "\r");

    // Six significant digits without trailing zeros: 1.23456789 becomes 1.23457. Exponent form
    // starts below 1E-04, so 0.00106409 stays decimal and 8.3748E-05 does not.
    QCOMPARE(kermaTableText(title, 1.127, m).split('\n').at(1), QByteArray("1.127\r"));
    QCOMPARE(kermaTableText(title, 0.00106409, m).split('\n').at(1), QByteArray("0.00106409\r"));
    QCOMPARE(kermaTableText(title, 8.3748E-05, m).split('\n').at(1), QByteArray("8.3748e-05\r"));
    QCOMPARE(kermaTableText(title, 1.23456789, m).split('\n').at(1), QByteArray("1.23457\r"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QFile file(path);
    // Opened without QIODevice::Text, so that no platform turns the line feeds into something else
    // and doubles the carriage returns. Closing the file flushes it before the reader opens the
    // path.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kermaTableText(title, 1.127, m));
    file.close();
    const auto read = readKermaTable(path);
    // The condition inside the message matters: std::get for the error would throw if the table
    // had been read.
    QVERIFY2(std::holds_alternative<KermaTable>(read),
        qPrintable(
            std::holds_alternative<TableReadError>(read) ? std::get<TableReadError>(read).message() : QString()));
    const KermaTable& t = std::get<KermaTable>(read);
    QCOMPARE(t.title, title);
    QCOMPARE(t.density, 1.127);
    // Energies must come back equal, as two decimals hold the grid's values. A factor is rounded
    // to three decimals of a mantissa of at least 1, so it may be off by 0.0005 / 1 = 5e-4 at
    // most.
    for (int p = 0; p < 117; ++p) {
        QCOMPARE(t.energies[size_t(p)], table.energies()[size_t(p)]);
        QVERIFY(std::fabs(t.kermas[size_t(p)] / m.kermas[size_t(p)] - 1) < 5e-4);
    }
}

void TestMixture::titleChecks_data()
{
    // An empty problem means that the title is accepted; the test turns the empty optional into an
    // empty string to compare the two.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("problem");
    QTest::newRow("plain") << QStringLiteral("My plastic") << QString();
    QTest::newRow("Japanese") << QStringLiteral("ポリエチレン") << QString();
    QTest::newRow("markup stays text") << QStringLiteral("<img src=x><b>x</b>") << QString();
    QTest::newRow("empty") << QString() << QStringLiteral("the title is empty");
    QTest::newRow("blanks only") << QStringLiteral("  \t ") << QStringLiteral("the title is empty");
    QTest::newRow("line feed") << QStringLiteral(
        "a\nb") << QStringLiteral("the title holds a line end or control character (U+000A) at position 2");
    // Positions count characters, not UTF-16 units. The first character takes two units, yet the
    // carriage return after it is at position 2.
    QTest::newRow("carriage return after a character outside the BMP") << QStringLiteral(
        "\U0001F600\r") << QStringLiteral("the title holds a line end or control character (U+000D) at position 2");
    QTest::newRow("NUL") << QString(QStringLiteral("ab") + QChar(0) + QStringLiteral("c"))
                         << QStringLiteral("the title holds a line end or control character (U+0000) at position 3");
    // Unicode does not class U+2028 as a control character, but it separates lines, and the title
    // has to stay on one.
    QTest::newRow("line separator") << QStringLiteral(
        "a\u2028") << QStringLiteral("the title holds a line end or control character (U+2028) at position 2");
    // Half of a surrogate pair stands for no character and cannot be written as UTF-8, so it is
    // refused before any text is made of it.
    QTest::newRow("lone surrogate") << QString(QStringLiteral("ab") + QChar(0xD800))
                                    << QStringLiteral("the title is not valid text at position 3");
    // The title's own 4090 bytes would fit into 4096, so the limit covers more than the bare
    // title: with the 11 bytes of " (computed)" it comes to 4101.
    QTest::newRow("too long") << QStringLiteral("x").repeated(4090)
                              << QStringLiteral("the title is longer than 4096 bytes");
}

void TestMixture::titleChecks()
{
    QFETCH(QString, title);
    QFETCH(QString, problem);
    QCOMPARE(titleProblem(title).value_or(QString()), problem);
}

void TestMixture::computedMark_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");
    QTest::newRow("appended") << QStringLiteral("My plastic") << QStringLiteral("My plastic (computed)");
    QTest::newRow("trimmed first") << QStringLiteral("  My plastic ") << QStringLiteral("My plastic (computed)");
    QTest::newRow("already marked") << QStringLiteral("Water (computed)") << QStringLiteral("Water (computed)");
    // The word "computed" counts as the mark anywhere in the title and in any case, so nothing is
    // added to such a title.
    QTest::newRow("marked in other words")
        << QStringLiteral("A-150, Computed from elements") << QStringLiteral("A-150, Computed from elements");
    // It has to be a whole word: "Uncomputed" contains the letters but still gets the mark.
    QTest::newRow("a longer word is no mark")
        << QStringLiteral("Uncomputed") << QStringLiteral("Uncomputed (computed)");
}

void TestMixture::computedMark()
{
    QFETCH(QString, title);
    QFETCH(QString, written);
    QCOMPARE(computedTitle(title), written);
}

void TestMixture::roughMark_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");
    QTest::newRow("appended") << QStringLiteral(" C-552 ") << QStringLiteral("C-552 (computed, rough)");
    // A plain mark at the end is replaced, whatever its case, so a title never ends in two
    // brackets.
    QTest::newRow("in place of the mark")
        << QStringLiteral("Graphite (Computed)") << QStringLiteral("Graphite (computed, rough)");
    QTest::newRow("already marked") << QStringLiteral("PTFE (computed, rough)")
                                    << QStringLiteral("PTFE (computed, rough)");
    // The title already says that it is computed, so just the missing word is added.
    QTest::newRow("computed elsewhere") << QStringLiteral("Computed wax") << QStringLiteral("Computed wax (rough)");
    // "Rough" in the title's own words may describe the material, so it does not stand for the
    // mark.
    QTest::newRow("rough alone is no mark")
        << QStringLiteral("Rough wax") << QStringLiteral("Rough wax (computed, rough)");
}

void TestMixture::roughMark()
{
    QFETCH(QString, title);
    QFETCH(QString, written);
    QCOMPARE(computedTitle(title, true), written);
    // What recognises a computed table by its title sees this one too.
    if (!title.contains(QStringLiteral("omputed")))
        QVERIFY(written.contains(QStringLiteral(" (computed")));
    // When the full mark closes the title, it must not affect the file name: " C-552 " and "C-552
    // (computed, rough)" both give C-552.csv. A null pointer is passed because the reason for a
    // refusal is not wanted here.
    if (written.endsWith(QStringLiteral(" (computed, rough)")))
        QCOMPARE(tableFileName(written, nullptr), tableFileName(title, nullptr));
}

void TestMixture::fileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("mark dropped") << QStringLiteral("My plastic (computed)") << QStringLiteral("My plastic.csv");
    QTest::newRow("mark in any case") << QStringLiteral("Water (Computed)") << QStringLiteral("Water.csv");
    QTest::newRow("rough mark dropped") << QStringLiteral("C-552 (computed, rough)") << QStringLiteral("C-552.csv");
    QTest::newRow("mark elsewhere kept") << QStringLiteral("Computed water") << QStringLiteral("Computed water.csv");
    QTest::newRow("Japanese kept") << QStringLiteral("筋肉 (computed)") << QStringLiteral("筋肉.csv");
    // Each refused character becomes one underscore, with runs not merged, as "markup" below
    // shows: the "</" in the middle gives two. The same set is replaced on every platform, so a
    // table can be moved between them.
    QTest::newRow("slashes and Windows characters")
        << QStringLiteral("A/B\\C:D*E?F\"G<H>I|J") << QStringLiteral("A_B_C_D_E_F_G_H_I_J.csv");
    // U+202E reverses the direction in which the following text is shown, so a name holding it
    // would read differently from what it is. The .csv ending is added even where the title
    // already seems to have one.
    QTest::newRow("format character") << QStringLiteral("ab\u202Ecsv.exe") << QStringLiteral("ab_csv.exe.csv");
    // A leading dot would hide the file on Unix systems.
    QTest::newRow("leading dot") << QStringLiteral(".hidden") << QStringLiteral("_hidden.csv");
    // Windows drops trailing dots from a name, so they are removed beforehand.
    QTest::newRow("trailing dots") << QStringLiteral("Gel...") << QStringLiteral("Gel.csv");
    // Windows reserves these names in any case and also with an extension after them, so "NUL.txt"
    // needs the underscore as well. "CONSOLE" merely begins like one and stays.
    QTest::newRow("Windows device name") << QStringLiteral("con") << QStringLiteral("con_.csv");
    QTest::newRow("Windows device name with extension") << QStringLiteral("NUL.txt") << QStringLiteral("NUL.txt_.csv");
    QTest::newRow("device-like longer name") << QStringLiteral("CONSOLE") << QStringLiteral("CONSOLE.csv");
    QTest::newRow("markup") << QStringLiteral("<b>x</b>") << QStringLiteral("_b_x__b_.csv");
    // Each of the 83 characters takes 3 bytes in UTF-8: 249 + 2 + 4 for ".csv" = 255, exactly the
    // limit.
    QTest::newRow("255 bytes of Japanese") << QStringLiteral("あ").repeated(83) + QStringLiteral("ab")
                                           << QStringLiteral("あ").repeated(83) + QStringLiteral("ab.csv");
}

void TestMixture::fileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QString error;
    // The error text must stay empty on success.
    QCOMPARE(tableFileName(title, &error).value_or(QString()), name);
    QVERIFY(error.isEmpty());
    QVERIFY(name.toUtf8().size() <= 255);
}

void TestMixture::fileNamesRefused_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("the title \"\" leaves nothing to name a file with");
    // Once the mark is dropped nothing is left, and a file called just ".csv" is not made.
    QTest::newRow("the mark alone") << QStringLiteral("(computed)")
                                    << QStringLiteral("the title \"(computed)\" leaves nothing to name a file with");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("the title \".\" leaves nothing to name a file with");
    QTest::newRow("dot dot") << QStringLiteral("..")
                             << QStringLiteral("the title \"..\" leaves nothing to name a file with");
    QTest::newRow("dot dot, marked") << QStringLiteral(
        ".. (computed)") << QStringLiteral("the title \".. (computed)\" leaves nothing to name a file with");
    // Three underscores would be a possible name, but one without a character of the title says
    // nothing about the table, so it is refused.
    QTest::newRow("only refused characters")
        << QStringLiteral("/?*") << QStringLiteral("the title \"/?*\" leaves nothing to name a file with");
    // One byte more than the longest accepted row: 249 + 3 + 4 = 256. The name is refused, not
    // shortened.
    QTest::newRow("256 bytes") << QStringLiteral("あ").repeated(83) + QStringLiteral("abc")
                               << QStringLiteral(
                                      "the file name the title gives would be 256 bytes long; at most 255 are allowed");
}

void TestMixture::fileNamesRefused()
{
    QFETCH(QString, title);
    QFETCH(QString, error);
    QString why;
    // Failure gives an empty optional and fills the text. The message quotes the title as it was
    // given, mark included, not the form left after cleaning.
    QVERIFY(!tableFileName(title, &why));
    QCOMPARE(why, error);
}

void TestMixture::densityChecks()
{
    QVERIFY(!densityProblem(1.127));
    QVERIFY(!densityProblem(8.3748E-05));
    // NaN and infinity need a check of their own: NaN compares false with every number, so a test
    // for "not above zero" written as bad <= 0 lets it pass, and infinity is above zero.
    for (const double bad : { 0.0, -1.0, std::nan(""), HUGE_VAL })
        QVERIFY(densityProblem(bad));
    QCOMPARE(*densityProblem(-1.0), QStringLiteral("the density must be a positive finite number (g/cm³), not -1"));
}

// The tissue tables are mixture-rule sums over their compositions, so the
// elemental factors summed over a tissue's composition give its table back.
void TestMixture::tissueReproducedFromItsComposition_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fractions");
    // The fractions of each of the three tissues add up to 1.000, so the division by their sum
    // changes nothing beyond rounding.
    QTest::newRow("muscle") << QStringLiteral("Data-A/Muscle.csv")
                            << QStringLiteral(
                                   "H:0.102;C:0.143;N:0.034;O:0.710;Na:0.001;P:0.002;S:0.003;Cl:0.001;K:0.004");
    QTest::newRow("adipose") << QStringLiteral("Data-A/Adipose.csv")
                             << QStringLiteral("H:0.112;C:0.517;N:0.013;O:0.355;Na:0.001;S:0.001;Cl:0.001");
    QTest::newRow("cortical bone") << QStringLiteral("Data-A/Bone-cortical.csv")
                                   << QStringLiteral(
                                          "H:0.034;C:0.155;N:0.042;O:0.435;Na:0.001;Mg:0.002;P:0.103;S:0.003;Ca:0.225");
}

void TestMixture::tissueReproducedFromItsComposition()
{
    QFETCH(QString, file);
    QFETCH(QString, fractions);
    QString why;
    // A null pointer means that the build lacks the factors, and the text then says why. The test
    // is skipped in that case, not failed; otherwise the table is shared and must not be deleted
    // here.
    const ElementTable* table = ElementTable::embeddedShared(&why);
    if (!table)
        QSKIP(qPrintable(
            QStringLiteral("needs the elemental kerma factors, core/mixtures/elements/kerma-elements.tsv and "
                           "kerma-elements-cov.tsv, which this build lacks: ")
            + why));
    const auto mixed = computeMixture(composition(fractions), *table, undeterminedElements());
    QVERIFY2(std::holds_alternative<Mixture>(mixed),
        qPrintable(
            std::holds_alternative<CompositionError>(mixed) ? std::get<CompositionError>(mixed).message() : QString()));
    const Mixture& m = std::get<Mixture>(mixed);
    const auto shipped = readKermaTable(SourceDir + QLatin1Char('/') + file);
    QVERIFY(std::holds_alternative<KermaTable>(shipped));
    const KermaTable& t = std::get<KermaTable>(shipped);
    double worst = 0;
    for (int p = 0; p < 117; ++p) {
        // The factors are compared index by index, which means something only if both tables have
        // the same energy at each point.
        QCOMPARE(m.energies[size_t(p)], t.energies[size_t(p)]);
        // The largest relative deviation over all points decides, so one bad energy cannot be
        // hidden by many good ones.
        worst = std::max(worst, std::fabs(m.kermas[size_t(p)] / t.kermas[size_t(p)] - 1));
    }
    // Printed also when the test passes, so that a slow drift towards the limit can be seen.
    qInfo("%s: largest deviation %.3f %%", qPrintable(file), 100 * worst);
    // Leave-one-out bounds of a good unfolding: soft tissues within about 1 %, cortical bone 3 %.
    QVERIFY2(worst < (file.contains(QStringLiteral("Bone")) ? 0.03 : 0.011),
        qPrintable(QString::number(100 * worst) + QStringLiteral(" %")));
}

FLUVANE_TEST_GUILESS_MAIN(TestMixture)
#include "tst_mixture.moc"
