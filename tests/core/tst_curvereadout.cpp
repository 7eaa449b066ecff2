// Reading the plotted curves: the pointer readout's lines for three curves,
// the values table at typed energies and its copied text, ratios of curves to
// a reference and their copied text, and the ticks of the ratio axis.
#include "curvereadout.h"
#include "palette.h"
#include "ratioset.h"
#include "statedsd.h"

#include "testmain.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// Checks what is read off plotted kerma curves: values, ratios, standard deviations, their
// formatted text and the ticks of a ratio axis. Most curve tests start from threeCurves(), whose
// power laws give results that can be worked out by hand, build a CurveSet from it and compare the
// lines or table cells read from that set. The ratio series and their text are made from the plain
// curve vector instead, and the text and tick tests take bare numbers. Qt Test runs a slot once
// per row of the slot with the same name plus "_data". Each test builds its own curves, so none
// depends on another having run.
QStringList utf8(std::initializer_list<const char*> items)
{
    QStringList list;
    // The expected texts hold characters outside ASCII, such as "²" and "—", so the literals are
    // decoded as UTF-8.
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// The path is derived from the name, so curves with different names also have different paths. The
// vectors come in by value and are moved into the curve.
PlottedCurve curve(const QString& name, qint16 color, QVector<double> energies, QVector<double> kermas)
{
    PlottedCurve c;
    c.path = QStringLiteral("Data-A/") + name + QStringLiteral(".csv");
    c.name = name;
    c.colorIndex = color;
    c.energies = std::move(energies);
    c.kermas = std::move(kermas);
    return c;
}

// Muscle: slope 1 in log-log from 1 to 100 MeV. Lung: the same grid, twice
// muscle. Bone: from 10 to 1000 MeV only, four times muscle's line.
QVector<PlottedCurve> threeCurves()
{
    // Every curve is proportional to energy: muscle is 1e-15 × E, lung 2e-15 × E and bone 4e-15 ×
    // E, so bone at 30 MeV is 1.2e-13. A straight line in log-log between grid points therefore
    // gives the same simple product, for example 3e-15 for muscle at 3 MeV. Bone's grid also has
    // an energy the others lack (30) and reaches past their end, which the range and ratio tests
    // rely on.
    return {
        curve(QStringLiteral("Muscle"), ColorIndexes::Red, { 1, 10, 100 }, { 1e-15, 1e-14, 1e-13 }),
        curve(QStringLiteral("Lung"), ColorIndexes::Blue, { 1, 10, 100 }, { 2e-15, 2e-14, 2e-13 }),
        curve(QStringLiteral("Bone"), ColorIndexes::Black, { 10, 30, 1000 }, { 4e-14, 1.2e-13, 4e-12 }),
    };
}

}

