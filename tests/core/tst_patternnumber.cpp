// FormatNumber under the three patterns of the viewer: the worked examples of
// the table-file format and the extra rows (three-digit exponents, zero, rounding carries).
#include "patternnumber.h"
#include "testmain.h"

#include <QLocale>
#include <QTest>

#include <clocale>

#include <cmath>
#include <limits>

// The "0.000####" text of the two huge rows: their shortest digits, then zeros up to the point.
static QString longDensity(double value)
{
    // Comparing doubles with == is exact here, as the row passes the same literal. 2.5E+200 has
    // 201 digits before the point: 25 and then 199 zeros.
    if (value == 2.5E+200)
        return QStringLiteral("25") + QString(199, u'0') + QStringLiteral(".000");
    // Any other value gets the text of the largest double, 17 digits and 292 zeros, so a further
    // huge row with an empty density text needs a branch of its own here.
    return QStringLiteral("17976931348623157") + QString(292, u'0') + QStringLiteral(".000");
}

class TestFormatNumber : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void patterns_data();
    void patterns();
    void otherPatterns_data();
    void otherPatterns();
    void decimalPointIgnoresLocale();
};

void TestFormatNumber::patterns_data()
{
    // QFETCH looks these columns up by name and type, so a renamed column must be renamed in
    // patterns() too.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("kerma");
    QTest::addColumn<QString>("density");

    auto row = [](const char* tag, double value, const char* energy, const char* kerma, const char* density) {
        QTest::newRow(tag) << value << QString::fromUtf8(energy) << QString::fromUtf8(kerma)
                           << QString::fromUtf8(density);
    };
    // An empty density text stands for the long one that longDensity() spells out.
    // The worked examples of the table-file format, in their order.
    row("2.53E-08", 2.53E-08, "  2.53E-08", "   2.53E-08", "0.000");
    // The blanks in front belong to the pattern, two for energy and three for kerma. They don't
    // shrink when the number gets longer, as the three-digit exponents and negative rows show.
    row("29", 29, "  2.90E+01", "   2.90E+01", "29.000");
    row("1", 1, "  1.00E+00", "   1.00E+00", "1.000");
    row("1.2345E-13", 1.2345E-13, "  1.23E-13", "   1.23E-13", "0.000");
    // 9.996 rounds to 10.00 at two decimals, so the mantissa becomes 1.00 and the exponent goes
    // from -09 to -08.
    row("9.996E-09 rounds up to the next power", 9.996E-09, "  1.00E-08", "   1.00E-08", "0.000");
    row("0", 0, "  0.00E+00", "   0.00E+00", "0.000");
    row("1.05", 1.05, "  1.05E+00", "   1.05E+00", "1.050");
    row("1.2345", 1.2345, "  1.23E+00", "   1.23E+00", "1.2345");
    // Seven decimals at most: 0.0012047|9 rounds up to 0.0012048.
    row("0.00120479", 0.00120479, "  1.20E-03", "   1.20E-03", "0.0012048");
    row("1.12345678", 1.12345678, "  1.12E+00", "   1.12E+00", "1.1234568");
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Rounding the shortest decimal digits sees an exact half and gives 2.68.
    row("2.675 rounds on its decimal digits", 2.675, "  2.68E+00", "   2.68E+00", "2.675");
    // Extra rows.
    row("three-digit exponent 1.5E-100", 1.5E-100, "  1.50E-100", "   1.50E-100", "0.000");
    row("three-digit exponent 2.5E+200", 2.5E+200, "  2.50E+200", "   2.50E+200", "");
    // The sign of a zero is dropped in all three patterns.
    row("negative zero", -0.0, "  0.00E+00", "   0.00E+00", "0.000");
    row("1.5E-15 pads its decimals", 1.5E-15, "  1.50E-15", "   1.50E-15", "0.000");
    row("9.995 carries into the integer", 9.995, "  1.00E+01", "   1.00E+01", "9.995");
    // The carry runs through all seven decimals and both integer digits. The optional zeros then
    // go, but the three required decimals stay: 100.000.
    row("99.99999995 carries twice", 99.99999995, "  1.00E+02", "   1.00E+02", "100.000");
    row("0.00049999995 rounds into the 4th decimal", 0.00049999995, "  5.00E-04", "   5.00E-04", "0.0005");
    row("0.00000005 rounds up to the 7th decimal", 0.00000005, "  5.00E-08", "   5.00E-08", "0.0000001");
    // The energy text equals that of the row above, since 4.999 rounds to 5.00, but the density
    // cuts at 0.0000000|4999 and falls to zero.
    row("0.00000004999 rounds down to zero", 0.00000004999, "  5.00E-08", "   5.00E-08", "0.000");
    row("hydrogen density 8.3748E-05", 8.3748E-05, "  8.37E-05", "   8.37E-05", "0.0000837");
    row("1.005 is 1.005 not 1.00499...", 1.005, "  1.01E+00", "   1.01E+00", "1.005");
    row("1E+10", 1E+10, "  1.00E+10", "   1.00E+10", "10000000000.000");
    // The shortest digits are a single 5, padded to 5.00. Rounding the longer literal would give
    // 4.94 instead.
    row("smallest subnormal, shortest digits 5E-324", 4.9406564584124654E-324, "  5.00E-324", "   5.00E-324", "0.000");
    row("largest double", 1.7976931348623157E+308, "  1.80E+308", "   1.80E+308", "");
    // The minus sign comes after the pattern's blanks, not before them.
    row("negative -1.5E-15", -1.5E-15, "  -1.50E-15", "   -1.50E-15", "0.000");
    row("negative -2.675", -2.675, "  -2.68E+00", "   -2.68E+00", "-2.675");
    row("negative -0.00000004 rounds to zero without a sign", -0.00000004, "  -4.00E-08", "   -4.00E-08", "0.000");
}

void TestFormatNumber::patterns()
{
    QFETCH(double, value);
    QFETCH(QString, energy);
    QFETCH(QString, kerma);
    QFETCH(QString, density);

    QCOMPARE(FormatNumber(value, NumberPatterns::Energy), energy);
    QCOMPARE(FormatNumber(value, NumberPatterns::Kerma), kerma);
    // Filled in before the comparison, so an empty text in the table never means that empty output
    // is expected.
    if (density.isEmpty())
        density = longDensity(value);
    QCOMPARE(FormatNumber(value, NumberPatterns::Density), density);
}

void TestFormatNumber::otherPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // A half rounds away from zero: 2.5 gives 3, where rounding to even would give 2.
    QTest::newRow("no decimals") << 2.5 << QStringLiteral("0") << QStringLiteral("3");
    // With no decimal left to show, the point goes as well.
    QTest::newRow("optional decimals all zero") << 2.0 << QStringLiteral("0.##") << QStringLiteral("2");
    QTest::newRow("two integer digits") << 5.0 << QStringLiteral("00.0") << QStringLiteral("05.0");
    QTest::newRow("no integer digit") << 0.5 << QStringLiteral("#.00") << QStringLiteral(".50");
    // E- writes a sign only for negative exponents, while E+ writes one for both, as in the row
    // with three exponent digits.
    QTest::newRow("E- has no plus") << 1500.0 << QStringLiteral("0.0E-00") << QStringLiteral("1.5E03");
    QTest::newRow("lower-case e") << 0.015 << QStringLiteral("0.00e+0") << QStringLiteral("1.50e-2");
    QTest::newRow("three exponent digits") << 1.0 << QStringLiteral("0.0E+000") << QStringLiteral("1.0E+000");
    QTest::newRow("text after the number") << 1.05 << QStringLiteral("0.00 g/cm3") << QStringLiteral("1.05 g/cm3");
    // Values that aren't finite skip the digit layout but keep the pattern's leading blanks: two
    // for energy, none for density, three for kerma.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << NumberPatterns::Energy
                              << QStringLiteral("  inf");
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << NumberPatterns::Density
                                    << QStringLiteral("-inf");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << NumberPatterns::Kerma
                         << QStringLiteral("   nan");
}

void TestFormatNumber::otherPatterns()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(FormatNumber(value, pattern), expected);
}

void TestFormatNumber::decimalPointIgnoresLocale()
{
    // Qt's default locale and the C library's locale are separate settings, so both are switched
    // to German, which writes a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = setlocale(LC_ALL, nullptr);
    // A later setlocale() call may overwrite the string behind the returned pointer, so the name
    // is copied before the locale changes.
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    setlocale(LC_ALL, "de_DE.UTF-8");

    QCOMPARE(FormatNumber(1.05, NumberPatterns::Density), QStringLiteral("1.050"));
    QCOMPARE(FormatNumber(2.53E-08, NumberPatterns::Energy), QStringLiteral("  2.53E-08"));

    setlocale(LC_ALL, saved.constData());
    QLocale::setDefault(QLocale::c());
}

FLUVANE_TEST_GUILESS_MAIN(TestFormatNumber)
#include "tst_patternnumber.moc"