class TestCurveReadout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A set made from the set before a change reads as one made afresh:
    // what it takes over is only what is still the same.
    void aSetMadeFromTheOneBeforeReadsAsAFreshOne()
    {
        // Flattens a set into strings so that two sets can be compared whole. The four energies
        // cover the cases of the fixture: 0.5 is below every curve, 3 is inside muscle and lung
        // only, 20 is inside all three, and 300 is inside bone only. A failed value is written
        // with its error kind, so two sets must also fail in the same way.
        const auto describe = [](const CurveSet& set) {
            QStringList out;
            for (int i = 0; i < set.size(); ++i) {
                QString line = set.name(i) + QLatin1Char(' ') + QString::number(set.colorIndex(i));
                for (double e : { 0.5, 3.0, 20.0, 300.0 }) {
                    const KermaValue v = set.valueAt(i, e);
                    line += v.ok() ? QStringLiteral(" %1").arg(v.value)
                                   : QStringLiteral(" error %1").arg(int(v.error->kind));
                    // A missing sd adds nothing to the line, so a set that lost or gained one
                    // reads differently.
                    const std::optional<double> sd = set.relativeSdAt(i, e);
                    line += sd ? QStringLiteral(" sd %1").arg(*sd) : QString();
                }
                out << line;
            }
            // The list from distinct() is part of the description too, so an index kept wrongly
            // from the former set shows up even when all values agree.
            for (int i : set.distinct())
                out << QString::number(i);
            return out;
        };
        QVector<PlottedCurve> curves = threeCurves();
        // One entry per curve. The changes below that add or replace curves adjust this list as
        // well, to keep the two the same length.
        CurveSds sds(3);
        CurveSet set(curves, sds);
        // The changes capture curves and sds by reference and build on one another, so their order
        // matters: the recoloured last curve is the copy of muscle appended just before, and the
        // mended table is the one broken in the step before it.
        const std::vector<std::pair<const char*, std::function<void()>>> changes {
            { "a curve appended",
                [&] {
                    curves.append(curves[0]);
                    sds.append(QVector<double>());
                } },
            { "the last recoloured", [&] { curves.last().colorIndex = ColorIndexes::DarkGreen; } },
            { "a curve's table broken",
                [&] {
                    // The energies no longer rise, so this step compares error results instead of
                    // values.
                    curves[1].energies = { 1, 100, 10 };
                } },
            { "the broken table mended",
                [&] {
                    curves[1].energies = { 1, 10, 100 };
                } },
            { "a stated sd found",
                [&] {
                    // One sd for each of muscle's three points. The copy of muscle at the end
                    // keeps its empty entry, so two curves with equal values now differ in their
                    // sd.
                    sds[0] = { 0.01, 0.02, 0.03 };
                } },
            { "renamed", [&] { curves[2].name = QStringLiteral("Cortical bone"); } },
            { "all cleared, others plotted",
                [&] {
                    // Goes from four curves to two and puts bone first, so an index in the former
                    // set no longer means the same curve. The bone here is a fresh one, without
                    // the new name given above.
                    curves = { threeCurves()[2], threeCurves()[1] };
                    sds = CurveSds(2);
                } },
        };
        for (const auto& [name, change] : changes) {
            change();
            // The set passed in as the former one is the result of the previous step, not a fresh
            // set, so a mistake in what is taken over can carry on into later steps. The set built
            // without a former one is the yardstick.
            set = CurveSet(curves, sds, set);
            QVERIFY2(describe(set) == describe(CurveSet(curves, sds)), name);
        }
    }
    void readoutLines_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("hasValue");
        // Muscle is 1e-15 × 3 and lung twice that. Bone starts at 10 MeV, so its line stays, with
        // a dash and hasValue false.
        QTest::newRow("between grid points, bone outside its range")
            << 3.0 << utf8({ "3.000E+00 MeV", "Muscle  3.000E-15 Gy m²", "Lung  6.000E-15 Gy m²", "Bone  —" })
            << QList<bool> { true, true, true, false };
        QTest::newRow("at a grid point of all three")
            << 10.0
            << utf8({ "1.000E+01 MeV", "Muscle  1.000E-14 Gy m²", "Lung  2.000E-14 Gy m²", "Bone  4.000E-14 Gy m²" })
            << QList<bool> { true, true, true, true };
        // Muscle and lung end at 100 MeV, while bone gives 4e-15 × 500 = 2e-12.
        QTest::newRow("above muscle and lung")
            << 500.0 << utf8({ "5.000E+02 MeV", "Muscle  —", "Lung  —", "Bone  2.000E-12 Gy m²" })
            << QList<bool> { true, false, false, true };
    }
    void readoutLines()
    {
        QFETCH(double, energy);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, hasValue);
        const CurveSet set(threeCurves());
        const QVector<CurveReadout::Line> lines = CurveReadout::valueLines(set, energy);
        QCOMPARE(lines.size(), texts.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].text, texts[i]);
            QCOMPARE(lines[i].hasValue, hasValue[i]);
            QCOMPARE(lines[i].curve, i - 1);
        }
        QCOMPARE(CurveReadout::plainText(lines), texts.join(QLatin1Char('\n')));
    }

    void ratioLines()
    {
        const CurveSet set(threeCurves());
        // Curve 1, lung, is the reference: at 10 MeV muscle gives 1e-14 / 2e-14 = 0.5 and bone
        // 4e-14 / 2e-14 = 2. The reference gets no line of its own, so the curve index jumps from
        // 0 to 2 in the checks below.
        const QVector<CurveReadout::Line> lines = CurveReadout::ratioLines(set, 1, 10);
        QCOMPARE(
            CurveReadout::plainText(lines), QStringLiteral("1.000E+01 MeV\nMuscle / Lung  0.5000\nBone / Lung  2.000"));
        QCOMPARE(lines[1].curve, 0);
        QCOMPARE(lines[2].curve, 2);
        // Outside the reference's range no curve has a ratio.
        const auto outside = CurveReadout::ratioLines(set, 1, 500);
        // Bone does have a value at 500 MeV. The dash comes from lung, which ends at 100.
        QCOMPARE(outside[2].text, QStringLiteral("Bone / Lung  —"));
        QVERIFY(!outside[2].hasValue);
    }

    void ratioText_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        // Ratios are written with four significant digits, and trailing zeros are kept.
        QTest::newRow("one") << 1.0 << QStringLiteral("1.000");
        QTest::newRow("trailing zero kept") << 1.01 << QStringLiteral("1.010");
        QTest::newRow("below one") << 0.98765 << QStringLiteral("0.9877");
        // The number of decimals has to follow the rounded value: 0.99996 becomes 1.000, not
        // 1.0000, and 9.99996 in the next row becomes 10.00.
        QTest::newRow("rounds up to one") << 0.99996 << QStringLiteral("1.000");
        QTest::newRow("rounds up to ten") << 9.99996 << QStringLiteral("10.00");
        QTest::newRow("hundreds") << 123.456 << QStringLiteral("123.5");
        QTest::newRow("small") << 0.0012345 << QStringLiteral("0.001234");
        // The form changes to an exponent somewhere between this ratio and the one in the row
        // above. At the upper end the change lies between 123.456 and 123456.
        QTest::newRow("tiny") << 0.00012346 << QStringLiteral("1.235E-04");
        QTest::newRow("huge") << 123456.0 << QStringLiteral("1.235E+05");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.000E+00");
    }
    void ratioText()
    {
        QFETCH(double, ratio);
        QFETCH(QString, text);
        QCOMPARE(CurveReadout::ratioText(ratio), text);
    }

    // A stated sd: two significant digits of the percentage, no exponent.
    void relativeSdText_data()
    {
        QTest::addColumn<double>("relative");
        QTest::addColumn<QString>("text");
        // The input is a fraction and the text a percentage: 0.0015 × 100 = 0.15.
        QTest::newRow("typical") << 0.0015 << QStringLiteral("± 0.15 %");
        QTest::newRow("two digits kept") << 0.012 << QStringLiteral("± 1.2 %");
        QTest::newRow("trailing zero kept") << 0.03 << QStringLiteral("± 3.0 %");
        // 9.96 % rounds to 10, which already has two digits, so no decimal follows.
        QTest::newRow("rounds up to ten") << 0.0996 << QStringLiteral("± 10 %");
        QTest::newRow("tens") << 0.1234 << QStringLiteral("± 12 %");
        // 123.4 % keeps two significant digits even above the decimal point, so the units become
        // 0.
        QTest::newRow("hundreds") << 1.234 << QStringLiteral("± 120 %");
        QTest::newRow("small") << 0.0000123 << QStringLiteral("± 0.0012 %");
    }
    void relativeSdText()
    {
        QFETCH(double, relative);
        QFETCH(QString, text);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(::relativeSdText(relative), text);
    }

    // The sd of a ratio: the two in quadrature, a table without one as 0.
    void ratioSd()
    {
        // With no sd on either side the result is absent, not 0. One known sd is enough for a
        // result, as the next two lines show.
        QCOMPARE(ratioRelativeSd(std::nullopt, std::nullopt), std::optional<double>());
        QCOMPARE(*ratioRelativeSd(0.03, std::nullopt), 0.03);
        QCOMPARE(*ratioRelativeSd(std::nullopt, 0.04), 0.04);
        // √(0.03² + 0.04²) = √0.0025 = 0.05.
        QCOMPARE(*ratioRelativeSd(0.03, 0.04), 0.05);
    }

    void faultyCurveHasNoValueAnywhere()
    {
        QVector<PlottedCurve> curves = threeCurves();
        // A repeated energy is enough to break the rule that energies rise strictly.
        curves[1].energies = { 1, 10, 10 };
        const CurveSet set(curves);
        // 5 MeV lies between 1 and 10, away from the repeated pair, yet the whole curve is
        // refused.
        const KermaValue value = set.valueAt(1, 5);
        QVERIFY(!value.ok());
        QCOMPARE(value.error->kind, InterpolationError::Kind::EnergiesNotRising);
        // The fault stays with its own curve: muscle in the same set still gives a value.
        QVERIFY(set.valueAt(0, 5).ok());
        const KermaValue ratio = set.ratioAt(0, 1, 5);
        QVERIFY(!ratio.ok());
        // The role tells which of the two curves spoiled the ratio. Here it is the denominator.
        QCOMPARE(ratio.error->role, InterpolationError::Role::Reference);
    }

    void valueTableAndText()
    {
        QVector<PlottedCurve> curves = threeCurves();
        // A tab or line break in a name would shift the columns or rows of the copied text. In the
        // expected heading each has become a blank, hence "Bone cortical " with one at its end.
        curves[2].name = QStringLiteral("Bone\tcortical\n");
        const CurveSet set(curves);
        // The rows keep the order in which the energies are given, here falling. Cells are indexed
        // by energy first and curve second, so cells[0][2] is bone at 14 MeV, 4e-15 × 14 =
        // 5.6e-14.
        const CurveReadout::ValueTable table = CurveReadout::valueTable(set, { 14, 1, 0.5 });
        QCOMPARE(table.cells.size(), 3);
        QCOMPARE(table.cells[0].size(), 3);
        QVERIFY(qFuzzyCompare(table.cells[0][0].value, 1.4e-14));
        QVERIFY(qFuzzyCompare(table.cells[0][2].value, 5.6e-14));
        // 1 MeV is below bone's first energy, and 0.5 MeV is below that of every curve.
        QCOMPARE(table.cells[1][2].error->kind, InterpolationError::Kind::OutsideRange);
        QCOMPARE(table.cells[2][0].error->kind, InterpolationError::Kind::OutsideRange);
        // Cells with an error are left empty but keep their tabs, so later columns stay in place.
        // The interpolated row for 14 MeV is checked further down as numbers, not as text.
        const QString expected = QStringLiteral("Energy (MeV)\tMuscle\tLung\tBone cortical \n"
                                                "14\t%1\t%2\t%3\n"
                                                "1\t1e-15\t2e-15\t\n"
                                                "0.5\t\t\t\n")
                                     .arg(QString::number(table.cells[0][0].value, 'g', 17),
                                         QString::number(table.cells[0][1].value, 'g', 17),
                                         QString::number(table.cells[0][2].value, 'g', 17));
        // Full precision: the copied text reads back the same doubles.
        const QString text = CurveReadout::tableText(table);
        QCOMPARE(text.split(QLatin1Char('\n'))[1].split(QLatin1Char('\t'))[1].toDouble(), table.cells[0][0].value);
        QCOMPARE(text.split(QLatin1Char('\n'))[0], expected.split(QLatin1Char('\n'))[0]);
        // Skips the heading and the 14 MeV row. The rest fall on grid points or outside the range,
        // so their text is known beforehand.
        QCOMPARE(text.split(QLatin1Char('\n')).mid(2), expected.split(QLatin1Char('\n')).mid(2));
        // Column 0 of the text is the energy, so text column c belongs to curve c - 1.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(
                text.split(QLatin1Char('\n'))[1].split(QLatin1Char('\t'))[c].toDouble(), table.cells[0][c - 1].value);
    }

    void ratiosToReference()
    {
        const QVector<PlottedCurve> curves = threeCurves();
        // Curve 0, muscle, is the reference and gets no series, so series 0 is curve 1 and series
        // 1 is curve 2.
        const RatioSet set = ratiosTo(curves, 0);
        QCOMPARE(set.reference, 0);
        QCOMPARE(set.series.size(), 2);
        QCOMPARE(set.series[0].curve, 1);
        QCOMPARE(set.series[1].curve, 2);
        for (const RatioPoint& p : set.series[0].ratio.points)
            QCOMPARE(p.ratio, 2.0);
        // Bone at 1000 MeV lies beyond muscle's last energy: no ratio there.
        QVERIFY(set.series[1].ratio.points[0].ok());
        // The point without a ratio is kept in the series as a failed one, so bone still has an
        // entry at index 2.
        QVERIFY(!set.series[1].ratio.points[2].ok());
        double low = 0, high = 0;
        // Only lung's constant 2 and bone's 4 set the range. Bone's failed point at 1000 MeV has
        // no share in it.
        QVERIFY(ratioRange(set, &low, &high));
        QCOMPARE(low, 2.0);
        QVERIFY(qFuzzyCompare(high, 4.0));

        // One row per energy of any series, rising; empty where a series has none.
        const QString text = ratioTableText(curves, set);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Energy (MeV)\tLung / Muscle\tBone / Muscle"));
        QCOMPARE(lines[1], QStringLiteral("1\t2\t"));
        QCOMPARE(lines[2], QStringLiteral("10\t2\t4"));
        // Only the energy and lung's empty cell are compared. Bone's ratio at 30 MeV needs an
        // interpolated muscle value, so its last digits may differ from a plain 4.
        QCOMPARE(lines[3].section(QLatin1Char('\t'), 0, 1), QStringLiteral("30\t"));
        QCOMPARE(lines[4], QStringLiteral("100\t2\t"));
        // The row stays although neither series has a ratio at this energy.
        QCOMPARE(lines[5], QStringLiteral("1000\t\t"));
        // A heading, the five energies 1, 10, 30, 100 and 1000, and the empty piece after the
        // final line break.
        QCOMPARE(lines.size(), 7); // the last line ends with "\n"

        // An index past the last curve gives no series, and -1 is kept as it is.
        QVERIFY(ratiosTo(curves, 3).series.isEmpty());
        QCOMPARE(ratiosTo(curves, -1).reference, -1);
    }

    void ticks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("texts");
        // With a step of 0.02 the ends move outwards to the next multiples: 0.962 down to 0.96 and
        // 1.043 up to 1.06.
        QTest::newRow("substitute near 1")
            << 0.962 << 1.043 << utf8({ "0.96", "0.98", "1.00", "1.02", "1.04", "1.06" });
        QTest::newRow("adipose against muscle")
            << 0.39 << 1.0 << utf8({ "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0" });
        // The step 2.5 needs one decimal, and all labels use the same number, so 0 and 5 read
        // "0.0" and "5.0".
        QTest::newRow("steps of 2.5") << 0.0 << 17.0
                                      << utf8({ "0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0", "17.5" });
        QTest::newRow("wide") << 1.0 << 180.0 << utf8({ "0", "50", "100", "150", "200" });
        QTest::newRow("small ratios") << 0.0123 << 0.0161
                                      << utf8({ "0.012", "0.013", "0.014", "0.015", "0.016", "0.017" });
        // A range of zero width would leave no step to choose, so the axis is widened evenly about
        // the value.
        QTest::newRow("flat at 1") << 1.0 << 1.0 << utf8({ "0.94", "0.96", "0.98", "1.00", "1.02", "1.04", "1.06" });
    }
    void ticks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, texts);
        // No row expects more than the eight ticks passed here.
        const LinearTicks ticks = linearTicks(low, high, 8);
        QStringList got;
        for (const double v : ticks.values)
            got << tickText(v, ticks.decimals);
        QCOMPARE(got, texts);
        // The axis must enclose the data, or the extreme ratios would fall outside the plot.
        QVERIFY(ticks.low <= low && ticks.high >= high);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the output of moc is included after it.
FLUVANE_TEST_GUILESS_MAIN(TestCurveReadout)
#include "tst_curvereadout.moc"
